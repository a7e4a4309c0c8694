// Recordings for the shipped set-ups that bring data to look at, synthesised from simple physical models.
#include "setup_recordings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <sstream>

namespace {

// Turns a recording line into sampled channels. ParseRecordingModel splits the line into a name
// and text parameters without judging either; SynthesiseRecording then picks the branch for that
// name and converts the parameters it needs. Tone, cart and cooling sample a formula of time
// directly, while the magnet models describe a position over time and let InducedEmf derive the
// voltage from it. No state is kept between calls.
constexpr double kGravity = 9.81;
constexpr double kCoilRadius = 0.02;  // m

bool Number(const RecordingModel& model, const std::string& key, double& value, std::string* message) {
    const auto it = model.parameters.find(key);
    if (it == model.parameters.end()) {
        if (message) *message = model.name + ": the parameter " + key + " is missing";
        return false;
    }
    char* end = nullptr;
    value = std::strtod(it->second.c_str(), &end);
    // The first test catches text that starts with no number, including an empty value; the second
    // catches leftovers, so "2.5m" is refused instead of being read as 2.5.
    if (end == it->second.c_str() || *end != 0) {
        if (message) *message = model.name + ": " + key + " = " + it->second + " is not a number";
        return false;
    }
    return true;
}

// Comma-separated numbers, one per channel.
bool Numbers(const RecordingModel& model, const std::string& key, std::vector<double>& values, std::string* message) {
    const auto it = model.parameters.find(key);
    if (it == model.parameters.end()) {
        if (message) *message = model.name + ": the parameter " + key + " is missing";
        return false;
    }
    values.clear();
    std::istringstream items(it->second);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* end = nullptr;
        values.push_back(std::strtod(item.c_str(), &end));
        if (end == item.c_str() || *end != 0) {
            if (message) *message = model.name + ": " + key + " = " + it->second + " is not a list of numbers";
            return false;
        }
    }
    // An empty value gives no items, so success means at least one number was read.
    return !values.empty();
}

// Flux through a coil of a magnet on its axis at distance z from the coil's centre (relative units).
double Flux(double z) { return std::pow(1.0 + (z / kCoilRadius) * (z / kCoilRadius), -1.5); }

// The e.m.f. -dΦ/dt of a magnet moving along the axis, scaled so that its largest pulse has the given
// amplitude (the sign of the amplitude turns the pulses over, as turning the magnet does).
std::vector<double> InducedEmf(const std::function<double(double)>& position, double rate, int count,
                               double amplitude) {
    std::vector<double> emf(static_cast<size_t>(count), 0.0);
    // Half a sample interval, so the central difference below spans exactly one interval: 1 ms at
    // 1000 samples per second. The first sample therefore asks for a position slightly before time
    // 0, which every position function has to accept.
    const double h = 0.5 / rate;
    double largest = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        const double value = -(Flux(position(t + h)) - Flux(position(t - h))) / (2 * h);
        emf[static_cast<size_t>(i)] = value;
        largest = std::max(largest, std::abs(value));
    }
    // A magnet that never moves gives only zeros, and the test avoids dividing by zero. Otherwise
    // one factor scales the whole trace: with a largest value of 40 and an amplitude of -2 it is
    // -0.05, so a peak of 40 becomes -2.
    if (largest > 0)
        for (double& v : emf) v *= amplitude / largest;
    return emf;
}

// Moves from `from` towards `to` at `speed`, starting at time `begin`.
double Travel(double t, double begin, double from, double to, double speed) {
    if (t <= begin) return from;
    const double moved = (t - begin) * std::abs(speed);
    const double length = std::abs(to - from);
    // Clamped at the target so the magnet stops there. From 0.12 to 0 at 0.5 m/s, it is at 0.07
    // after 0.1 s and rests at 0 from 0.24 s on.
    return moved >= length ? to : from + (to > from ? moved : -moved);
}

}  // namespace

