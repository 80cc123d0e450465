#pragma once

#include <array>

#include "base/split_constant.h"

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

// Columns: i, j, k; longitude cos, sin ("); radius cos, sin (1e-6 AU); latitude cos, sin (").

inline constexpr std::array<SeriesTerm, 23> VenusTerms = {{
    {1, 0, 0, -0.22L, 6892.76L, -16707.37L, -0.54L, 0.0L, 0.0L},
    {1, 0, 1, -0.06L, -17.35L, 42.04L, -0.15L, 0.0L, 0.0L},
    {1, 0, 2, -0.01L, -0.05L, 0.13L, -0.02L, 0.0L, 0.0L},
    {2, 0, 0, 0.0L, 71.98L, -139.57L, 0.0L, 0.0L, 0.0L},
    {2, 0, 1, 0.0L, -0.36L, 0.7L, 0.0L, 0.0L, 0.0L},
    {3, 0, 0, 0.0L, 1.04L, -1.75L, 0.0L, 0.0L, 0.0L},
    {0, -1, 0, 0.03L, -0.07L, -0.16L, -0.07L, 0.02L, -0.02L},
    {1, -1, 0, 2.35L, -4.23L, -4.75L, -2.64L, 0.0L, 0.0L},
    {1, -2, 0, -0.1L, 0.06L, 0.12L, 0.2L, 0.02L, 0.0L},
    {2, -1, 0, -0.06L, -0.03L, 0.2L, -0.01L, 0.01L, -0.09L},
    {2, -2, 0, -4.7L, 2.9L, 8.28L, 13.42L, 0.01L, -0.01L},
    {3, -2, 0, 1.8L, -1.74L, -1.44L, -1.57L, 0.04L, -0.06L},
    {3, -3, 0, -0.67L, 0.03L, 0.11L, 2.43L, 0.01L, 0.0L},
    {4, -2, 0, 0.03L, -0.03L, 0.1L, 0.09L, 0.01L, -0.01L},
    {4, -3, 0, 1.51L, -0.4L, -0.88L, -3.36L, 0.18L, -0.1L},
    {4, -4, 0, -0.19L, -0.09L, -0.38L, 0.77L, 0.0L, 0.0L},
    {5, -3, 0, 0.76L, -0.68L, 0.3L, 0.37L, 0.01L, 0.0L},
    {5, -4, 0, -0.14L, -0.04L, -0.11L, 0.43L, -0.03L, 0.0L},
    {5, -5, 0, -0.05L, -0.07L, -0.31L, 0.21L, 0.0L, 0.0L},
    {6, -4, 0, 0.15L, -0.04L, -0.06L, -0.21L, 0.01L, 0.0L},
    {6, -5, 0, -0.03L, -0.03L, -0.09L, 0.09L, -0.01L, 0.0L},
    {6, -6, 0, 0.0L, -0.04L, -0.18L, 0.02L, 0.0L, 0.0L},
    {7, -5, 0, -0.12L, -0.03L, -0.08L, 0.31L, -0.02L, -0.01L},
}};

inline constexpr std::array<SeriesTerm, 13> MarsTerms = {{
    {1, -1, 0, -0.22L, 0.17L, -0.21L, -0.27L, 0.0L, 0.0L},
    {1, -2, 0, -1.66L, 0.62L, 0.16L, 0.28L, 0.0L, 0.0L},
    {2, -2, 0, 1.96L, 0.57L, -1.32L, 4.55L, 0.0L, 0.01L},
    {2, -3, 0, 0.4L, 0.15L, -0.17L, 0.46L, 0.0L, 0.0L},
    {2, -4, 0, 0.53L, 0.26L, 0.09L, -0.22L, 0.0L, 0.0L},
    {3, -3, 0, 0.05L, 0.12L, -0.35L, 0.15L, 0.0L, 0.0L},
    {3, -4, 0, -0.13L, -0.48L, 1.06L, -0.29L, 0.01L, 0.0L},
    {3, -5, 0, -0.04L, -0.2L, 0.2L, -0.04L, 0.0L, 0.0L},
    {4, -4, 0, 0.0L, -0.03L, 0.1L, 0.04L, 0.0L, 0.0L},
    {4, -5, 0, 0.05L, -0.07L, 0.2L, 0.14L, 0.0L, 0.0L},
    {4, -6, 0, -0.1L, 0.11L, -0.23L, -0.22L, 0.0L, 0.0L},
    {5, -7, 0, -0.05L, 0.0L, 0.01L, -0.14L, 0.0L, 0.0L},
    {5, -8, 0, 0.05L, 0.01L, -0.02L, 0.1L, 0.0L, 0.0L},
}};

inline constexpr std::array<SeriesTerm, 12> JupiterTerms = {{
    {-1, -1, 0, 0.01L, 0.07L, 0.18L, -0.02L, 0.0L, -0.02L},
    {0, -1, 0, -0.31L, 2.58L, 0.52L, 0.34L, 0.02L, 0.0L},
    {1, -1, 0, -7.21L, -0.06L, 0.13L, -16.27L, 0.0L, -0.02L},
    {1, -2, 0, -0.54L, -1.52L, 3.09L, -1.12L, 0.01L, -0.17L},
    {1, -3, 0, -0.03L, -0.21L, 0.38L, -0.06L, 0.0L, -0.02L},
    {2, -1, 0, -0.16L, 0.05L, -0.18L, -0.31L, 0.01L, 0.0L},
    {2, -2, 0, 0.14L, -2.73L, 9.23L, 0.48L, 0.0L, 0.0L},
    {2, -3, 0, 0.07L, -0.55L, 1.83L, 0.25L, 0.01L, 0.0L},
    {2, -4, 0, 0.02L, -0.08L, 0.25L, 0.06L, 0.0L, 0.0L},
    {3, -2, 0, 0.01L, -0.07L, 0.16L, 0.04L, 0.0L, 0.0L},
    {3, -3, 0, -0.16L, -0.03L, 0.08L, -0.64L, 0.0L, 0.0L},
    {3, -4, 0, -0.04L, -0.01L, 0.03L, -0.17L, 0.0L, 0.0L},
}};

inline constexpr std::array<SeriesTerm, 4> SaturnTerms = {{
    {0, -1, 0, 0.0L, 0.32L, 0.01L, 0.0L, 0.0L, 0.0L},
    {1, -1, 0, -0.08L, -0.41L, 0.97L, -0.18L, 0.0L, -0.01L},
    {1, -2, 0, 0.04L, 0.1L, -0.23L, 0.1L, 0.0L, 0.0L},
    {2, -2, 0, 0.04L, 0.1L, -0.35L, 0.13L, 0.0L, 0.0L},
}};

}  // namespace astro::detail

namespace astro::detail {

// The coefficients of each table, row by row in the column order above, split exactly
// into a double and a float (split_constant.h); sun_theory_tables.cpp.
extern const std::array<base::SplitConstant, 6 * VenusTerms.size()> VenusSplit;
extern const std::array<base::SplitConstant, 6 * MarsTerms.size()> MarsSplit;
extern const std::array<base::SplitConstant, 6 * JupiterTerms.size()> JupiterSplit;
extern const std::array<base::SplitConstant, 6 * SaturnTerms.size()> SaturnSplit;

}  // namespace astro::detail
