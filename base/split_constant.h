#pragma once

namespace base {

// An extended constant held as the unevaluated sum of a double and a float. Its 64-bit
// significand is the double's 53 bits and at most 11 more, which the float holds
// exactly, so Joined gives back the very same extended value, with two operations that
// the FPU runs in about one cycle where one 80-bit load takes two to three. Tables of
// these are defined out of line: constants the compiler can see it would fold back
// into one 80-bit load.
struct SplitConstant {
  double high;
  float low;
};

constexpr SplitConstant Split(long double value) {
  const auto high = static_cast<double>(value);
  return {high, static_cast<float>(value - static_cast<long double>(high))};
}

constexpr bool SplitsExactly(long double value) {
  const SplitConstant split = Split(value);
  return static_cast<long double>(split.high) + static_cast<long double>(split.low) == value;
}

[[gnu::always_inline]] inline long double Joined(const SplitConstant& split) {
  return static_cast<long double>(split.high) + static_cast<long double>(split.low);
}

}  // namespace base
