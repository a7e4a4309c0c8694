// A shipped set-up from its source: a short named-field text that says only what differs from a new
// document, completed with the sensors' catalogue entries, the sample counts and any recording.
#include "setup_composer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "setup_recordings.h"
#include "state/acquisition_setup.h"
#include "state/document_text.h"
#include "state/format_codes.h"

namespace {

// ComposeSetup splits a source into composer keys and m_ lines, resets the document for the chosen
// input, and applies the m_ lines twice: first so that the duration is known, last so that they
// override what was derived. In between come format, counts, time base, sensors and recording, in
// that order, because logger samples are scaled by the ranges the sensors set. A failure can leave
// the outputs half filled; ComposeSetupText drops them and returns an empty string.
constexpr int kSoundSamplesPerSecond = 44100;

struct InputKind {
    const char* name;
    int inputType;
};
// The number is stored in the input settings, and 30 also selects the logger branches in
// ComposeSetup.
constexpr InputKind kInputs[] = {{"logger", 30}, {"sound", 0}, {"emf", 1}, {"line", 10}};

// The carriage return matters at the end only: getline leaves it there when a source has CRLF line
// ends.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) text.pop_back();
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    return text.substr(start);
}

// Returns false so that callers can report and leave in one statement; a null message is allowed.
bool Fail(std::string* message, const std::string& text) {
    if (message) *message = text;
    return false;
}

// The scope widths of 1000 are only a start, since ComposeSetup replaces them with the time base.
// The names and ranges stay on channels without a sensor, so a logger recording there is scaled by
// -1 to 1.
void SetNewDocument(DocumentSettings& s, int inputType) {
    s = DocumentSettings{};
    s.m_XScope1 = s.m_XScope2 = s.m_XScope3 = 1000;
    s.m_YScope1 = s.m_YScope2 = s.m_YScope3 = 1600;
    for (ScopeScaleState& scale : s.m_ScaleState4) scale = {1000, 1600, 0};
    s.m_ScaleState6 = {1000, 1600, 0};
    s.m_DisplayMode = 2;
    // Channel, waveforms, amplitudes, frequencies and the waveform generator, as the program starts.
    s.m_GeneratorSettings = {0, 0, 0, 10, 10, 440, 440, 1, 0};
    s.m_InputSettings = {0, 0, inputType == 30 ? 1 : 0, 0, inputType, 0};
    s.m_HarmonicSettings = {220, 100, 50, 33, 25, 20, 16};
    s.m_DisplayOptions = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1};  // grid, "Auto", lines
    s.m_RefreshHigh = 1;
    s.m_AnalysisTexts.statistics[1] = "2";
    s.m_ViewGeometry.abChannels = {2, 1};
    for (size_t c = 0; c < 6; ++c) {
        SetFixedText(s.m_ChannelName[c], "None Selected");
        SetFixedText(s.m_ChannelUnit[c], "V");
        s.m_ChannelMin[c] = -1.0;
        s.m_ChannelMax[c] = 1.0;
    }
}

// Code of a physical value on a channel of the given range, as the acquisition stores it.
int16_t SampleCode(double value, double minimum, double maximum) {
    // An empty range would divide by zero below.
    if (maximum == minimum) return 0;
    const double scale = 65534.0 / (maximum - minimum);
    // Maps the minimum to -32767 and the maximum to 32767. For a range of 0 to 100 the scale is
    // 655.34, so 50 gives 32767 - 32767 = 0 and 100 gives 32767.
    const double x = value * scale + (-32767.0 - minimum * scale);
    // Clamping comes before the cast because converting an out-of-range double to int16_t is
    // undefined. Values beyond the range stick at its ends, and -32768 is never stored.
    return static_cast<int16_t>(std::clamp(x, -32767.0, 32767.0));
}

}  // namespace

