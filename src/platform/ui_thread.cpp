// Handing work from a worker thread to the user-interface thread.
#include "platform/ui_thread.h"

namespace platform {
namespace {
std::atomic<UiThread*> g_uiThread{nullptr};
}  // namespace

UiThread* CurrentUiThread() { return g_uiThread.load(std::memory_order_acquire); }
void SetCurrentUiThread(UiThread* ui) { g_uiThread.store(ui, std::memory_order_release); }

}  // namespace platform
