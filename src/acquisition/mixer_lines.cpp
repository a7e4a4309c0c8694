// The program's mixer lines ("Record"/"Playback", "Microphone", "Wave", ...) on ALSA's simple-mixer
// elements: the name table, the two mixer devices, levels in percent, and the lines of one open mixer.
#include "acquisition/mixer_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/registry.h"

namespace {

// Turns the program's line names into element numbers of one open mixer and converts levels
// between raw ranges, percent and the 0 to 65535 copy scale. OpenMixerLines opens the device and
// hands it, with a copy of the name table, to a MixerLines. There FindLine picks the table entry,
// ResolveEntry tries its element names in order, and Has checks each against the wanted side and
// control. A missing line, element or control comes back as -1, so callers must test the number
// before they use it.
std::string Upper(std::string text) {
    // toupper is undefined for negative values, so bytes from 0x80 up must pass through unsigned
    // char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Blank pieces are dropped: "Mic, ,Front Mic" gives two names and an empty value gives none. An
// empty list put into the table leaves its line with no element, which switches a default line
// off.
std::vector<std::string> SplitElementNames(const std::string& value) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        if (std::string name = Trimmed(value.substr(start, comma - start)); !name.empty()) names.push_back(name);
        start = comma + 1;
    }
    return names;
}

// The new element list replaces the old one whole, nothing is merged. Since names compare without
// case, a table holds each line at most once.
void PutLine(std::vector<MixerLineEntry>& lines, const std::string& line, std::vector<std::string> elements) {
    for (MixerLineEntry& entry : lines) {
        if (SameName(entry.line, line)) {
            entry.elements = std::move(elements);
            return;
        }
    }
    lines.push_back({line, std::move(elements)});
}

}  // namespace

std::optional<MixerDestination> ParseMixerDestination(const std::string& name) {
    if (name == "Record") return MixerDestination::Record;
    if (name == "Playback") return MixerDestination::Playback;
    return std::nullopt;
}

platform::MixerSide SideOf(MixerDestination destination) {
    return destination == MixerDestination::Record ? platform::MixerSide::Capture : platform::MixerSide::Playback;
}

// The order inside each list is the order of preference. Capture stands last for the microphone,
// so it supplies the level only when no microphone element before it has one.
MixerLineTable DefaultMixerLineTable() {
    MixerLineTable table;
    table.record = {{"Volume", {"Capture"}},
                    {"Microphone", {"Mic", "Front Mic", "Rear Mic", "Internal Mic", "Capture"}},
                    {"Line-In", {"Line", "Aux"}},
                    {"Wave", {"Stereo Mix"}}};
    // A sound server offers only Master and Capture, so the wave line falls back to Master.
    table.playback = {{"Volume", {"Master", "Speaker", "Headphone"}}, {"Wave", {"PCM", "Master"}}};
    return table;
}

MixerLineTable LoadMixerLineTable() {
    MixerLineTable table = DefaultMixerLineTable();
    const auto values = platform::Registry::User().GetValues(platform::RegistryRoot::CurrentUser, kMixerLinesKey);
    for (const auto& [name, value] : values) {
        const size_t blank = name.find(' ');
        if (blank == std::string::npos) continue;
        // The first letter keeps its case and the rest is lowered: "RECORD Wave" becomes "Record"
        // and is accepted, "record Wave" is passed over. A name that starts with a blank fails the
        // same test.
        const auto destination = ParseMixerDestination(name.substr(0, 1) + Lower(name.substr(1, blank - 1)));
        const std::string line = Trimmed(name.substr(blank + 1));
        if (!destination || line.empty()) continue;
        PutLine(*destination == MixerDestination::Record ? table.record : table.playback, line,
                SplitElementNames(value));
    }
    return table;
}

std::array<std::string, 2> MixerDeviceNames() {
    const platform::Registry registry = platform::Registry::User();
    const auto first = registry.GetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kMixerDeviceValue);
    const auto second =
        registry.GetValue(platform::RegistryRoot::CurrentUser, kMixerSettingsKey, kSecondMixerDeviceValue);
    // Only an unset first value falls back to "default"; one that is set but blank stays empty and
    // so means no mixer.
    return {first ? Trimmed(*first) : std::string("default"), second ? Trimmed(*second) : std::string()};
}

long PercentToRaw(int percent, long minimum, long maximum) {
    percent = std::clamp(percent, 0, 100);
    // The span is widened to long long before the multiplication, which could overflow where long
    // has 32 bits. The share is cut down to a whole step: 50 percent of -10239 to 400 is 5319
    // steps, raw -4920.
    return minimum + static_cast<long>((static_cast<long long>(maximum) - minimum) * percent / 100);
}

int RawToPercent(long raw, long minimum, long maximum) {
    // An empty range would divide by zero below, and clamp needs its bounds in order.
    if (maximum <= minimum) return 0;
    raw = std::clamp(raw, minimum, maximum);
    const double percent = (static_cast<double>(raw) - minimum) * 100.0 / (static_cast<double>(maximum) - minimum);
    // Adding 0.5 before the cut rounds to nearest, which works because the clamped value is never
    // negative: raw 2 of 0 to 3 is 66.67 and gives 67.
    return std::clamp(static_cast<int>(percent + 0.5), 0, 100);
}

