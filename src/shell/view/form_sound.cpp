// The view's soundcard: capture and generator on the wave devices, and the soundcard steps of the buffer cycle.
#include <wx/window.h>

#include "acquisition/buffer_cycle.h"
#include "acquisition/emf_demodulator.h"
#include "acquisition/signal_generator.h"
#include "acquisition/sound_playback.h"
#include "acquisition/soundcard_blocks.h"
#include "display/mem_dc.h"
#include "shell/view/form_test.h"
#include "shell/app/vantiro_doc.h"
#include "shell/view/view_logger_wiring.h"
#include "shell/view/view_sound_io.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/file_state.h"
#include "state/logger_smoothing.h"
#include "shell/app/program.h"

namespace {

// Copies just these three fields; whatever else the platform's format holds keeps its default.
// Both StartSoundCapture and StartGenerator pass their format through here before a device is
// opened.
platform::WaveFormat DeviceFormat(const WaveFormat& format) {
    platform::WaveFormat device;
    device.channels = format.channels;
    device.samplesPerSecond = format.samplesPerSecond;
    device.bitsPerSample = format.bitsPerSample;
    return device;
}

// Finds the buffer by address, not by content: the argument must be the array's own element. A
// copy with the same samples yields -1.
int BufferIndex(const std::array<WaveBuffer, 2>& buffers, const WaveBuffer& buffer) {
    if (&buffer == &buffers[0]) return 0;
    if (&buffer == &buffers[1]) return 1;
    return -1;
}

// What the soundcard block steps ask of the view.
class ViewSoundcardHost : public SoundcardBlockHost, public EmfHost {
public:
    // The host holds only a reference to the view, so it must not outlive it. The block steps
    // below build one on the stack for a single call.
    explicit ViewSoundcardHost(CFormTest& view) : m_View(view) {}
    void CheckAlarms(double highValue, double lowValue) override { m_View.CheckSoundcardAlarms(highValue, lowValue); }
    bool CaptureRunning() override { return m_View.CaptureRunning(); }
    void OnScopeOnOff() override { m_View.OnScopeOnOff(); }
    void SaveAutoGainParameters() override { m_View.SaveAutoGainParameters(); }
    // The position is dropped for plot and caption text alike: DrawLinkText gets the text alone.
    void DrawPlotText(const std::string& text, double, double) override { m_View.DrawLinkText(text, false); }
    void DrawCaptionText(const std::string& text, double, double) override { m_View.DrawLinkText(text, false); }

private:
    CFormTest& m_View;
};

}  // namespace

// Takes a filled buffer from the device into the buffer cycle. The samples go into m_CycleBlock
// before the message is handed on, because the block steps further down read them from there and
// not from the buffer.
void CFormTest::OnCaptureBufferFilled(int buffer, uint32_t bytesRecorded) {
    CVantiroDoc* doc = GetDocument();
    if (!doc || m_bDestroyed || buffer < 0 || buffer > 1 || !m_pLoggerWiring) return;
    WaveBuffer& filled = doc->m_WaveInBuffers[static_cast<size_t>(buffer)];
    // The reported count is capped at the buffer's size: 5000 bytes reported for a buffer of 4096
    // are recorded as 4096.
    filled.bytesRecorded = static_cast<int>(std::min<size_t>(bytesRecorded, filled.data.size()));
    filled.flags = 1;
    m_pSound->m_CycleBlock = CaptureBlockSamples(filled);
    m_pLoggerWiring->HandleCycleMessage(kMessageInputData, &filled);
}

void CFormTest::OnOutputBufferPlayed(int buffer) {
    CVantiroDoc* doc = GetDocument();
    if (!doc || m_bDestroyed || !m_pLoggerWiring) return;
    // The output plays either the generator's two buffers or a captured channel's one: a buffer the
    // other use handed back before the output changed hands is old news.
    const bool playbackBuffer = buffer == ViewSoundIo::kPlaybackBuffer;
    // With soundPlaybackActive at 0, a returning kPlaybackBuffer compares true with false and is
    // dropped, while generator buffer 1 compares false with false and goes on.
    if (playbackBuffer != (Program().bufferCycle.soundPlaybackActive != 0)) return;
    if (playbackBuffer) {
        // A played channel has no entry in m_WaveOutBuffers, so the message carries no buffer.
        m_pLoggerWiring->HandleCycleMessage(kMessageOutputDone, nullptr);
        return;
    }
    if (buffer < 0 || buffer > 1) return;
    m_pLoggerWiring->HandleCycleMessage(kMessageOutputDone, &doc->m_WaveOutBuffers[static_cast<size_t>(buffer)]);
}

