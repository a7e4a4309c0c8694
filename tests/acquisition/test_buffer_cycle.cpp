// Tests of the view's buffer cycle: re-queue order, late buffers, repaint rate, output buffers, set-up guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/buffer_cycle.h"
#include "state/document_data.h"
#include "state/acquisition_state.h"
#include "state/buffer_cycle_state.h"
#include "state/document_state.h"
#include "state/file_state.h"
#include "state/logger_handover.h"
#include "state/painter_state.h"
#include "state/quick_settings_state.h"
#include "support/message_box_recorder.h"
#include "state/program_state.h"

namespace {

// Records every call in order; wave-input failures and the status text are chosen by the test.
class RecordingCycleHost : public BufferCycleHost {
public:
    explicit RecordingCycleHost(DocumentData& document) : m_Document(document) {}

    // An empty string means success; other text is the device's error message, which the cycle
    // shows in a box.
    std::string PrepareCaptureHeader(WaveBuffer& header) override {
        log.push_back(Named("prepare", header));
        return prepareError;
    }
    std::string QueueCaptureHeader(WaveBuffer& header) override {
        log.push_back(Named("queue", header));
        return queueError;
    }
    void StopCaptureAfterError() override {
        log.push_back("stop");
        // Counts the boxes already shown when the capture stops, so a test can prove that stopping
        // comes first. The value is -1 if no recorder is attached, and the initial -2 remains if
        // this was not called.
        boxesShownAtStop = boxes ? static_cast<int>(boxes->Boxes().size()) : -1;
        m_Document.m_CaptureRunning = 0;
    }
    void UpdateChannelScales() override { log.push_back("scales"); }
    void ProcessSoundcardBlock() override { log.push_back("soundcard block"); }
    void ProcessLoggerBlock() override { log.push_back("logger block"); }
    // Toggles the running flag rather than clearing it, so a second unwanted call would start the
    // capture again and be visible to the test.
    void OnScopeOnOff() override {
        log.push_back("scope");
        m_Document.m_CaptureRunning = !m_Document.m_CaptureRunning;
    }
    void RunEmfCalibration() override { log.push_back("emf"); }
    void RemoveHumAndZeroChannel1() override { log.push_back("hum"); }
    std::string RunGainTuningSteps() override {
        log.push_back("tuning");
        return statusText;
    }
    int GetDisplaySampleCount() override { return displaySampleCount; }
    void PaintScope() override { log.push_back("paint"); }
    void DrawStatusText(const std::string& text) override {
        log.push_back("status");
        drawnStatus = text;
    }
    void BlitBackBuffer() override { log.push_back("blit"); }
    bool GeneratorRunning() override { return generatorRunning; }
    void ResetAndCloseOutput() override { log.push_back("close output"); }
    void FreePlaybackMemory() override { log.push_back("free playback"); }
    void RefillGeneratorBuffer(int buffer) override { log.push_back("refill " + std::to_string(buffer)); }
    void RefillGeneratorBufferFaded(int buffer) override { log.push_back("refill faded " + std::to_string(buffer)); }
    // The hook runs inside the call, while the cycle is still handling the message, which lets a
    // test send a nested request.
    void OnQlinkerKslMini() override {
        log.push_back("logger setup");
        if (onSetup) onSetup();
    }

    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
    std::string prepareError;
    std::string queueError;
    std::string statusText;
    std::string drawnStatus;
    int displaySampleCount = 1000;
    bool generatorRunning = false;
    int boxesShownAtStop = -2;
    const testing_support::MessageBoxRecorder* boxes = nullptr;
    std::function<void()> onSetup;

private:
    // Identity is decided by address. A header other than the document's first is logged as 1, so
    // the log cannot tell a foreign header from the second one.
    std::string Named(const char* what, const WaveBuffer& header) const {
        return std::string(what) + (&header == &m_Document.m_WaveInBuffers[0] ? " 0" : " 1");
    }
    DocumentData& m_Document;
};

class BufferCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The assignment replaces the contents of the object that the cycle was built over, not
        // the object itself, so the cycle sees these values. With refreshHigh at 1 every buffer is
        // painted; the low refresh tests switch it off.
        m_state = ProgramState{.acquisition = {.inputType = InputType::SoundSensor},
                               .document = {.blockSamples = 100},
                               .files = {.refreshHigh = 1}};
        // Without this flag a sound card buffer counts as late and is neither processed nor queued
        // again.
        document.m_CaptureRunning = 1;
    }
    const WaveBuffer* Header(int i) const { return &document.m_WaveInBuffers[static_cast<size_t>(i)]; }
    void Capture(int header) { cycle.HandleMessage(kMessageInputData, Header(header)); }

    // The declaration order matters: members are constructed from top to bottom, the host needs
    // the document, and the cycle needs everything above it.
    ProgramState m_state{};
    DocumentData document;
    RecordingCycleHost host{document};
    LoggerHandover handover;
    BufferCycleCounters counters;
    BufferCycle cycle{m_state, document, host, handover, counters};
};

