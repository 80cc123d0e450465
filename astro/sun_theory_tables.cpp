#include "astro/sun_theory_tables.h"

namespace astro::detail {
const std::array<SplitCoefficient, 6 * 23> VenusSplit = Split(VenusTerms);
const std::array<SplitCoefficient, 6 * 13> MarsSplit = Split(MarsTerms);
const std::array<SplitCoefficient, 6 * 12> JupiterSplit = Split(JupiterTerms);
const std::array<SplitCoefficient, 6 * 4> SaturnSplit = Split(SaturnTerms);
}  // namespace astro::detail
