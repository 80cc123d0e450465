/*
 * Polls the steady clock in whole milliseconds and spins until the difference from the first
 * reading exceeds the count.
 */
#include "base/delay.h"

#include <chrono>

namespace base {
namespace {

using Clock = std::chrono::steady_clock;
static_assert(Clock::is_steady, "the delay must not follow changes of the wall clock");

std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

void Delay(std::int32_t milliseconds) {
  if (milliseconds < 0) return;
  const std::int64_t start = NowMilliseconds();
  // Readings are truncated: a difference of 5 can mean barely over 4 ms, so only 6 proves that
  // more than 5 have passed.
  while (NowMilliseconds() - start <= milliseconds) {
  }
}

}  // namespace base