// Covers the full path of one buffer. The text returned by the tuning step is drawn after the
// paint and before the blit, so that it lands on the finished picture and reaches the screen with
// it.
TEST_F(BufferCycleTest, SoundcardBufferRunsTheStepsInOrder) {
    host.statusText = "Tuning the microphone";
    Capture(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"prepare 1", "queue 1", "scales", "soundcard block", "hum", "tuning",
                                                  "paint", "status", "blit"}));
    EXPECT_EQ(m_state.bufferCycle.captureHeader, Header(1));
    EXPECT_EQ(host.drawnStatus, "Tuning the microphone");
}

// Modes 0 and 2 give the buffer back to the device before processing, mode 1 gives it back
// afterwards, and mode 3 does not give it back at all.
TEST_F(BufferCycleTest, RequeueComesBeforeOrAfterProcessingOrNeverByBoxControlMode) {
    struct Case {
        int mode;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, {"prepare 0", "queue 0", "soundcard block"}},
        {1, {"soundcard block", "prepare 0", "queue 0"}},
        {2, {"prepare 0", "queue 0", "soundcard block"}},
        {3, {"soundcard block"}},
    };
    for (const Case& c : cases) {
        host.log.clear();
        counters.boxControlMode = c.mode;
        Capture(0);
        std::vector<std::string> seen;
        // The other steps are filtered out, since only the place of the queue calls relative to
        // the processing is at issue.
        for (const std::string& entry : host.log) {
            if (entry == "soundcard block" || entry.starts_with("prepare") || entry.starts_with("queue"))
                seen.push_back(entry);
        }
        EXPECT_EQ(seen, c.expected) << "mode " << c.mode;
    }
}

TEST_F(BufferCycleTest, UnknownHeaderKeepsThePreviousCaptureBuffer) {
    Capture(1);
    host.log.clear();
    // This header belongs to neither of the document's two input buffers, so captureHeader stays
    // at the one from the call before and that buffer is queued once more.
    WaveBuffer stranger;
    cycle.HandleMessage(kMessageInputData, &stranger);
    EXPECT_EQ(m_state.bufferCycle.captureHeader, Header(1));
    EXPECT_EQ(host.Count("prepare 1"), 1);
}

// A buffer that arrives after the capture has stopped still refreshes the picture, but the scales,
// processing and tuning are skipped and the screen fill does not grow.
TEST_F(BufferCycleTest, LateBufferIsPaintedButNotProcessedNorRequeued) {
    for (int loggerHalf : {0, 1}) {
        host.log.clear();
        document.m_CaptureRunning = 0;
        handover.loggerHalf = loggerHalf;
        handover.drawnHalf = 0;
        m_state.acquisition.sampleCount = 0;
        Capture(0);
        EXPECT_EQ(host.log, (std::vector<std::string>{"paint", "status", "blit"}));
        // The half just drawn is reported back through the handover: a nonzero loggerHalf gives 1
        // and zero gives 2. Resetting drawnHalf to 0 before each pass shows that the cycle wrote
        // it.
        EXPECT_EQ(handover.drawnHalf.load(), loggerHalf != 0 ? 1 : 2);
        EXPECT_EQ(m_state.acquisition.sampleCount, 0);
    }
}

TEST_F(BufferCycleTest, UsbLoggerBlockLeavesTheSoundcardAlone) {
    m_state.acquisition.usbInput = 1;
    m_state.acquisition.inputType = InputType::UsbLogger;
    // For the USB logger the stopped sound card flag does not make the block late: it is processed
    // in full. The message carries no header, and nothing is prepared or queued.
    document.m_CaptureRunning = 0;
    handover.loggerHalf = 1;
    cycle.HandleMessage(kMessageBlockReady, nullptr);
    EXPECT_EQ(host.log, (std::vector<std::string>{"scales", "logger block", "tuning", "paint", "status", "blit"}));
    EXPECT_EQ(handover.drawnHalf.load(), 1);
}

