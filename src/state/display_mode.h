// The display modes: which channels the scope shows and how (painter, axes, cursor, readouts, print layout).
#pragma once

namespace display_modes {

// The value is the code the data files and quick-settings files store. The enumerators are written
// qualified (DisplayMode::ThreeSeparate); the type converts to its code where a mode is computed or
// looked up in a table.
enum DisplayMode : int {
    DualOverlap = 1,  // channels 1 and 2 overlapped
    Channel1 = 2,
    Channel2 = 3,
    Channel3 = 4,
    Channel4 = 5,
    Channel5 = 6,
    Channel6 = 7,
    DualSeparate = 10,  // channels 1 and 2 on two strips
    ThreeOverlap = 11,
    ThreeSeparate = 12,
    Channel1VsChannel2 = 21,  // X-Y: channel 1 over channel 2
    Channel2VsChannel1 = 22,
    MultiScope = 30,
    DigitalMeters = 31,
    LoggerMultiScope = 32,
    LoggerDigitalMeters = 33,
    OriginalAndProcessedOverlap = 40,
    AnalysisOriginalOnly = 41,
    AnalysisProcessed = 42,
    OriginalAndProcessedSeparate = 44,
    DigitalChannel1 = 51,  // the logger's channel 4
    DigitalChannel2 = 52,  // the logger's channel 5
    AnalogDigitalSeparate = 53,
    AnalogDigitalOverlap = 54,
    FiveChannelsOverlap = 55,
    FourChannelsOverlap = 56,
    LoggerMeterPanel = 57,
    ChannelsAAndBOverlap = 64,
    ChannelsAAndBSeparate = 65,
    ChannelAVsB = 66,
    TitrationXY = 67,
};

}  // namespace display_modes

using display_modes::DisplayMode;

// The mode of a code read from a file, a settings row or a table (any range check is the reader's).
constexpr DisplayMode ToDisplayMode(int code) { return static_cast<DisplayMode>(code); }
// The single-channel view of channel 1 to 6.
constexpr DisplayMode SingleChannelMode(int channel) { return ToDisplayMode(channel + 1); }
// The channel a single-channel view shows (the analysis views show 1 and 2, the digital views 4 and 5); 0 for
// every other mode.
constexpr int SingleViewChannel(int mode) {
    switch (mode) {
        case DisplayMode::Channel1:
        case DisplayMode::AnalysisOriginalOnly: return 1;
        case DisplayMode::Channel2:
        case DisplayMode::AnalysisProcessed: return 2;
        case DisplayMode::Channel3: return 3;
        case DisplayMode::Channel4:
        case DisplayMode::DigitalChannel1: return 4;
        case DisplayMode::Channel5:
        case DisplayMode::DigitalChannel2: return 5;
        case DisplayMode::Channel6: return 6;
        default: return 0;
    }
}
