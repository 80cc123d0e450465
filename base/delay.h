#pragma once

#include <cstdint>

namespace base {

// Busy-waits, without sleeping and without handling window messages, until the
// monotonic millisecond clock reads more than milliseconds (ms) past its reading at
// the call: more than milliseconds ms of real time pass, and less than one
// millisecond more unless the scheduler takes the thread away. A negative count
// returns at once; 0 returns as soon as the millisecond reading has changed, which
// paces a caller that waits once per timer tick. The clock is steady: it counts on
// across midnight and is not moved by changes of the wall clock, so no wait is cut
// short or stretched. Blocks the calling thread, the window's message-loop thread:
// keys pressed meanwhile stay queued until the caller returns to the loop.
void Delay(std::int32_t milliseconds);

}  // namespace base