void CFormTest::StartSoundCapture(const WaveFormat& format) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    if (!m_pSound->StartCapture(*doc, DeviceFormat(format))) {
        // The device's box has been shown; a scope that cannot capture does not claim to run.
        doc->m_CaptureRunning = 0;
        KillTimer(19);
        if (m_ScopeAnimationPlaying) SetButtonAnimation(kScopeAnimationClip, false);
    }
}

void CFormTest::ResetSoundCapture() { m_pSound->ResetCapture(); }
void CFormTest::StopSoundCapture() { m_pSound->StopCapture(); }

// The caller hands over one of the document's own capture buffers, which is turned into the index
// m_pSound works with. Without a document the device is left alone and the result is an empty
// string.
std::string CFormTest::PrepareCaptureBuffer(WaveBuffer& buffer) {
    CVantiroDoc* doc = GetDocument();
    return doc ? m_pSound->PrepareCaptureBuffer(BufferIndex(doc->m_WaveInBuffers, buffer)) : std::string();
}

std::string CFormTest::QueueCaptureBuffer(WaveBuffer& buffer) {
    CVantiroDoc* doc = GetDocument();
    return doc ? m_pSound->QueueCaptureBuffer(BufferIndex(doc->m_WaveInBuffers, buffer)) : std::string();
}

// Gathers all the settings first and opens the output last. The synthesis rate is worked out
// separately from the device format, so a change to one does not carry over to the other.
void CFormTest::StartGenerator(const WaveFormat& format) {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    GeneratorSettings& settings = m_pSound->m_Generator;
    SetGeneratorSoundRate(settings, Program().acquisition.soundRate);
    for (size_t ch = 0; ch < 2; ++ch) {
        settings.frequency[ch] = Program().acquisition.generatorFrequency[ch];
        settings.waveform[ch] = Program().acquisition.generatorWaveform[ch];
        settings.amplitudeStep[ch] = Program().acquisition.generatorAmplitude[ch];
        settings.amplitude[ch] = GeneratorAmplitudeOfStep(Program().acquisition.generatorAmplitude[ch]);
    }
    settings.waveformMode = Program().acquisition.waveformMode;
    // At most one of the two modes is on. A nonzero waveformMode clears both; otherwise
    // generatorThirdMode 0 gives harmonicsMode 1 and thirdMode 0, and generatorThirdMode 2 gives
    // harmonicsMode 0 and thirdMode 2.
    settings.harmonicsMode = Program().acquisition.waveformMode ? 0 : (m_LoadedSettings.generatorThirdMode ? 0 : 1);
    settings.thirdMode = Program().acquisition.waveformMode ? 0 : m_LoadedSettings.generatorThirdMode;
    settings.mono = Program().files.monoFlag;
    settings.fadeInOut = Program().files.fadeOut;
    ReadHarmonicsPanel();
    const int rate = GeneratorSynthesisRate(Program().acquisition.usbInput != 0, Program().acquisition.soundRate);
    // A fade left over from an earlier stop must not carry into the new run, or GeneratorFading
    // would report it at once.
    Program().bufferCycle.generatorFadeOutPending = 0;
    m_ScopeSwitch.fadeOutRunning = 0;
    if (m_pSound->StartGenerator(*doc, rate, DeviceFormat(format))) {
        Program().bufferCycle.generatorOutputOpen = 1;
        return;
    }
    // The device's box has been shown; the switch shows the generator off again.
    doc->m_GeneratorRunning = false;
    SetButtonAnimation(kGeneratorAnimationClip, false);
}

// Stops in one of two ways: the output is closed right here, or a fade is only requested and the
// output stays open on return. After a fade, CloseGeneratorOutput still has to be called.
void CFormTest::StopGenerator() {
    // Without an open output there is nothing to fade: a fade would wait for buffers that never return.
    if (!Program().files.fadeOut || !m_pSound->OutputOpen()) {
        CloseGeneratorOutput();
        return;
    }
    // A second stop during a fade changes nothing.
    if (!Program().bufferCycle.generatorFadeOutPending) {
        Program().bufferCycle.generatorFadeOutPending = 1;
        m_ScopeSwitch.fadeOutRunning = 1;
    }
}

