// Recordings for the shipped set-ups that bring data to look at, synthesised from simple physical models.
#pragma once

#include <map>
#include <string>
#include <vector>

// A model and its parameters, as a source's "recording = model key=value ..." line names them.
struct RecordingModel {
    std::string name;
    std::map<std::string, std::string> parameters;
};

// Parses "model key=value ..."; false with a message when the line is not of that form.
bool ParseRecordingModel(const std::string& text, RecordingModel& model, std::string* message);

// The physical values of every channel the model records, `count` samples at `rate` per second; one
// vector per channel from channel 1 on. The names:
//   tone         frequency, amplitude: a steady tone on the sound sensor (values of full scale 1)
//   swell        frequency, amplitude: the same tone growing louder and then softer
//   magnet-fall  height (m above the coil), amplitude: a magnet dropped through a coil
//   magnet-push  in, inspeed, out, outspeed, amplitude: a magnet pushed into a coil at time `in` and
//                pulled out at time `out`, each at its speed in m/s (the sign of amplitude is the pole)
//   magnet-swing period, swing, damping, amplitude: a magnet bobbing on a spring through a coil
//   cart         start, release, speed, acceleration, stop: a cart's distance from a motion sensor
//   cooling      start (one per channel), room, time (one per channel): Newton's cooling of hot water
// The three magnet models scale their largest pulse to the amplitude. False with a message for an
// unknown model or a missing or unreadable parameter.
bool SynthesiseRecording(const RecordingModel& model, double rate, int count,
                         std::vector<std::vector<double>>& channels, std::string* message);
