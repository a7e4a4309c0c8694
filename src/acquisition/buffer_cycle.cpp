// The view's buffer cycle: filled capture buffers and logger blocks, returned output buffers, the set-up guard.
#include "acquisition/buffer_cycle.h"

#include "acquisition/logger_flags.h"
#include "platform/message_box.h"
#include "state/document_data.h"
#include "state/globals_acquisition.h"
#include "state/globals_buffer_cycle.h"
#include "state/globals_document.h"
#include "state/globals_file_state.h"
#include "state/globals_logger_stream.h"
#include "state/globals_painters.h"
#include "state/globals_quick_settings.h"

namespace {

bool IsSoundcardBlockInput(int inputType) {
    return inputType == 0 || inputType == 1 || inputType == 4 || inputType == 10 || inputType == 11;
}

}  // namespace

StatusTextPlace StatusTextPosition(int areaWidth, int areaHeight, double plotLeftMargin, int areaLeftOffset,
                                   int plotWidth) {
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
    if (g_CaptureHeader == nullptr) return;
    std::string error = m_Host.PrepareCaptureHeader(*g_CaptureHeader);
    const char* caption = prepareCaption;
    if (error.empty()) {
        error = m_Host.QueueCaptureHeader(*g_CaptureHeader);
        caption = queueCaption;
    }
    if (error.empty()) return;
    // A modal box inside the audio event would let further buffers pile into the cycle behind it.
    m_Host.StopCaptureAfterError();
    if (error.size() > 128) error.resize(128);
    platform::MessageBox(error, caption, platform::MB_OK);
}

void BufferCycle::RunBufferCycle(const WaveBuffer* header) {
    const bool usbInput = g_LoggerFlags[kUsbInputFlag] != 0;
    std::string statusText;
    if (usbInput || m_Document.m_CaptureRunning) {
        if (!usbInput) {
            if (header == &m_Document.m_WaveInBuffers[0]) g_CaptureHeader = &m_Document.m_WaveInBuffers[0];
            if (header == &m_Document.m_WaveInBuffers[1]) g_CaptureHeader = &m_Document.m_WaveInBuffers[1];
            if (g_BoxControlMode == 0 || g_BoxControlMode == 2) {
                RequeueCaptureHeader("System Error S07", "System Error S08");
            }
        }
        m_Host.UpdateChannelScales();
        if (IsSoundcardBlockInput(g_InputType)) m_Host.ProcessSoundcardBlock();
        if (g_InputType == 30) m_Host.ProcessLoggerBlock();
        if (g_BoxControlMode == 1 && m_Document.m_CaptureRunning && !usbInput) {
            RequeueCaptureHeader("System Error S09", "System Error S10");
        }
        if (!g_ManualSampling) {
            if (g_SampleCount < m_Host.GetDisplaySampleCount()) g_SampleCount += g_BlockSamples;
        } else {
            g_SampleCount = g_ManualPointCount;
        }
        if (g_ManualSampling && m_Document.m_CaptureRunning) m_Host.OnScopeOnOff();
        if (g_InputType == 1) {
            m_Host.RunEmfCalibration();
            g_HumFilterLevel = 0;
        }
        if (g_InputType == 0 || g_InputType == 4) m_Host.RemoveHumAndZeroChannel1();
        statusText = m_Host.RunGainTuningSteps();
    }
    Repaint();
    g_RunFirstBuffer = 0;
    m_Host.DrawStatusText(statusText);
    m_Host.BlitBackBuffer();
    g_DrawnHalf.store(g_LoggerHalf.load(std::memory_order_acquire) != 0 ? 1 : 2, std::memory_order_release);
}

void BufferCycle::Repaint() {
    if (g_RefreshHigh) {
        m_Host.PaintScope();
        return;
    }
    if (g_RefreshCounter == 0) {
        g_ViewChanged = 1;
        m_Host.PaintScope();
    }
    // The counter runs on across runs: one buffer in g_RefreshLowDivider + 2 is painted.
    if (g_RefreshCounter > g_RefreshLowDivider) {
        g_RefreshCounter = 0;
    } else {
        ++g_RefreshCounter;
    }
}

void BufferCycle::PickOutputBuffer(const WaveBuffer* header) {
    if (header == &m_Document.m_WaveOutBuffers[0]) m_OutputBuffer = 0;
    if (header == &m_Document.m_WaveOutBuffers[1]) m_OutputBuffer = 1;
}

void BufferCycle::OnOutputBufferDone(const WaveBuffer* header) {
    if (g_SoundPlaybackActive == 1) {
        m_Host.ResetAndCloseOutput();
        g_SoundPlaybackActive = 0;
        m_Host.FreePlaybackMemory();
        return;
    }
    if (m_Host.GeneratorRunning()) {
        PickOutputBuffer(header);
        if (g_GeneratorWaveform[0] == 1 || g_GeneratorWaveform[1] == 1) {
            if (header == &m_Document.m_WaveOutBuffers[0]) g_GeneratorBurstPhase = 1;
            if (header == &m_Document.m_WaveOutBuffers[1]) g_GeneratorBurstPhase = 0;
        }
        m_Host.RefillGeneratorBuffer(m_OutputBuffer);
        return;
    }
    if (g_GeneratorFadeOutPending) {
        if (g_FadeOut) {
            PickOutputBuffer(header);
            m_Host.RefillGeneratorBufferFaded(m_OutputBuffer);
            g_GeneratorFadeOutPending = 0;
            g_OutputBuffersAfterFade = 0;
        }
        return;
    }
    if (g_FadeOut) {
        // The device closes when the second buffer after the fade-out buffer comes back.
        if (g_OutputBuffersAfterFade == 1) {
            m_Host.ResetAndCloseOutput();
            g_GeneratorOutputOpen = 0;
        }
        ++g_OutputBuffersAfterFade;
    }
}

void BufferCycle::OnLoggerSetupRequested() {
    if (g_LoggerSetupBusy != 0) return;
    g_LoggerSetupBusy = 1;
    m_Host.OnQlinkerKslMini();
    g_LoggerSetupBusy = 0;
}
