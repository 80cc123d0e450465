#include "astro/sun_theory.h"

#include <array>
#include <cstddef>
#include <utility>

#include "astro/extended_trig.h"
#include "astro/maths.h"
#include "astro/sun_theory_tables.h"
#include "astro/truncation.h"

namespace astro {

namespace {

using base::Joined;
using base::SplitConstant;
using detail::SeriesTerm;
using detail::SignedFraction;

// 2pi cut to ten significant digits: the theory's constant for turning revolutions
// into radians for every internal angle. The full-precision value is used only for
// the final longitude.
constexpr long double SeriesTwoPi = 6.283185307L;
constexpr long double ArcsecondsPerRevolution = 1296000.0L;
constexpr long double ArcsecondsPerDegree = 3600.0L;

// Mean argument in radians from c0 (revolutions) and c1 (revolutions per century).
long double MeanArgument(long double c0, long double c1, long double t) {
  return SeriesTwoPi * SignedFraction(c0 + c1 * t);
}

// Left without initial values: the multiples' tables fill only the entries their rows
// read, and setting all of them first cost a block copy per planet.
struct CosSin {
  long double c;
  long double s;
};

constexpr CosSin ZeroAngle = {1.0L, 0.0L};

// Cosine and sine of the sum of two angles given by their cosines and sines.
CosSin AddAngles(CosSin a, CosSin b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }

CosSin CosSinOf(long double angle) {
  const SineCosine sc = SinCos(angle);
  return {sc.cosine, sc.sine};
}

// cos and sin of k·M for k = -1 … 7, indexed k + 1.
using EarthMultiples = std::array<CosSin, 9>;
// cos and sin of k·Mp for k = -8 … 0, indexed k + 8.
using PlanetMultiples = std::array<CosSin, 9>;

struct Accumulators {
  long double lon = 0.0L;   // arcseconds
  long double rad = 0.0L;   // 1e-6 AU
  long double lat = 0.0L;   // arcseconds
  CosSin term = ZeroAngle;  // argument of the row added last; rows with k > 0 reuse it
};

EarthMultiples MultiplesOfEarthAnomaly(CosSin one) {
  EarthMultiples earth;
  earth[0] = {one.c, -one.s};
  earth[1] = ZeroAngle;
  earth[2] = one;
  for (int k = 1; k <= 6; ++k) earth[k + 2] = AddAngles(earth[k + 1], one);
  return earth;
}

// The multiples 0 … -depth of the planet's anomaly, given by its cosine and sine; the
// entries beyond depth are left unset, no row reads them.
PlanetMultiples MultiplesOfPlanetAnomaly(CosSin one, int depth) {
  PlanetMultiples planet;
  planet[8] = ZeroAngle;
  planet[7] = {one.c, -one.s};
  for (int k = -1; k >= -(depth - 1); --k) planet[k - 1 + 8] = AddAngles(planet[k + 8], planet[7]);
  return planet;
}

// coefficient·value summed for the row's nonzero coefficients only: a zero one gives
// ±0, and adding ±0 changes no sum, so the roundings are those of the full row. The
// zeros are known at compile time from the table; the values are read split.
template <bool HasCos, bool HasSin>
[[gnu::always_inline]] inline void AddPair(long double& sum, const SplitConstant* split, CosSin term) {
  if constexpr (HasCos && HasSin) {
    sum += Joined(split[0]) * term.c + Joined(split[1]) * term.s;
  } else if constexpr (HasCos) {
    sum += Joined(split[0]) * term.c;
  } else if constexpr (HasSin) {
    sum += Joined(split[1]) * term.s;
  }
}

// One row, unrolled with its indices as constants, so that the sums stay in the FPU's
// registers.
template <const auto& Table, const auto& Splits, std::size_t Row>
[[gnu::always_inline]] inline void AddTerm(Accumulators& sum, const EarthMultiples& earth,
                                           const PlanetMultiples& planet, long double t) {
  constexpr SeriesTerm row = Table[Row];
  if constexpr (row.k == 0) {
    sum.term = AddAngles(earth[row.i + 1], planet[row.j + 8]);
  } else {
    sum.term.c = sum.term.c * t;
    sum.term.s = sum.term.s * t;
  }
  const SplitConstant* split = &Splits[6 * Row];
  AddPair<row.lonCos != 0.0L, row.lonSin != 0.0L>(sum.lon, split, sum.term);
  AddPair<row.radCos != 0.0L, row.radSin != 0.0L>(sum.rad, split + 2, sum.term);
  AddPair<row.latCos != 0.0L, row.latSin != 0.0L>(sum.lat, split + 4, sum.term);
  // Ends the row for the compiler: without it, it hoists the arguments of many rows
  // ahead and, with the FPU's eight registers, parks them in memory, two 80-bit stores
  // and loads each, which took a third of the rows' time.
  asm volatile("" ::: "memory");
}

// The sums are a local copy here: held through a reference, they would be stored
// after every row, since the compiler cannot tell them apart from the multiples.
template <const auto& Table, const auto& Splits, std::size_t... Row>
Accumulators AddRows(Accumulators sum, const EarthMultiples& earth, const PlanetMultiples& planet, long double t,
                     std::index_sequence<Row...> /*rows*/) {
  (AddTerm<Table, Splits, Row>(sum, earth, planet, t), ...);
  return sum;
}

template <const auto& Table, const auto& Splits>
void AddPlanet(Accumulators& sum, const EarthMultiples& earth, const PlanetMultiples& planet, long double t) {
  sum = AddRows<Table, Splits>(sum, earth, planet, t, std::make_index_sequence<Table.size()>());
}

// The cosines and sines of all the series' angles, evaluated together before any sum,
// so that their independent chains of dependent operations can overlap in the
// processor rather than each waiting behind the rows of the planet before it.
struct Angles {
  // Mean anomalies of the Earth and the planets.
  CosSin earth, venus, mars, jupiter, saturn;
  // The Moon's mean elongation d, and d ∓ its mean anomaly, d ∓ the Earth's.
  CosSin elongation, minusAnomaly, plusAnomaly, minusSun, plusSun;
  long double latitudeArgumentSine;       // sine of the Moon's argument of latitude
  std::array<long double, 4> longPeriod;  // sines of the long-period arguments
};

// Angles from the Moon's mean elongation d, mean anomaly a and argument of latitude f
// and from the mean anomalies of the Earth (m3) and the planets; the long-period
// arguments are not reduced.
Angles EvaluateAngles(long double m2, long double m3, long double m4, long double m5, long double m6, long double d,
                      long double a, long double f, long double t) {
  const auto w = [t](long double c0, long double c1) { return SeriesTwoPi * (c0 + c1 * t); };
  return {CosSinOf(m3),
          CosSinOf(m2),
          CosSinOf(m4),
          CosSinOf(m5),
          CosSinOf(m6),
          CosSinOf(d),
          CosSinOf(d - a),
          CosSinOf(d + a),
          CosSinOf(d - m3),
          CosSinOf(d + m3),
          Sin(f),
          {Sin(w(0.6983L, 0.0561L)), Sin(w(0.5764L, 0.4174L)), Sin(w(0.4189L, 0.3306L)), Sin(w(0.3581L, 2.4814L))}};
}

// Perturbations by the Moon.
void AddMoon(Accumulators& sum, const Angles& angles) {
  sum.lon += 6.45L * angles.elongation.s - 0.42L * angles.minusAnomaly.s + 0.18L * angles.plusAnomaly.s +
             0.17L * angles.minusSun.s - 0.06L * angles.plusSun.s;
  sum.rad += 30.76L * angles.elongation.c - 3.06L * angles.minusAnomaly.c + 0.85L * angles.plusAnomaly.c -
             0.58L * angles.plusSun.c + 0.57L * angles.minusSun.c;
  sum.lat += 0.576L * angles.latitudeArgumentSine;
}

// Long-period terms of the longitude.
void AddLongPeriod(Accumulators& sum, const Angles& angles) {
  sum.lon += 6.40L * angles.longPeriod[0] + 1.87L * angles.longPeriod[1] + 0.27L * angles.longPeriod[2] +
             0.20L * angles.longPeriod[3];
}

}  // namespace

EclipticSun SunPosition(long double t) {
  const long double m2 = MeanArgument(0.1387306L, 162.5485917L, t);
  const long double m3 = MeanArgument(0.9931266L, 99.9973604L, t);
  const long double m4 = MeanArgument(0.054325L, 53.1666028L, t);
  const long double m5 = MeanArgument(0.055175L, 8.4293972L, t);
  const long double m6 = MeanArgument(0.88165L, 3.3938722L, t);
  const long double d = MeanArgument(0.8274L, 1236.8531L, t);
  const long double a = MeanArgument(0.3749L, 1325.5524L, t);
  const long double f = MeanArgument(0.2591L, 1342.2278L, t);

  const Angles angles = EvaluateAngles(m2, m3, m4, m5, m6, d, a, f, t);
  const EarthMultiples earth = MultiplesOfEarthAnomaly(angles.earth);
  const PlanetMultiples venus = MultiplesOfPlanetAnomaly(angles.venus, 6);
  const PlanetMultiples mars = MultiplesOfPlanetAnomaly(angles.mars, 8);
  const PlanetMultiples jupiter = MultiplesOfPlanetAnomaly(angles.jupiter, 4);
  const PlanetMultiples saturn = MultiplesOfPlanetAnomaly(angles.saturn, 2);

  Accumulators sum;
  AddPlanet<detail::VenusTerms, detail::VenusSplit>(sum, earth, venus, t);
  AddPlanet<detail::MarsTerms, detail::MarsSplit>(sum, earth, mars, t);
  AddPlanet<detail::JupiterTerms, detail::JupiterSplit>(sum, earth, jupiter, t);
  AddPlanet<detail::SaturnTerms, detail::SaturnSplit>(sum, earth, saturn, t);
  AddMoon(sum, angles);
  AddLongPeriod(sum, angles);

  EclipticSun sun;
  sun.longitude = TwoPi * SignedFraction(0.7859453L + m3 / SeriesTwoPi +
                                         ((6191.2L + 1.1L * t) * t + sum.lon) / ArcsecondsPerRevolution);
  sun.distance = 1.0001398L - 0.0000007L * t + sum.rad * 0.000001L;
  sun.latitude = (sum.lat / ArcsecondsPerDegree) * DegreeFactor;
  return sun;
}

}  // namespace astro
