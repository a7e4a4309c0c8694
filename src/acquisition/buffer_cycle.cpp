// The view's buffer cycle: filled capture buffers and logger blocks, returned output buffers, the set-up guard.
#include "acquisition/buffer_cycle.h"

#include "platform/message_box.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "state/program_state.h"
#include "state/logger_handover.h"

// Drives the view's reaction to audio and logger messages. A filled input buffer or logger block
// runs one cycle: take and re-queue the capture header, process the block, advance the sample
// count, repaint, and tell the logger's reader which half was drawn. A returned output buffer
// instead ends a playback, refills the generator, or steps through its fade-out. Device and
// drawing work goes through BufferCycleHost, while the counters are shared with their owner and
// outlive one document's cycle.
StatusTextPlace StatusTextPosition(int areaWidth, int areaHeight, double plotLeftMargin, int areaLeftOffset,
                                   int plotWidth) {
    // An area 1000 wide with margin 0.1, offset 20 and plot width 800 gives x = 100 + 20 + 792 =
    // 912.
    return {static_cast<int>(areaWidth * plotLeftMargin + areaLeftOffset + plotWidth * 0.99),
            static_cast<int>(areaHeight * 0.81)};
}

bool BufferCycle::HandleMessage(unsigned message, const WaveBuffer* header) {
    switch (message) {
        case kMessageOutputDone: OnOutputBufferDone(header); return true;
        case kMessageInputData:
        case kMessageBlockReady: RunBufferCycle(header); return true;
        case kMessageLoggerSetup: OnLoggerSetupRequested(); return true;
        default: return false;
    }
}

void BufferCycle::RequeueCaptureHeader(const char* prepareCaption, const char* queueCaption) {
    // No capture buffer has been recognised yet, so there is nothing to hand back.
    if (m_State.bufferCycle.captureHeader == nullptr) return;
    std::string error = m_Host.PrepareCaptureHeader(*m_State.bufferCycle.captureHeader);
    const char* caption = prepareCaption;
    // Queuing is tried only after a successful prepare, and the caption tells which of the two
    // calls failed.
    if (error.empty()) {
        error = m_Host.QueueCaptureHeader(*m_State.bufferCycle.captureHeader);
        caption = queueCaption;
    }
    if (error.empty()) return;
    // A modal box inside the audio event would let further buffers pile into the cycle behind it.
    m_Host.StopCaptureAfterError();
    if (error.size() > 128) error.resize(128);
    platform::MessageBox(error, caption, platform::MB_OK);
}

void BufferCycle::RunBufferCycle(const WaveBuffer* header) {
    const bool usbInput = m_State.acquisition.usbInput != 0;
    std::string statusText;
    if (usbInput || m_Document.m_CaptureRunning) {
        if (!usbInput) {
            // The message's header is const, so the writable pointer comes from the document. An
            // unknown header leaves the previous choice in place.
            if (header == &m_Document.m_WaveInBuffers[0])
                m_State.bufferCycle.captureHeader = &m_Document.m_WaveInBuffers[0];
            if (header == &m_Document.m_WaveInBuffers[1])
                m_State.bufferCycle.captureHeader = &m_Document.m_WaveInBuffers[1];
            if (m_Counters.boxControlMode == 0 || m_Counters.boxControlMode == 2) {
                RequeueCaptureHeader("System Error S07", "System Error S08");
            }
        }
        m_Host.UpdateChannelScales();
        if (IsSoundcardInput(m_State.acquisition.inputType)) m_Host.ProcessSoundcardBlock();
        if (m_State.acquisition.inputType == InputType::UsbLogger) m_Host.ProcessLoggerBlock();
        // Mode 1 hands the buffer back only after its samples are processed. The running flag is
        // asked again, so a capture stopped meanwhile gets no buffer.
        if (m_Counters.boxControlMode == 1 && m_Document.m_CaptureRunning && !usbInput) {
            RequeueCaptureHeader("System Error S09", "System Error S10");
        }
        if (!m_State.document.manualSampling) {
            // The display step can be 0 for a block, which leaves the count unchanged.
            if (m_State.acquisition.sampleCount < m_Host.GetDisplaySampleCount())
                m_State.acquisition.sampleCount += m_State.document.blockSamples;
        } else {
            m_State.acquisition.sampleCount = m_State.document.manualPointCount;
        }
        if (m_State.document.manualSampling && m_Document.m_CaptureRunning) m_Host.OnScopeOnOff();
        if (m_State.acquisition.inputType == InputType::InducedEmfSensor) {
            m_Host.RunEmfCalibration();
            // Cleared in every cycle, so a level set elsewhere does not last while this sensor is
            // the input.
            m_State.files.humFilterLevel = 0;
        }
        if (m_State.acquisition.inputType == InputType::SoundSensor ||
            m_State.acquisition.inputType == InputType::Stethoscope)
            m_Host.RemoveHumAndZeroChannel1();
        statusText = m_Host.RunGainTuningSteps();
    }
    // Also reached when neither USB input nor capture is running, so the picture is still
    // refreshed.
    Repaint();
    // Cleared only now, so the processing and painting of the first buffer still see it set.
    m_Counters.runFirstBuffer = 0;
    // Drawn after the scope and before the transfer, so text and curve reach the window together.
    m_Host.DrawStatusText(statusText);
    m_Host.BlitBackBuffer();
    // Stored last and with release order: a reader that acquires the value knows the drawing is
    // finished.
    m_Handover.drawnHalf.store(m_Handover.loggerHalf.load(std::memory_order_acquire) != 0 ? 1 : 2,
                               std::memory_order_release);
}