TEST_F(BufferCycleTest, PerInputExtras) {
    struct Case {
        InputType inputType;
        std::vector<std::string> extras;  // what runs between the scales and the tuning
    };
    const std::vector<Case> cases = {
        {InputType::SoundSensor, {"soundcard block", "hum"}},
        {InputType::InducedEmfSensor, {"soundcard block", "emf"}},
        {InputType::Stethoscope, {"soundcard block", "hum"}},
        {InputType::LineInput, {"soundcard block"}},
        {InputType::GeneratorDirect, {"soundcard block"}},
        {InputType::UsbLogger, {"logger block"}},
        {InputType::VideoEye, {}},
    };
    // Mode 3 keeps the prepare and queue entries out of the log, so the expected lists hold the
    // processing steps alone.
    counters.boxControlMode = 3;
    for (const Case& c : cases) {
        host.log.clear();
        m_state.acquisition.inputType = c.inputType;
        // Set again for every case because the induced E.M.F. input clears the hum filter level to
        // 0, while the other inputs leave it at 2.
        m_state.files.humFilterLevel = 2;
        Capture(0);
        std::vector<std::string> expected = {"scales"};
        expected.insert(expected.end(), c.extras.begin(), c.extras.end());
        expected.insert(expected.end(), {"tuning", "paint", "status", "blit"});
        EXPECT_EQ(host.log, expected) << "input " << c.inputType;
        EXPECT_EQ(m_state.files.humFilterLevel, c.inputType == InputType::InducedEmfSensor ? 0 : 2)
            << "input " << c.inputType;
    }
}

