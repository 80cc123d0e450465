/*
 * Measures Delay against the steady clock, checking lower bounds only, so a busy machine that
 * waits longer does not fail.
 */
#include "base/delay.h"

#include <chrono>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace base {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down; the clock's starting point is arbitrary, so only comparisons
// between readings mean anything.
std::int64_t MillisecondReading() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

TEST(Delay, WaitsLongerThanRequested) {
  for (const std::int32_t milliseconds : {1, 50}) {
    SCOPED_TRACE(milliseconds);
    const Clock::time_point start = Clock::now();
    Delay(milliseconds);
    EXPECT_GT(Clock::now() - start, std::chrono::milliseconds(milliseconds));
  }
}

TEST(Delay, ZeroWaitsForTheNextMillisecond) {
  // Repeated because each call may start at a different point within a millisecond.
  for (int call = 0; call < 3; ++call) {
    const std::int64_t before = MillisecondReading();
    Delay(0);
    EXPECT_GT(MillisecondReading(), before);
  }
}

TEST(Delay, NegativeCountsReturnAtOnce) {
  // Taken as unsigned, either count would wait for weeks and the test would time out.
  Delay(-1);
  Delay(std::numeric_limits<std::int32_t>::min());
  SUCCEED();
}

}  // namespace
}  // namespace base