void BufferCycle::Repaint() {
    if (m_State.files.refreshHigh) {
        m_Host.PaintScope();
        return;
    }
    if (m_Counters.refreshCounter == 0) {
        m_State.painters.viewChanged = 1;
        m_Host.PaintScope();
    }
    // The counter runs on across runs: one buffer in the low refresh divider + 2 is painted.
    if (m_Counters.refreshCounter > m_State.quickSettings.refreshLowDivider) {
        m_Counters.refreshCounter = 0;
    } else {
        ++m_Counters.refreshCounter;
    }
}

// A header that matches neither buffer keeps the last index.
void BufferCycle::PickOutputBuffer(const WaveBuffer* header) {
    if (header == &m_Document.m_WaveOutBuffers[0]) m_OutputBuffer = 0;
    if (header == &m_Document.m_WaveOutBuffers[1]) m_OutputBuffer = 1;
}

void BufferCycle::OnOutputBufferDone(const WaveBuffer* header) {
    if (m_State.bufferCycle.soundPlaybackActive == 1) {
        // The device has to let go of the buffers before their memory is freed.
        m_Host.ResetAndCloseOutput();
        m_State.bufferCycle.soundPlaybackActive = 0;
        m_Host.FreePlaybackMemory();
        return;
    }
    if (m_Host.GeneratorRunning()) {
        PickOutputBuffer(header);
        // The phase follows the returned buffer and must be set before the refill that uses it.
        if (m_State.acquisition.generatorWaveform[0] == 1 || m_State.acquisition.generatorWaveform[1] == 1) {
            if (header == &m_Document.m_WaveOutBuffers[0]) m_Counters.generatorBurstPhase = 1;
            if (header == &m_Document.m_WaveOutBuffers[1]) m_Counters.generatorBurstPhase = 0;
        }
        m_Host.RefillGeneratorBuffer(m_OutputBuffer);
        return;
    }
    // The generator has stopped but its last buffer is not yet faded. One faded refill clears the
    // flag and restarts the count of returned buffers; without the fade option nothing is
    // refilled.
    if (m_State.bufferCycle.generatorFadeOutPending) {
        if (m_State.files.fadeOut) {
            PickOutputBuffer(header);
            m_Host.RefillGeneratorBufferFaded(m_OutputBuffer);
            m_State.bufferCycle.generatorFadeOutPending = 0;
            m_Counters.outputBuffersAfterFade = 0;
        }
        return;
    }
    if (m_State.files.fadeOut) {
        // The device closes when the second buffer after the fade-out buffer comes back.
        if (m_Counters.outputBuffersAfterFade == 1) {
            m_Host.ResetAndCloseOutput();
            m_State.bufferCycle.generatorOutputOpen = 0;
        }
        ++m_Counters.outputBuffersAfterFade;
    }
}

void BufferCycle::OnLoggerSetupRequested() {
    if (m_State.bufferCycle.loggerSetupBusy != 0) return;
    // Set around the call, so a request handled while the dialog is open returns at once. Such a
    // request is dropped, not kept for later.
    m_State.bufferCycle.loggerSetupBusy = 1;
    m_Host.OnQlinkerKslMini();
    m_State.bufferCycle.loggerSetupBusy = 0;
}
