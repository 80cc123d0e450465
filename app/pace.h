#pragma once

#include <chrono>
#include <limits>
#include <optional>
#include <string_view>

namespace app {

// The pace of the live walk: walked hours of clock time per second of animation.
// Each step waits its share of the pace, StepHours / pace seconds, but at least one
// tick of the drawing window; a pace at which the share is one tick or less is the
// fastest, one step per tick.
inline constexpr long double SlowestPace = 0.125L;  // h/s
inline constexpr long double DefaultPace = 1.0L;    // h/s: the default walk of 8 h takes 8 s
// Stands for the fastest pace whatever the step: its share is 0.
inline constexpr long double FastestPace = std::numeric_limits<long double>::infinity();

// The wait of a step of stepHours at pace: max(its share of the pace, tick).
std::chrono::nanoseconds StepWait(long double stepHours, long double pace, std::chrono::nanoseconds tick);

// Whether a step of stepHours at pace waits only the tick: one step per tick.
bool IsFastest(long double stepHours, long double pace, std::chrono::nanoseconds tick);

// "+": twice the pace; FastestPace once that is the fastest for a step of stepHours.
long double Faster(long double pace, long double stepHours, std::chrono::nanoseconds tick);

// "-": half the pace actually walked (from FastestPace: half of one step per tick for
// a step of stepHours), never below SlowestPace.
long double Slower(long double pace, long double stepHours, std::chrono::nanoseconds tick);

// A pace as typed after --tempo: "max" (FastestPace) or a number from SlowestPace up,
// with a decimal point or comma. Nothing for any other text.
std::optional<long double> ParsePace(std::string_view text);

}  // namespace app
