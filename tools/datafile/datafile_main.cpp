// vantiro-datafile: dumps a data/settings file as named text, and writes one from such a text.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "state/data_file_format.h"
#include "state/document_state.h"
#include "state/document_text.h"
#include "state/format_codes.h"
#include "state/reading_preset.h"

namespace {

// Both commands share one exit convention: 0 on success, 1 when a file cannot be read, converted
// or written, 2 with the usage text for a malformed command line. Dump fills a document from its
// options, computes and applies a reading preset, loads the bytes and prints preset and fields.
// Write goes the other way, from text to bytes in memory, and passes those bytes through
// ReadBackRefusal before it touches the output path. Both readers must apply the preset before
// LoadDocumentBytes, and each starts from its own fresh DocumentState, so nothing carries over.
const char kUsage[] =
    "usage:\n"
    "  vantiro-datafile dump FILE [options]   print every field of FILE as \"name = value\" lines\n"
    "  vantiro-datafile write TEXT FILE       write FILE from such a text (\"-\" reads standard input)\n"
    "\n"
    "The dump reads FILE with the program's own reader. Before reading, the document is preset as the\n"
    "program's header pre-read leaves it: the format, input type and duration of the file's settings\n"
    "header and the buffer sizes the acquisition set-up gives them. The preset is printed first.\n"
    "options of dump:\n"
    "  --no-settings              read as with \"Open with Settings\" off (the file has no settings block)\n"
    "  --format-code C            preset format code (default 2009213 without settings)\n"
    "  --format-parameter P       preset format parameter (default: the code, or the rate)\n"
    "  --input-type T             preset input type (default 10 without settings)\n"
    "  --duration D               preset monitor duration in seconds (default 1 without settings)\n"
    "  --sample-count N           samples per channel a file without settings carries (default: the\n"
    "                             whole display of the preset)\n"
    "  --channel-buffer-bytes N   override m_ChannelBufferBytes\n"
    "  --logger-buffer-bytes N    override m_LoggerBufferBytes\n"
    "  --sampling-rate F          override g_SamplingRateF\n"
    "  --statistics-text T        the second statistics text the document holds before reading: the\n"
    "                             program's own (empty after start-up); \"1\" or \"2\" read the tail\n"
    "                             values of a file without an analysis block\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Standard input is read to its end and counts as a success even when it is empty, so an empty
// pipe is judged by the text parser and not by the caller's "cannot open" message.
bool ReadInput(const std::string& name, std::string& bytes) {
    if (name != "-") return platform::ReadWholeFile(name, bytes);
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
}

// The order matters: options, default format parameter, preset, overrides, sample count, load.
// Nothing goes to standard output until the load has succeeded, so a redirected dump of an
// unreadable file stays empty instead of holding half a text.
int Dump(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string file = args[0];
    DocumentData document;
    document.m_FormatCode = kFormatSoundcard;
    document.m_FormatParameter = 2009213;
    document.SetInputType(10);
    bool parameterGiven = false;
    // These wait outside the document because the preset they override is computed only after all
    // options are read. Being optional, they also tell "not given" from an explicit 0.
    std::optional<double> channelBytes, loggerBytes, rate, sampleCount;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--no-settings") {
            document.m_OpenWithSettings = 0;
            continue;
        }
        // Every option but --no-settings takes a value, so one standing last on the command line
        // is a usage error. The check also keeps the args[++i] below within the vector.
        if (i + 1 >= args.size()) return Usage();
        // Handled before the numeric conversion because this value stays text: "1" is stored as
        // the string, not as a number.
        if (option == "--statistics-text") {
            document.m_AnalysisTexts.statistics[1] = args[++i];
            continue;
        }
        // One conversion serves all numeric options. A double holds every int exactly, so
        // narrowing in the branches loses nothing for whole values in range.
        const double value = std::atof(args[++i].c_str());
        if (option == "--format-code") {
            document.m_FormatCode = static_cast<float>(value);
        } else if (option == "--format-parameter") {
            document.m_FormatParameter = static_cast<int>(value);
            parameterGiven = true;
        } else if (option == "--input-type") {
            document.SetInputType(static_cast<int>(value));
        } else if (option == "--duration") {
            document.m_Duration = static_cast<int>(value);
        } else if (option == "--channel-buffer-bytes") {
            channelBytes = value;
        } else if (option == "--logger-buffer-bytes") {
            loggerBytes = value;
        } else if (option == "--sample-count") {
            sampleCount = value;
        } else if (option == "--sampling-rate") {
            rate = value;
        } else {
            return Usage();
        }
    }
    // Outside the logger family the parameter repeats the code, so --format-code 2009213 alone
    // also gives parameter 2009213. A logger code is left out because its parameter is a sampling
    // rate, and an explicit --format-parameter wins in either case. This has to follow the loop,
    // since the options may come in any order.
    if (!parameterGiven && !IsLoggerFamilyCode(document.m_FormatCode))
        document.m_FormatParameter = static_cast<int>(document.m_FormatCode);

    std::string bytes;
    if (!platform::ReadWholeFile(file, bytes)) {
        std::fprintf(stderr, "vantiro-datafile: cannot open %s\n", file.c_str());
        return 1;
    }
    // The shared document state of a program that has just started.
    DocumentState shared{};
    // Overrides go into the preset itself, between computing and applying it, so that the document
    // is read with the same values that Describe prints.
    ReadingPreset preset = PresetForReading(shared, bytes, document);
    if (channelBytes) preset.channelBufferBytes = static_cast<int>(*channelBytes);
    if (loggerBytes) preset.loggerBufferBytes = static_cast<int>(*loggerBytes);
    if (rate) preset.samplingRateF = static_cast<float>(*rate);
    ApplyReadingPreset(shared, preset, document);
    std::string presetText = preset.Describe();
    if (!document.m_OpenWithSettings) {
        // Nothing in such a file says how many samples it carries: the whole display unless told.
        const int display = document.SamplesToWrite(document.InputType(), document.m_Duration, shared.samplingRateF);
        // An explicit --sample-count replaces the computed display length. The count is set before
        // loading because the reader cannot learn it from such a file.
        document.m_SampleCount = sampleCount ? static_cast<int>(*sampleCount) : display;
        presetText += "#   m_SampleCount " + std::to_string(document.m_SampleCount) + " (the file does not say)\n";
    }

    try {
        LoadDocumentBytes(shared.samplingRateF, document, bytes, file);
    } catch (const platform::ArchiveException& e) {
        // On a failed load the preset goes to the error stream with the reason, since a wrong
        // preset, such as a wrong duration, may be what made the reader stop.
        std::fputs(presetText.c_str(), stderr);
        std::fprintf(stderr, "vantiro-datafile: %s\n", e.what());
        return 1;
    }
    // The text carries the save flag, and Write decides by it whether there is a settings block.
    // Copying the open flag lets a file dumped with --no-settings be written back without one.
    document.m_SaveWithSettings = document.m_OpenWithSettings;
    std::fputs(presetText.c_str(), stdout);
    if (!HasNewSampleLayout(document.m_FormatCode, document.m_FormatParameter) && !document.m_ManualSampling[0]) {
        // The oldest files hold one second of pairs; show both channels whole, after the rate doubling.
        document.m_DisplaySampleCount = static_cast<int>(document.m_ChannelData[0].size());
        // Both counts take the size of channel 1's buffer, so the text lists everything the reader
        // left there and not just the display length of the preset.
        document.m_SampleCount = document.m_DisplaySampleCount;
        std::fputs(
            "# old layout: channels 1 and 2 are shown whole after the rate doubling; the writer never makes\n"
            "# this layout, so write this text back with a current m_FormatCode (2009213)\n",
            stdout);
    }
    // DocumentToText takes settings and samples as separate arguments; a DocumentData serves as
    // both, hence the same object twice.
    const std::string text = DocumentToText(document, document);
    // Written by length, because fputs would stop at the first zero byte if a text field held one.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Reads written bytes as the program reads them; empty when the reader takes them, else its reason. A