bool ParseRecordingModel(const std::string& text, RecordingModel& model, std::string* message) {
    std::istringstream words(text);
    model = {};
    if (!(words >> model.name)) {
        if (message) *message = "the recording names no model";
        return false;
    }
    std::string word;
    while (words >> word) {
        // Splits at the first '=', so a value may itself contain one. An empty key is refused
        // here, but an empty value is stored and fails only when a model reads it as a number.
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (message) *message = "the recording's \"" + word + "\" is not key=value";
            return false;
        }
        // A repeated key keeps its last value.
        model.parameters[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return true;
}

bool SynthesiseRecording(const RecordingModel& model, double rate, int count,
                         std::vector<std::vector<double>>& channels, std::string* message) {
    // Each branch checks its parameters before adding a channel, so a false result leaves this
    // empty.
    channels.clear();
    const double duration = count / rate;
    // Calls f once per sample in order of rising time, which the cart model relies on. The last
    // sample lies one interval before `duration`.
    auto samples = [&](const std::function<double(double)>& f) {
        std::vector<double> v(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) v[static_cast<size_t>(i)] = f(i / rate);
        return v;
    };
    const std::string& name = model.name;
    if (name == "tone" || name == "swell") {
        double frequency = 0, amplitude = 0;
        if (!Number(model, "frequency", frequency, message) || !Number(model, "amplitude", amplitude, message))
            return false;
        const bool swell = name == "swell";
        channels.push_back(samples([&](double t) {
            // Half a sine period over the window: 0 at the start, 1 in the middle and falling
            // towards 0 at the end.
            const double envelope = swell ? std::sin(std::numbers::pi * t / duration) : 1.0;
            return amplitude * envelope * std::sin(2 * std::numbers::pi * frequency * t);
        }));
        return true;
    }
    if (name == "magnet-fall") {
        double height = 0, amplitude = 0;
        if (!Number(model, "height", height, message) || !Number(model, "amplitude", amplitude, message)) return false;
        // Let go a tenth of the window in, so the quiet trace before the pulses shows.
        const double release = 0.1 * duration;
        auto position = [=](double t) {
            const double fall = t > release ? 0.5 * kGravity * (t - release) * (t - release) : 0.0;
            // Becomes negative once the magnet is below the coil. The flux then shrinks again,
            // which gives the second pulse the opposite sign.
            return height - fall;
        };
        channels.push_back(InducedEmf(position, rate, count, amplitude));
        return true;
    }
    if (name == "magnet-push") {
        double in = 0, inSpeed = 0, out = 0, outSpeed = 0, amplitude = 0;
        if (!Number(model, "in", in, message) || !Number(model, "inspeed", inSpeed, message) ||
            !Number(model, "out", out, message) || !Number(model, "outspeed", outSpeed, message) ||
            !Number(model, "amplitude", amplitude, message))
            return false;
        constexpr double kStart = 0.12;  // m from the coil's centre
        auto position = [=](double t) {
            // Starts early enough to reach the centre at `in`: with in = 1 and inspeed = 0.5 it
            // sets off at 0.76 s. The start lies six coil radii away, where the flux is under half
            // a percent of its peak. The pull below begins at the centre, so `out` should not
            // precede the arrival.
            if (t < out) return Travel(t, in - kStart / inSpeed, kStart, 0.0, inSpeed);
            return Travel(t, out, 0.0, kStart, outSpeed);
        };
        channels.push_back(InducedEmf(position, rate, count, amplitude));
        return true;
    }
    if (name == "magnet-swing") {
        double period = 0, swing = 0, damping = 0, amplitude = 0;
        if (!Number(model, "period", period, message) || !Number(model, "swing", swing, message) ||
            !Number(model, "damping", damping, message) || !Number(model, "amplitude", amplitude, message))
            return false;
        auto position = [=](double t) {
            // Starts at full swing and oscillates about the coil's centre, passing it twice per
            // period. A damping of 0.1 shrinks the swing to about 37% after 10 s.
            return swing * std::exp(-damping * t) * std::cos(2 * std::numbers::pi * t / period);
        };
        channels.push_back(InducedEmf(position, rate, count, amplitude));
        return true;
    }
    if (name == "cart") {
        double start = 0, release = 0, acceleration = 0, stop = 0, speed = 0;
        if (!Number(model, "start", start, message) || !Number(model, "release", release, message) ||
            !Number(model, "acceleration", acceleration, message) || !Number(model, "stop", stop, message))
            return false;
        // Optional: without it the cart starts from rest, but a value that is given must still be
        // a number.
        if (model.parameters.count("speed") && !Number(model, "speed", speed, message)) return false;
        // The cart rolls until it reaches the end of the track at `stop`, where it stays.
        double stoppedAt = -1;
        channels.push_back(samples([&](double t) {
            if (t <= release) return start;
            // Holds the cart at the end even where a negative acceleration would bring the formula
            // back below `stop`. This works because samples are taken in time order.
            if (stoppedAt >= 0) return stop;
            const double s = t - release;
            const double x = start + speed * s + 0.5 * acceleration * s * s;
            // From start 0.2 with speed 0, acceleration 0.5 and stop 1.2, this is reached 2 s
            // after release.
            if (x >= stop) {
                stoppedAt = t;
                return stop;
            }
            return x;
        }));
        return true;
    }
    if (name == "cooling") {
        std::vector<double> starts, times;
        double room = 0;
        if (!Numbers(model, "start", starts, message) || !Numbers(model, "time", times, message) ||
            !Number(model, "room", room, message))
            return false;
        // Start and time are paired by position, one pair per channel, so the loop below can index
        // both with c.
        if (starts.size() != times.size()) {
            if (message) *message = "cooling: start and time name different numbers of channels";
            return false;
        }
        // With start 90, room 20 and time 600, the channel reads about 45.8 after 600 s, when 37%
        // of the excess over the room remains.
        for (size_t c = 0; c < starts.size(); ++c)
            channels.push_back(samples([&](double t) { return room + (starts[c] - room) * std::exp(-t / times[c]); }));
        return true;
    }
    if (message) *message = "unknown recording model \"" + name + "\"";
    return false;
}
