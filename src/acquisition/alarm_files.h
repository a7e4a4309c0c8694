// The alarm's small files: flag files, sound lists (.sqs) and activation logs.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// On: creates the flag file empty when it does not exist (an existing one is left alone); off: deletes
// it when it exists. A file that cannot be made or deleted is skipped without a message.
void SetAlarmFlagFile(bool on, const std::filesystem::path& path);

// A sound list as the alarm plays it: fields read up to a TAB or a line end (60 characters at most)
// until the end of the file, so an empty file gives one empty name and a final line end one more.
// A file that cannot be opened gives an empty list.
std::vector<std::string> LoadAlarmSoundList(const std::filesystem::path& path);

// A sound list as the sound dialog reads it: the same fields, without the empty ones unless
// keepEmpty. False when the file cannot be opened.
bool ReadSoundSequence(const std::filesystem::path& path, bool keepEmpty, std::vector<std::string>& names);

// The fields of an open sound list; false when it cannot be read.
bool ReadSoundListFields(std::FILE* file, bool keepEmpty, std::vector<std::string>& names);

// The file text of a sequence: the names separated by one "\n", none after the last.
std::string SoundSequenceText(const std::vector<std::string>& names);

// Writes a sequence file whole or not at all; false with the reason in error.
bool WriteSoundSequence(const std::filesystem::path& path, const std::vector<std::string>& names, std::string& error);

// The log line of an activation at a local time: "05-03-2024 14:07:09 - Alarm activated at 812 Lux
// (Threshold = 800)" and a line end.
std::string AlarmLogLine(const std::tm& when, double value, double threshold);

// Adds the line at the end of the log (append) or makes it the log's only line. A log that cannot be
// written is skipped without a message; false then.
bool WriteAlarmLog(const std::filesystem::path& path, const std::string& line, bool append);

// A sound name the sound dialog accepts from a file's title: at most 60 characters, no TAB and no
// line end (those would split it in the list file).
bool IsAcceptableSoundTitle(const std::string& title);

// Copies a chosen wave file into the program folder as <title>.wav (replacing a file of that name)
// and gives its title; false with the reason in error when the title is not acceptable or the copy fails.
bool ImportAlarmSound(const std::filesystem::path& chosen, const std::filesystem::path& programFolder,
                      std::string& title, std::string& error);