// file without settings is read with the format, input, duration and sample count the text gave it.
std::string ReadBackRefusal(const std::string& bytes, const DocumentSettings& written, const std::string& name) {
    // Only what the reader must know beforehand is copied from the written settings; the rest has
    // to come out of the bytes. A refusal means the reader threw: the values read are not compared
    // with those written.
    DocumentData document;
    document.m_OpenWithSettings = written.m_SaveWithSettings;
    document.m_FormatCode = written.m_FormatCode;
    document.m_FormatParameter = written.m_FormatParameter;
    document.SetInputType(written.InputType());
    document.m_Duration = written.m_Duration;
    document.m_AnalysisTexts.statistics[1] = written.m_AnalysisTexts.statistics[1];
    DocumentState shared{};
    ApplyReadingPreset(shared, PresetForReading(shared, bytes, document), document);
    // Set after the preset, as in Dump, and only for a file without settings, which does not
    // record its own count.
    if (!document.m_OpenWithSettings) document.m_SampleCount = written.m_SampleCount;
    try {
        LoadDocumentBytes(shared.samplingRateF, document, bytes, name);
    } catch (const platform::ArchiveException& e) {
        return e.what();
    }
    return {};
}

// Each check returns before WriteFileAtomically is called, so a text that cannot be parsed,
// written or read back leaves an existing FILE as it was.
int Write(const std::vector<std::string>& args) {
    if (args.size() != 2) return Usage();
    std::string text;
    if (!ReadInput(args[0], text)) {
        std::fprintf(stderr, "vantiro-datafile: cannot open %s\n", args[0].c_str());
        return 1;
    }
    DocumentSettings settings;
    DocumentSamples samples;
    std::string message;
    if (!DocumentFromText(text, settings, samples, &message)) {
        std::fprintf(stderr, "vantiro-datafile: %s: %s\n", args[0].c_str(), message.c_str());
        return 1;
    }
    // The writer makes the layout of the codes that carry their sample counts; a file of another code
    // would not read back as the text says.
    if (settings.m_SaveWithSettings && !HasSampleCounts(settings.m_FormatCode, settings.m_FormatParameter)) {
        // Nine significant digits show the code in full: plain %g would print 2009213 as
        // 2.00921e+06, which hides the digits that tell the layouts apart.
        std::fprintf(stderr,
                     "vantiro-datafile: %s: m_FormatCode %.9g with m_FormatParameter %d is a layout this tool does not "
                     "write; write the text with a current m_FormatCode (2009213, or 2009223 for the logger)\n",
                     args[0].c_str(), static_cast<double>(settings.m_FormatCode), settings.m_FormatParameter);
        return 1;
    }
    // The writer collects the file in memory, which is what allows the read-back check before
    // anything reaches the disk.
    platform::ArchiveWriter writer;
    try {
        WriteDocument(writer, settings, samples);
    } catch (const DataFileWriteError& e) {
        std::fprintf(stderr, "vantiro-datafile: %s\n", e.what());
        return 1;
    }
    // Only a file the program can open is written: the bytes are read back first, as the dump reads them.
    const std::string refusal = ReadBackRefusal(writer.Bytes(), settings, args[1]);
    if (!refusal.empty()) {
        std::fprintf(stderr, "vantiro-datafile: %s: the written file would not read back: %s\n", args[0].c_str(),
                     refusal.c_str());
        return 1;
    }
    std::string error;
    if (!platform::WriteFileAtomically(args[1], writer.Bytes(), &error)) {
        std::fprintf(stderr, "vantiro-datafile: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    // The argc check above guarantees that argv + 2 is at most the end of the array. With "dump"
    // alone the list is empty, and Dump itself answers with the usage text.
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "dump") return Dump(args);
    if (command == "write") return Write(args);
    return Usage();
}
