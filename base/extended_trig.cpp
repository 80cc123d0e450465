/*
 * Defines the split Taylor coefficients and split 2/pi that the inline sine and cosine read.
 */
#include "base/extended_trig.h"

namespace base::detail {

namespace {

constexpr std::array<SplitConstant, 9> SplitAll(const std::array<long double, 9>& values) {
  std::array<SplitConstant, 9> split{};
  for (std::size_t k = 0; k < values.size(); ++k) split[k] = Split(values[k]);
  return split;
}

constexpr bool AllSplitExactly(const std::array<long double, 9>& values) {
  for (const long double v : values) {
    if (!SplitsExactly(v)) return false;
  }
  return true;
}

// Stops the build if a coefficient would change when split.
static_assert(AllSplitExactly(SineTaylorCoefficients) && AllSplitExactly(CosineTaylorCoefficients));
static_assert(SplitsExactly(TwoOverPi));

}  // namespace

// Index order must stay that of the source array: TaylorTail multiplies entry k by z^k.
const std::array<SplitConstant, 9> SineTaylor = SplitAll(SineTaylorCoefficients);
const std::array<SplitConstant, 9> CosineTaylor = SplitAll(CosineTaylorCoefficients);
const SplitConstant TwoOverPiSplit = Split(TwoOverPi);

}  // namespace base::detail
