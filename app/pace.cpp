#include "app/pace.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/number_text.h"

namespace app {

namespace {

constexpr long double NanosecondsPerSecond = 1e9L;

// The step's share of the pace, StepHours / pace seconds, to the nearest nanosecond
// (0 at FastestPace): a share of exactly one tick then is one, whatever the rounding
// of the division. A step is at most a day (the parameter check) and the pace at
// least SlowestPace, so the share is at most 192 s.
std::chrono::nanoseconds Share(long double stepHours, long double pace) {
  using Count = std::chrono::nanoseconds::rep;
  return std::chrono::nanoseconds(static_cast<Count>(std::llround(stepHours / pace * NanosecondsPerSecond)));
}

// The pace at which a step of stepHours takes exactly one tick.
long double OneStepPerTick(long double stepHours, std::chrono::nanoseconds tick) {
  return stepHours * NanosecondsPerSecond / static_cast<long double>(tick.count());
}

}  // namespace

std::chrono::nanoseconds StepWait(long double stepHours, long double pace, std::chrono::nanoseconds tick) {
  return std::max(Share(stepHours, pace), tick);
}

bool IsFastest(long double stepHours, long double pace, std::chrono::nanoseconds tick) {
  return Share(stepHours, pace) <= tick;
}

long double Faster(long double pace, long double stepHours, std::chrono::nanoseconds tick) {
  const long double doubled = 2.0L * pace;
  if (IsFastest(stepHours, doubled, tick)) return FastestPace;
  return doubled;
}

long double Slower(long double pace, long double stepHours, std::chrono::nanoseconds tick) {
  const long double walked = std::min(pace, OneStepPerTick(stepHours, tick));
  return std::max(walked / 2.0L, SlowestPace);
}

std::optional<long double> ParsePace(std::string_view text) {
  if (text == "max") return FastestPace;
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  const base::RealParse parsed = base::ParseReal(number);
  if (parsed.errorPosition != 0 || !(parsed.value >= SlowestPace)) return std::nullopt;
  return parsed.value;
}

}  // namespace app
