/*
 * Builds the split coefficient arrays that the Sun series sums read, one per planet, from the
 * tables in the header. Each row becomes six consecutive entries, and a compile-time check covers
 * every coefficient of the four tables.
 */
#include "astro/sun_theory_tables.h"

#include <cstddef>

namespace astro::detail {

namespace {

template <std::size_t Size>
constexpr std::array<base::SplitConstant, 6 * Size> SplitTable(const std::array<SeriesTerm, Size>& table) {
  std::array<base::SplitConstant, 6 * Size> split{};
  for (std::size_t row = 0; row < Size; ++row) {
    const SeriesTerm& r = table[row];
    // This order must match AddTerm, which reads longitude at offset 0, radius at 2 and latitude
    // at 4. In VenusTerms row 1 starts at entry 6, so its radius cosine 42.04 lands in entry 8.
    const long double columns[6] = {r.lonCos, r.lonSin, r.radCos, r.radSin, r.latCos, r.latSin};
    for (std::size_t column = 0; column < 6; ++column) split[6 * row + column] = base::Split(columns[column]);
  }
  return split;
}

template <std::size_t Size>
constexpr bool AllSplitExactly(const std::array<SeriesTerm, Size>& table) {
  for (const SeriesTerm& r : table) {
    for (const long double c : {r.lonCos, r.lonSin, r.radCos, r.radSin, r.latCos, r.latSin}) {
      if (!base::SplitsExactly(c)) return false;
    }
  }
  return true;
}

// A coefficient that does not split exactly stops the build here.
static_assert(AllSplitExactly(VenusTerms) && AllSplitExactly(MarsTerms) && AllSplitExactly(JupiterTerms) &&
              AllSplitExactly(SaturnTerms));

}  // namespace

const std::array<base::SplitConstant, 6 * VenusTerms.size()> VenusSplit = SplitTable(VenusTerms);
const std::array<base::SplitConstant, 6 * MarsTerms.size()> MarsSplit = SplitTable(MarsTerms);
const std::array<base::SplitConstant, 6 * JupiterTerms.size()> JupiterSplit = SplitTable(JupiterTerms);
const std::array<base::SplitConstant, 6 * SaturnTerms.size()> SaturnSplit = SplitTable(SaturnTerms);

}  // namespace astro::detail
