#include <atomic>

#include "cli/console.h"

namespace Cli {
namespace {
// Set from a signal handler or the console control thread; lock-free, so safe in both.
std::atomic<bool> g_cancelRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

bool CancelRequested() { return g_cancelRequested.load(); }

void RequestCancel() { g_cancelRequested.store(true); }

}  // namespace Cli