// The caption tells which call failed and when: S07 and S08 are prepare and queue before
// processing, S09 and S10 the same two calls after it.
TEST_F(BufferCycleTest, DeviceFailureStopsTheCaptureBeforeTheBoxIsShown) {
    struct Case {
        int mode;
        bool prepareFails;
        const char* caption;
    };
    const Case cases[] = {
        {0, true, "System Error S07"},
        {0, false, "System Error S08"},
        {1, true, "System Error S09"},
        {1, false, "System Error S10"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case makes index 0 that case's own box. The host has to be
        // pointed at it again each time, as the recorder ends with the loop pass.
        testing_support::MessageBoxRecorder boxes;
        host.boxes = &boxes;
        host.log.clear();
        document.m_CaptureRunning = 1;
        counters.boxControlMode = c.mode;
        host.prepareError = c.prepareFails ? "Device busy" : "";
        host.queueError = c.prepareFails ? "" : "Device busy";
        Capture(0);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.caption;
        EXPECT_EQ(boxes.Boxes()[0].caption, c.caption);
        EXPECT_EQ(boxes.Boxes()[0].text, "Device busy");
        EXPECT_EQ(host.boxesShownAtStop, 0) << c.caption;
        // A failed prepare must skip the queue call, because the header is not ready for the
        // device.
        EXPECT_EQ(host.Count("queue 0"), c.prepareFails ? 0 : 1) << c.caption;
        // The cycle goes on to draw the buffer it holds.
        EXPECT_EQ(host.Count("blit"), 1) << c.caption;
    }
}

TEST_F(BufferCycleTest, DeviceErrorTextIsCutTo128Characters) {
    testing_support::MessageBoxRecorder boxes;
    host.prepareError = std::string(300, 'e');
    // The message of 300 characters is longer than the limit, so only its first 128 may reach the
    // box.
    Capture(0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.size(), 128u);
}

// A block of 100 is added as long as the fill is below 250. At 200 there is still room, so the
// fill goes to 300 and stays there: it can pass the screen size by less than one block.
TEST_F(BufferCycleTest, ScreenFillGrowsByOneBlockUntilTheScreenIsFull) {
    host.displaySampleCount = 250;
    std::vector<int> fill;
    for (int i = 0; i < 5; ++i) {
        Capture(i % 2);
        fill.push_back(m_state.acquisition.sampleCount);
    }
    EXPECT_EQ(fill, (std::vector<int>{100, 200, 300, 300, 300}));
}

// In manual mode the fill is the number of readings, 4, and not the block length of 100. The cycle
// switches the scope off itself after the buffer, so the second buffer arrives late and neither
// toggles the scope nor gets processed.
TEST_F(BufferCycleTest, ManualSamplingStopsAfterOneBufferAndFillsToTheReadings) {
    m_state.document.manualSampling = 1;
    m_state.document.manualPointCount = 4;
    Capture(0);
    EXPECT_EQ(host.Count("scope"), 1);
    EXPECT_EQ(document.m_CaptureRunning, 0);
    EXPECT_EQ(m_state.acquisition.sampleCount, 4);
    Capture(1);
    EXPECT_EQ(host.Count("scope"), 1);
    EXPECT_EQ(host.Count("soundcard block"), 1);
}

// The period is the divider plus 2, here 5 + 2 = 7, and the first buffer is painted as well. The
// blit is not thinned out, so the last painted picture is shown again in between.
TEST_F(BufferCycleTest, LowRefreshPaintsOneBufferInSevenAndBlitsEveryOne) {
    m_state.files.refreshHigh = 0;
    m_state.quickSettings.refreshLowDivider = 5;
    std::vector<int> painted;
    for (int i = 0; i < 15; ++i) {
        host.log.clear();
        // Cleared before each buffer, so that a 1 afterwards can only come from this buffer's
        // paint.
        m_state.painters.viewChanged = 0;
        Capture(i % 2);
        if (host.Count("paint") == 1) {
            painted.push_back(i);
            EXPECT_EQ(m_state.painters.viewChanged, 1);
        }
        EXPECT_EQ(host.Count("blit"), 1);
    }
    EXPECT_EQ(painted, (std::vector<int>{0, 7, 14}));
}

TEST_F(BufferCycleTest, LowRefreshCounterRunsOnAcrossRuns) {
    m_state.files.refreshHigh = 0;
    m_state.quickSettings.refreshLowDivider = 5;
    // These three are buffers 0 to 2 of the count, of which buffer 0 was painted. The next paint
    // is due at buffer 7, which is index 4 of the loop below.
    for (int i = 0; i < 3; ++i) Capture(0);
    // A new run sets the first-buffer flag but leaves the counter.
    counters.runFirstBuffer = 1;
    std::vector<int> painted;
    for (int i = 0; i < 7; ++i) {
        host.log.clear();
        Capture(0);
        if (host.Count("paint") == 1) painted.push_back(i);
    }
    EXPECT_EQ(painted, (std::vector<int>{4}));
    // The first buffer of a run clears the flag, yet the flag forced no extra paint in the loop
    // above.
    EXPECT_EQ(counters.runFirstBuffer, 0);
}

TEST_F(BufferCycleTest, LowRefreshCounterRunsOnIntoTheCycleOfANewDocument) {
    m_state.files.refreshHigh = 0;
    m_state.quickSettings.refreshLowDivider = 5;
    for (int i = 0; i < 3; ++i) Capture(0);
    // The view makes a new cycle for a new document over the counters it keeps.
    DocumentData next;
    next.m_CaptureRunning = 1;
    RecordingCycleHost nextHost{next};
    // Passing the same counters object is what carries the count over. Counters owned by the cycle
    // would start again and paint the new document's first buffer instead of its fifth.
    BufferCycle nextCycle{m_state, next, nextHost, handover, counters};
    std::vector<int> painted;
    for (int i = 0; i < 7; ++i) {
        nextHost.log.clear();
        nextCycle.HandleMessage(kMessageInputData, &next.m_WaveInBuffers[0]);
        if (nextHost.Count("paint") == 1) painted.push_back(i);
    }
    EXPECT_EQ(painted, (std::vector<int>{4}));
}

// The nested request comes while loggerSetupBusy is set and is dropped, not kept for later. The
// flag must be back at 0 once the outer call returns, or the set-up could not be opened a second
// time.
TEST_F(BufferCycleTest, SecondLoggerSetupRequestWhileTheFirstIsOpenIsIgnored) {
    host.onSetup = [&] { cycle.HandleMessage(kMessageLoggerSetup, nullptr); };
    cycle.HandleMessage(kMessageLoggerSetup, nullptr);
    EXPECT_EQ(host.Count("logger setup"), 1);
    EXPECT_EQ(m_state.bufferCycle.loggerSetupBusy, 0);
    // Without the hook the last request is a plain one, so the count rises by exactly one.
    host.onSetup = nullptr;
    cycle.HandleMessage(kMessageLoggerSetup, nullptr);
    EXPECT_EQ(host.Count("logger setup"), 2);
}

// A false result tells the caller that the message is still to be handled elsewhere; no host call
// may have been made.
TEST_F(BufferCycleTest, OtherMessagesAreNotHandled) {
    EXPECT_FALSE(cycle.HandleMessage(0x0003, nullptr));
    EXPECT_FALSE(cycle.HandleMessage(0x0005, nullptr));
    EXPECT_TRUE(host.log.empty());
}

class OutputBufferTest : public BufferCycleTest {
protected:
    // Plays the part of the device returning output buffer i once it has been played.
    void Played(int i) { cycle.HandleMessage(kMessageOutputDone, &document.m_WaveOutBuffers[static_cast<size_t>(i)]); }
};

// Playback takes priority: although the generator reports that it is running, the returned buffer
// is not refilled.
TEST_F(OutputBufferTest, EndOfAPlaybackClosesTheDeviceAndFreesItsMemory) {
    m_state.bufferCycle.soundPlaybackActive = 1;
    host.generatorRunning = true;
    Played(0);
    EXPECT_EQ(host.log, (std::vector<std::string>{"close output", "free playback"}));
    EXPECT_EQ(m_state.bufferCycle.soundPlaybackActive, 0);
}

TEST_F(OutputBufferTest, RunningGeneratorRefillsTheReturnedBufferAndSetsTheBurstPhase) {
    host.generatorRunning = true;
    m_state.acquisition.generatorWaveform[1] = 1;
    Played(1);
    EXPECT_EQ(counters.generatorBurstPhase, 0);
    Played(0);
    EXPECT_EQ(counters.generatorBurstPhase, 1);
    // An output header that is not in the document is treated as buffer 0, which gives the third
    // refill and leaves the burst phase at 1.
    WaveBuffer stranger;
    cycle.HandleMessage(kMessageOutputDone, &stranger);
    EXPECT_EQ(host.log, (std::vector<std::string>{"refill 1", "refill 0", "refill 0"}));
    EXPECT_EQ(counters.generatorBurstPhase, 1);
}

// The first returned buffer is filled with the fading signal and the request is cleared. The next
// return is the other buffer, and closing there would cut off the ramp. When buffer 1 comes back
// the ramp has been played, so the device closes, and later returns do nothing.
TEST_F(OutputBufferTest, FadeOutRampThenTheDeviceClosesOnTheSecondBufferAfterIt) {
    m_state.files.fadeOut = 1;
    m_state.bufferCycle.generatorFadeOutPending = 1;
    m_state.bufferCycle.generatorOutputOpen = 1;
    Played(1);
    EXPECT_EQ(host.log, (std::vector<std::string>{"refill faded 1"}));
    EXPECT_EQ(m_state.bufferCycle.generatorFadeOutPending, 0);
    Played(0);
    EXPECT_EQ(host.Count("close output"), 0);
    Played(1);
    EXPECT_EQ(host.Count("close output"), 1);
    EXPECT_EQ(m_state.bufferCycle.generatorOutputOpen, 0);
    Played(0);
    EXPECT_EQ(host.Count("close output"), 1);
}

// The request stays pending rather than being used up, and no buffer is refilled or closed.
TEST_F(OutputBufferTest, WithoutFadeAPendingFadeOutDoesNothing) {
    m_state.files.fadeOut = 0;
    m_state.bufferCycle.generatorFadeOutPending = 1;
    Played(0);
    Played(1);
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(m_state.bufferCycle.generatorFadeOutPending, 1);
}

TEST(StatusTextPositionTest, RightEdgeOfThePlotAtFourFifthsOfTheHeight) {
    // For x, 0.15 of 800 is 120; the fourth argument adds 10, and the remaining 594 lies just
    // inside the last argument of 600.
    const StatusTextPlace place = StatusTextPosition(800, 600, 0.15, 10, 600);
    EXPECT_EQ(place.x, 120 + 10 + 594);
    EXPECT_EQ(place.y, 486);
}

}  // namespace