// With a range of 0 to 31, raw 16 is kept as 33825, and CopyVolumeToRaw turns that back into 16.
int RawToCopyVolume(long raw, long minimum, long maximum) {
    if (maximum <= minimum) return 0;
    raw = std::clamp(raw, minimum, maximum);
    return static_cast<int>(
        std::lround((static_cast<double>(raw) - minimum) * 65535.0 / (static_cast<double>(maximum) - minimum)));
}

long CopyVolumeToRaw(int value, long minimum, long maximum) {
    value = std::clamp(value, 0, 65535);
    return minimum + std::lround(value * (static_cast<double>(maximum) - minimum) / 65535.0);
}

bool IsDestinationLineName(const std::string& name) { return Upper(name) == "VOLUME"; }

const MixerLineEntry* FindMixerLine(const std::vector<MixerLineEntry>& lines, const std::string& requested,
                                    LineMatch match) {
    const std::string wanted = Upper(requested);
    for (const MixerLineEntry& entry : lines) {
        // Without this skip a request such as "Vol" would match the destination's own line by its
        // first three letters.
        if (IsDestinationLineName(entry.line)) continue;
        const std::string name = Upper(entry.line);
        // The first match in table order wins. A shorter request has to equal the line's whole
        // beginning, so "Mi" does not find "Microphone".
        const bool found = match == LineMatch::WholeName ? name == wanted : name.substr(0, 3) == wanted.substr(0, 3);
        if (found) return &entry;
    }
    return nullptr;
}

// Takes ownership of the mixer, which must not be null: the methods use it unchecked.
MixerLines::MixerLines(std::unique_ptr<platform::SoundMixer> mixer, MixerLineTable table)
    : m_Mixer(std::move(mixer)), m_Table(std::move(table)) {}

bool MixerLines::Has(int element, MixerDestination destination, LineControl control) const {
    const platform::MixerSide side = SideOf(destination);
    const bool volume = m_Mixer->HasVolume(element, side);
    const bool onOff = m_Mixer->HasSwitch(element, side);
    if (control == LineControl::Volume) {
        // An empty range is no volume control.
        long minimum = 0, maximum = 0;
        // The limits are read only after VolumeRange has reported success. LineControl::Any skips
        // this test, so an element with an empty range still counts as present.
        return volume && m_Mixer->VolumeRange(element, side, minimum, maximum) && maximum > minimum;
    }
    if (control == LineControl::Switch) return onOff;
    return volume || onOff;
}

bool MixerLines::HasDestination(MixerDestination destination) const {
    for (int e = 0; e < m_Mixer->ElementCount(); ++e) {
        if (Has(e, destination, LineControl::Any)) return true;
    }
    return false;
}

int MixerLines::FindElement(const std::string& name) const {
    for (int e = 0; e < m_Mixer->ElementCount(); ++e) {
        if (SameName(m_Mixer->ElementName(e), name)) return e;
    }
    return -1;
}

// If Mic has only a switch and Capture has a level, the microphone's volume resolves to Capture
// and its switch to Mic.
int MixerLines::ResolveEntry(const MixerLineEntry& entry, MixerDestination destination, LineControl control) const {
    for (const std::string& name : entry.elements) {
        const int element = FindElement(name);
        // An element with no control on this side is treated as absent, so the next name gets its
        // turn.
        if (element < 0 || !Has(element, destination, LineControl::Any)) continue;
        // A level may come from a later element (a microphone recorded through Capture); a switch is the
        // first present element's own, so muting the wave line never mutes Master behind a PCM without one.
        if (control != LineControl::Volume) return Has(element, destination, control) ? element : -1;
        if (Has(element, destination, control)) return element;
    }
    return -1;
}

int MixerLines::FindLine(MixerDestination destination, const std::string& requested, LineMatch match,
                         LineControl control) const {
    const std::vector<MixerLineEntry>& lines = m_Table.Of(destination);
    const MixerLineEntry* entry = nullptr;
    if (IsDestinationLineName(requested)) {
        for (const MixerLineEntry& candidate : lines) {
            // The own line needs this separate search because FindMixerLine skips it; the match
            // mode plays no part here.
            if (IsDestinationLineName(candidate.line)) entry = &candidate;
        }
    } else {
        entry = FindMixerLine(lines, requested, match);
    }
    return entry ? ResolveEntry(*entry, destination, control) : -1;
}

std::vector<int> MixerLines::Sources(MixerDestination destination) const {
    int own = -1;
    for (const MixerLineEntry& entry : m_Table.Of(destination)) {
        // When nothing resolves, own stays -1 and no element is left out below.
        if (IsDestinationLineName(entry.line)) own = ResolveEntry(entry, destination, LineControl::Any);
    }
    std::vector<int> sources;
    // The start-up copy places the second mixer's entries 30 after the first's, so a longer list
    // would run into them.
    for (int e = 0; e < m_Mixer->ElementCount() && sources.size() < 30; ++e) {
        if (e != own && Has(e, destination, LineControl::Any)) sources.push_back(e);
    }
    return sources;
}

std::unique_ptr<MixerLines> OpenMixerLines(int mixer, const MixerLineTable& table) {
    const std::array<std::string, 2> devices = MixerDeviceNames();
    // The number must be checked before it indexes the array.
    if (mixer < 0 || mixer > 1 || devices[static_cast<size_t>(mixer)].empty()) return nullptr;
    std::unique_ptr<platform::SoundMixer> opened = platform::OpenSoundMixer(devices[static_cast<size_t>(mixer)]);
    if (!opened) return nullptr;
    return std::make_unique<MixerLines>(std::move(opened), table);
}