// Also ends a fade that is still pending, so both fade queries answer false afterwards.
void CFormTest::CloseGeneratorOutput() {
    m_pSound->ResetAndCloseOutput();
    Program().bufferCycle.generatorOutputOpen = 0;
    Program().bufferCycle.generatorFadeOutPending = 0;
    m_ScopeSwitch.fadeOutRunning = 0;
}

// Frequency, waveform and amplitude are not read again here, unlike in StartGenerator.
void CFormTest::RefillGenerator(int buffer, bool faded) {
    // Every refill takes the harmonics panel's values as they are now, and the loudspeaker and fade options.
    ReadHarmonicsPanel();
    m_pSound->m_Generator.mono = Program().files.monoFlag;
    m_pSound->m_Generator.fadeInOut = Program().files.fadeOut;
    m_pSound->RefillGenerator(buffer, faded);
}

// Entry 0 is passed on its own, and entries 1 to 6 become amplitudes 0 to 5, so harmonicSettings
// needs at least seven entries.
void CFormTest::ReadHarmonicsPanel() {
    std::array<int, 6> amplitudes{};
    for (size_t k = 0; k < 6; ++k) amplitudes[k] = Program().files.harmonicSettings[k + 1];
    SetGeneratorHarmonics(m_pSound->m_Generator, Program().files.harmonicSettings[0], amplitudes);
}

void CFormTest::FreePlaybackMemory() { m_pSound->FreePlayback(); }

// The pending flag lives in the program's state and the running flag in the view. The generator
// methods above set and clear them together; keep them in step.
bool CFormTest::GeneratorFading() { return Program().bufferCycle.generatorFadeOutPending != 0; }
bool CFormTest::GeneratorFadeOutRunning() { return m_ScopeSwitch.fadeOutRunning != 0; }
bool CFormTest::PlaybackSounding() { return Program().bufferCycle.soundPlaybackActive != 0; }
bool CFormTest::FullDuplexSoundcard() { return m_ScopeSwitch.fullDuplex != 0; }

// Puts the per-run state back to its start, so that the next block counts as the first and nothing
// demodulated earlier carries over.
void CFormTest::ResetFirstBlockFlags() {
    ResetEmfDemodulator(m_EmfDemodulator);
    m_Smoothing.ecgFirstBlock.fill(1);
    Program().bufferCycle.runBlockCount = 0;
}

// The start-up duplex check opens both devices; without a sound device it shows "System Error S21".
void CFormTest::CheckFullDuplex() {
    // One device object serves as both input and output. Any result other than kFullDuplex is
    // stored as 0.
    m_ScopeSwitch.fullDuplex =
        ::CheckFullDuplex(m_pSound->m_Device, m_pSound->m_Device, Program().acquisition.soundRate) == kFullDuplex ? 1
                                                                                                                  : 0;
}

int CFormTest::CountWaveInputDevices() { return platform::CountWaveInputDevices(); }

// Works on the block OnCaptureBufferFilled stored last. The leading :: is needed because the
// member's name hides the free function.
void CFormTest::ProcessSoundcardBlock() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ViewSoundcardHost host(*this);
    ::ProcessSoundcardBlock(Program(), *doc, Program().acquisition.inputType, m_pSound->m_CycleBlock, host);
}

void CFormTest::RemoveHumAndZeroChannel1() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    // The block holds two values per frame: 2048 values make 1024 frames.
    const int frames = static_cast<int>(m_pSound->m_CycleBlock.size() / 2);
    // The hum state and zero offsets are members, so they last from one block to the next.
    ApplyHumRemovalAndZeroing(Program(), *doc, m_pSound->m_HumState, m_ZeroOffsets, frames, doc->m_SoundRate);
}

// Shares m_ZeroOffsets with the zeroing step above, and uses the demodulator that
// ResetFirstBlockFlags resets.
void CFormTest::RunEmfCalibrationStep() {
    CVantiroDoc* doc = GetDocument();
    if (!doc) return;
    ViewSoundcardHost host(*this);
    ::RunEmfCalibration(Program(), m_EmfDemodulator, m_ZeroOffsets, *doc, m_pSound->m_CycleBlock, doc->m_SoundRate,
                        host);
}
