#pragma once

#include <array>

namespace astro::detail {

// One periodic term of a planet's perturbation table. Its argument is
// i·M3 + j·Mp (M3 the Earth's mean anomaly, Mp the planet's); k > 0 marks the same
// argument multiplied by t^k, and such a row follows the row of power k − 1.
// Longitude and latitude coefficients are in arcseconds, radius ones in 1e-6 AU.
struct SeriesTerm {
  int i;
  int j;
  int k;
  long double lonCos, lonSin;
  long double radCos, radSin;
  long double latCos, latSin;
};

extern const std::array<SeriesTerm, 23> VenusTerms;
extern const std::array<SeriesTerm, 13> MarsTerms;
extern const std::array<SeriesTerm, 12> JupiterTerms;
extern const std::array<SeriesTerm, 4> SaturnTerms;

}  // namespace astro::detail
