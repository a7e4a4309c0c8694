// The format codes of data files and the families the reader and writer tell apart.
#pragma once

inline constexpr float kFormatOldest = 1638.0f;
inline constexpr float kFormat200919 = 200919.0f;
inline constexpr float kFormat200921 = 200921.0f;
inline constexpr float kFormat2009211 = 2009211.0f;
inline constexpr float kFormat2009212 = 2009212.0f;
inline constexpr float kFormatSoundcard = 2009213.0f;  // what soundcard files carry now
inline constexpr float kFormat200922 = 200922.0f;
inline constexpr float kFormat2009221 = 2009221.0f;
inline constexpr float kFormat2009222 = 2009222.0f;
inline constexpr float kFormatLogger = 2009223.0f;    // what USB-logger files carry now
inline constexpr float kFormatLoggerOsc = 200923.0f;  // logger oscilloscope mode
inline constexpr float kFormatReplay = 200924.0f;     // replay of an uploaded logger file

// A soundcard code counts only when the parameter repeats it.
inline bool IsSoundcardCode(float code, int parameter, float which) {
    return code == which && static_cast<float>(parameter) == which;
}
// 200922 and 2009221 to 2009223.
inline bool IsLoggerCode(float code) {
    return code == kFormat200922 || code == kFormat2009221 || code == kFormat2009222 || code == kFormatLogger;
}
// The logger codes and 200923, 200924.
inline bool IsLoggerFamilyCode(float code) {
    return IsLoggerCode(code) || code == kFormatLoggerOsc || code == kFormatReplay;
}
// Any code of the table with its parameter condition met.
inline bool IsRecognisedCode(float code, int parameter) {
    for (float which :
         {kFormatOldest, kFormat200919, kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard}) {
        if (IsSoundcardCode(code, parameter, which)) return true;
    }
    return IsLoggerFamilyCode(code);
}
// Soundcard codes from 200921 on, and the logger family: the files that carry their sample counts.
inline bool HasSampleCounts(float code, int parameter) {
    for (float which : {kFormat200921, kFormat2009211, kFormat2009212, kFormatSoundcard}) {
        if (IsSoundcardCode(code, parameter, which)) return true;
    }
    return IsLoggerFamilyCode(code);
}
// Files whose samples are in the new layout (every recognised code but 1638).
inline bool HasNewSampleLayout(float code, int parameter) {
    return HasSampleCounts(code, parameter) || IsSoundcardCode(code, parameter, kFormat200919);
}
inline bool HasAnalysisBlock(float code) {
    return code == kFormat2009211 || code == kFormat2009212 || code == kFormatSoundcard || code == kFormat2009221 ||
           code == kFormat2009222 || code == kFormatLogger;
}
inline bool HasAnnotationBlock(float code) {
    return code == kFormat2009212 || code == kFormatSoundcard || code == kFormat2009222 || code == kFormatLogger;
}
inline bool HasCalculatorBlock(float code) { return code == kFormatSoundcard || code == kFormatLogger; }
