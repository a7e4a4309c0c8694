// The view's soundcard devices: the wave input and output with their headers, and the generator's settings.
#include "shell/view/view_sound_io.h"

#include "acquisition/sound_playback.h"
#include "platform/ui_thread.h"
#include "state/document_data.h"

namespace {

// Runs the wave input and output over sample buffers that belong to the document, and brings
// finished buffers back to the user-interface thread. Starting a device pairs each of its two
// headers with the document buffer of the same index, and that index later names the buffer to the
// handlers. Device callbacks do no work on the samples: they post a task, which calls the handler
// if the shared alive flag still holds. The generator and the playback of a captured channel share
// one output device, and the playback block is released once that output is closed.
std::array<platform::WaveSlot, 2> SlotsOver(std::array<platform::WaveHeader, 2>& headers,
                                            std::array<WaveBuffer, 2>& buffers) {
    std::array<platform::WaveSlot, 2> slots{};
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = {&headers[i], std::span<uint8_t>(buffers[i].data)};
    return slots;
}

std::string ResultText(const platform::WaveResult& result) { return result.Ok() ? std::string() : result.text; }

}  // namespace

ViewSoundIo::ViewSoundIo(BufferHandler onFilled, BufferHandler onPlayed)
    : m_OnFilled(std::move(onFilled)), m_OnPlayed(std::move(onPlayed)),
      m_Alive(std::make_shared<std::atomic<bool>>(true)) {}

ViewSoundIo::~ViewSoundIo() {
    // The flag drops before the devices close, so a task that was posted earlier and runs later
    // finds it false and skips its handler.
    m_Alive->store(false, std::memory_order_release);
    // Closing marks queued buffers done without calling back, so nothing reaches the view after this.
    m_Input.Close();
    m_Output.Close();
}

platform::WaveCallback ViewSoundIo::Forward(const std::array<platform::WaveHeader, 2>& headers, BufferHandler handler) {
    // The callback holds a weak reference, so a task that outlives this object finds the token
    // gone instead of keeping it alive.
    std::weak_ptr<std::atomic<bool>> alive = m_Alive;
    return [alive, first = &headers[0], second = &headers[1], handler](platform::WaveHeader& header) {
        // The buffer number comes from the header's address: the first header gives 0, the second
        // 1, and a foreign header is dropped.
        const int buffer = &header == first ? 0 : &header == second ? 1 : -1;
        if (buffer < 0) return;
        // The byte count is read on the device thread and travels with the task, so the handler
        // does not have to read a header that may be in use again.
        const uint32_t bytes = header.bytesRecorded.load(std::memory_order_acquire);
        platform::UiThread* ui = platform::CurrentUiThread();
        if (!ui) return;
        // The device thread never touches the document: the view handles the buffer as a posted message.
        ui->Post([alive, handler, buffer, bytes] {
            const auto token = alive.lock();
            if (token && token->load(std::memory_order_acquire)) handler(buffer, bytes);
        });
    };
}

bool ViewSoundIo::StartCapture(DocumentData& doc, const platform::WaveFormat& format) {
    const auto slots = SlotsOver(m_InputHeaders, doc.m_WaveInBuffers);
    return ::StartSoundCapture(m_Input, m_Device, format, slots, Forward(m_InputHeaders, m_OnFilled));
}

void ViewSoundIo::ResetCapture() {
    if (m_Input.IsOpen()) m_Input.Reset();
}

void ViewSoundIo::StopCapture() {
    if (!m_Input.IsOpen()) return;
    m_Input.Stop();
    m_Input.Reset();
    m_Input.Close();
}

std::string ViewSoundIo::PrepareCaptureBuffer(int buffer) {
    if (buffer < 0 || buffer > 1) return {};
    platform::WaveHeader& header = m_InputHeaders[static_cast<size_t>(buffer)];
    // A header that is already prepared counts as success, so the cycle can call this before each
    // re-queue. An index outside 0 and 1 gives the same empty text.
    if (header.flags.load() & platform::WHDR_PREPARED) return {};
    return ResultText(m_Input.PrepareHeader(header));
}

std::string ViewSoundIo::QueueCaptureBuffer(int buffer) {
    if (buffer < 0 || buffer > 1) return {};
    return ResultText(m_Input.AddBuffer(m_InputHeaders[static_cast<size_t>(buffer)]));
}

bool ViewSoundIo::StartGenerator(DocumentData& doc, int rate, const platform::WaveFormat& format) {
    // The rate and the slots are kept as members because RefillGenerator needs both for later
    // blocks, long after this call has returned.
    m_GeneratorRate = rate;
    m_OutputSlots = SlotsOver(m_OutputHeaders, doc.m_WaveOutBuffers);
    return ::StartGenerator(m_Generator, rate, m_Output, m_Device, format, m_OutputSlots,
                            Forward(m_OutputHeaders, m_OnPlayed));
}

bool ViewSoundIo::RefillGenerator(int buffer, bool faded) {
    if (buffer < 0 || buffer > 1 || !m_Output.IsOpen()) return false;
    const platform::WaveSlot& slot = m_OutputSlots[static_cast<size_t>(buffer)];
    return faded ? ::RefillGeneratorBufferFaded(m_Generator, m_GeneratorRate, m_Output, slot)
                 : ::RefillGeneratorBuffer(m_Generator, m_GeneratorRate, m_Output, slot);
}

bool ViewSoundIo::PlayChannel(const PlaybackRequest& request) {
    std::weak_ptr<std::atomic<bool>> alive = m_Alive;
    BufferHandler handler = m_OnPlayed;
    auto callback = [alive, handler](platform::WaveHeader&) {
        platform::UiThread* ui = platform::CurrentUiThread();
        if (!ui) return;
        ui->Post([alive, handler] {
            const auto token = alive.lock();
            // There is a single playback block, so the header is not examined: the handler gets
            // buffer number 2 and a byte count of 0.
            if (token && token->load(std::memory_order_acquire)) handler(kPlaybackBuffer, 0);
        });
    };
    return ::PlayCapturedChannel(m_Output, m_Device, callback, request, m_Playback);
}

void ViewSoundIo::FreePlayback() {
    // The block goes only with a closed device: a queued header still points at it.
    if (m_Output.IsOpen()) {
        m_Output.Reset();
        m_Output.Close();
    }
    m_Playback.data.clear();
    // Clearing alone would keep the capacity; this asks for the memory back. PlaybackHeld reports
    // false from here on because the data is empty.
    m_Playback.data.shrink_to_fit();
}

void ViewSoundIo::ResetAndCloseOutput() {
    if (!m_Output.IsOpen()) return;
    m_Output.Reset();
    m_Output.Close();
}