bool ComposeSetup(std::string_view source, const std::vector<SensorRecord>& catalogue, DocumentSettings& settings,
                  DocumentSamples& samples, std::string* message) {
    std::map<std::string, std::string> keys;
    std::string fields;
    std::istringstream lines{std::string(source)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits the line, so a recording keeps its own, as in "recording =
        // cart start=0.3".
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            return Fail(message, "line " + std::to_string(number) + ": expected \"name = value\"");
        const std::string name = Trim(line.substr(0, eq));
        if (name.rfind("m_", 0) == 0) {
            fields += line + "\n";
        } else if (name == "input" || name == "rate" || name == "sensors" || name == "recording") {
            // A repeated key replaces the earlier one, whereas every m_ line is kept in its order.
            keys[name] = Trim(line.substr(eq + 1));
        } else {
            return Fail(message, "line " + std::to_string(number) + ": unknown key \"" + name + "\"");
        }
    }

    // A missing input key reads as an empty string, which matches no name and is refused below.
    const auto input = std::find_if(std::begin(kInputs), std::end(kInputs),
                                    [&](const InputKind& kind) { return keys["input"] == kind.name; });
    if (input == std::end(kInputs)) return Fail(message, "input = " + keys["input"] + " is not an input");
    const bool logger = input->inputType == 30;
    SetNewDocument(settings, input->inputType);
    samples = DocumentSamples{};
    // The fields first, for the duration and anything else the derived values depend on.
    if (!DocumentFromText(fields, settings, samples, message)) return false;

    int rate = kSoundSamplesPerSecond;
    if (logger) {
        std::istringstream given(keys["rate"]);
        if (!(given >> rate) || rate <= 0) return Fail(message, "a logger set-up needs rate = Hz");
        settings.m_FormatCode = kFormatLogger;
        settings.m_FormatParameter = rate;
        settings.m_LoggerState = {rate, 0, 0, 1};
    } else {
        settings.m_FormatCode = kFormatSoundcard;
        settings.m_FormatParameter = 2009213;
    }
    // Multiplied in 64 bits so that a large rate cannot overflow before the limit is checked; the
    // limit of 16777216 then makes the casts to int below exact. Sound for 30 s gives 44100 * 30 =
    // 1323000.
    const int64_t count = int64_t{rate} * settings.m_Duration;
    if (settings.m_Duration <= 0 || count > (int64_t{1} << 24))
        return Fail(message, "m_Duration does not fit the rate");
    // A set-up without a recording carries no samples, so opening it draws no trace.
    const bool recorded = !keys["recording"].empty();
    settings.m_DisplaySampleCount = static_cast<int>(count);
    settings.m_SampleCount = recorded ? static_cast<int>(count) : 0;
    // Every trace spans the whole recording: the widest time base of the duration's column.
    const auto duration = std::find(kMonitorDurations.begin(), kMonitorDurations.end(), settings.m_Duration);
    // The position found is the column index into the time base table, so an unlisted duration
    // must stop here.
    if (duration == kMonitorDurations.end()) return Fail(message, "m_Duration is not a duration the program offers");
    const float span =
        static_cast<float>(kTimeBasePresets[0][static_cast<size_t>(duration - kMonitorDurations.begin())]);
    settings.m_XScope1 = settings.m_XScope2 = settings.m_XScope3 = span;
    for (ScopeScaleState& scale : settings.m_ScaleState4) scale.xScope = span;
    settings.m_ScaleState6.xScope = span;

    std::istringstream codes(keys["sensors"]);
    int code = 0;
    for (size_t c = 0; codes >> code; ++c) {
        if (c >= 5) return Fail(message, "sensors names more than five channels");
        settings.m_ChannelSensor[c] = code;
        // A zero still uses up its channel: "sensors = 0 60" leaves channel 1 with its defaults
        // and puts sensor 60 on channel 2.
        if (code == 0) continue;
        const auto record =
            std::find_if(catalogue.begin(), catalogue.end(), [code](const SensorRecord& r) { return r.code == code; });
        if (record == catalogue.end())
            return Fail(message, "sensor " + std::to_string(code) + " is not in the catalogue");
        SetFixedText(settings.m_ChannelName[c], record->name);
        SetFixedText(settings.m_ChannelUnit[c], record->unit);
        settings.m_ChannelMin[c] = record->minimum;
        settings.m_ChannelMax[c] = record->maximum;
    }

    if (recorded) {
        RecordingModel model;
        std::vector<std::vector<double>> values;
        if (!ParseRecordingModel(keys["recording"], model, message) ||
            !SynthesiseRecording(model, rate, settings.m_SampleCount, values, message))
            return false;
        // Checked before copying, so a soundcard set-up takes one channel at most and a logger
        // set-up five.
        if (values.size() > (logger ? 5u : 1u)) return Fail(message, "the recording has more channels than the input");
        for (size_t c = 0; c < values.size(); ++c) {
            SampleBuffer& buffer = samples.m_ChannelData[c];
            buffer.resize(values[c].size());
            for (size_t i = 0; i < values[c].size(); ++i) {
                // The soundcard inputs store full scale as 32767; logger channels by the sensor's range.
                buffer[i] = logger ? SampleCode(values[c][i], settings.m_ChannelMin[c], settings.m_ChannelMax[c])
                                   : SampleCode(values[c][i], -1.0, 1.0);
            }
        }
    }
    // The fields again: what the source names wins over what was derived.
    return DocumentFromText(fields, settings, samples, message);
}

std::string ComposeSetupText(std::string_view source, const std::vector<SensorRecord>& catalogue,
                             std::string* message) {
    DocumentSettings settings;
    DocumentSamples samples;
    if (!ComposeSetup(source, catalogue, settings, samples, message)) return {};
    return DocumentToText(settings, samples);
}
