#include "astro/sun_theory.h"

#include <array>
#include <span>

#include "astro/extended_trig.h"
#include "astro/maths.h"
#include "astro/sun_theory_tables.h"
#include "astro/truncation.h"

namespace astro {

namespace {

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

struct CosSin {
  long double c = 1.0L;
  long double s = 0.0L;
};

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
  long double lon = 0.0L;  // arcseconds
  long double rad = 0.0L;  // 1e-6 AU
  long double lat = 0.0L;  // arcseconds
  CosSin term;             // argument of the row added last; rows with k > 0 reuse it
};

EarthMultiples MultiplesOfEarthAnomaly(long double m3) {
  EarthMultiples earth;
  const CosSin one = CosSinOf(m3);
  earth[0] = {one.c, -one.s};
  earth[1] = {};
  earth[2] = one;
  for (int k = 1; k <= 6; ++k) earth[k + 2] = AddAngles(earth[k + 1], one);
  return earth;
}

// Fills the multiples -1 … -depth of the planet's anomaly; index 0 keeps (1, 0).
void FillPlanetMultiples(PlanetMultiples& planet, long double anomaly, int depth) {
  const CosSin one = CosSinOf(anomaly);
  planet[7] = {one.c, -one.s};
  for (int k = -1; k >= -(depth - 1); --k) planet[k - 1 + 8] = AddAngles(planet[k + 8], planet[7]);
}

// Always inlined into the row loop, so that the sums stay in the FPU's registers:
// handed through memory after every row, the 80-bit stores and reloads took a quarter
// of the series' time.
[[gnu::always_inline]] inline void AddTerm(Accumulators& sum, const SeriesTerm& row, const EarthMultiples& earth,
                                           const PlanetMultiples& planet, long double t) {
  if (row.k == 0) {
    sum.term = AddAngles(earth[row.i + 1], planet[row.j + 8]);
  } else {
    sum.term.c = sum.term.c * t;
    sum.term.s = sum.term.s * t;
  }
  sum.lon += row.lonCos * sum.term.c + row.lonSin * sum.term.s;
  sum.rad += row.radCos * sum.term.c + row.radSin * sum.term.s;
  sum.lat += row.latCos * sum.term.c + row.latSin * sum.term.s;
}

void AddPlanet(Accumulators& sum, std::span<const SeriesTerm> table, long double anomaly, int depth,
               const EarthMultiples& earth, PlanetMultiples& planet, long double t) {
  FillPlanetMultiples(planet, anomaly, depth);
  for (const SeriesTerm& row : table) AddTerm(sum, row, earth, planet, t);
}

// Perturbations by the Moon, from its mean elongation d, mean anomaly a and argument
// of latitude f, with the Earth's mean anomaly m3.
void AddMoon(Accumulators& sum, long double d, long double a, long double f, long double m3) {
  const SineCosine elongation = SinCos(d);
  const SineCosine minusAnomaly = SinCos(d - a);
  const SineCosine plusAnomaly = SinCos(d + a);
  const SineCosine minusSun = SinCos(d - m3);
  const SineCosine plusSun = SinCos(d + m3);
  sum.lon += 6.45L * elongation.sine - 0.42L * minusAnomaly.sine + 0.18L * plusAnomaly.sine + 0.17L * minusSun.sine -
             0.06L * plusSun.sine;
  sum.rad += 30.76L * elongation.cosine - 3.06L * minusAnomaly.cosine + 0.85L * plusAnomaly.cosine -
             0.58L * plusSun.cosine + 0.57L * minusSun.cosine;
  sum.lat += 0.576L * Sin(f);
}

// Long-period terms of the longitude; their arguments are not reduced.
void AddLongPeriod(Accumulators& sum, long double t) {
  const auto w = [t](long double a, long double b) { return SeriesTwoPi * (a + b * t); };
  sum.lon += 6.40L * Sin(w(0.6983L, 0.0561L)) + 1.87L * Sin(w(0.5764L, 0.4174L)) + 0.27L * Sin(w(0.4189L, 0.3306L)) +
             0.20L * Sin(w(0.3581L, 2.4814L));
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

  Accumulators sum;
  const EarthMultiples earth = MultiplesOfEarthAnomaly(m3);
  PlanetMultiples planet;  // every entry starts as (1, 0), the zeroth multiple
  AddPlanet(sum, detail::VenusTerms, m2, 6, earth, planet, t);
  AddPlanet(sum, detail::MarsTerms, m4, 8, earth, planet, t);
  AddPlanet(sum, detail::JupiterTerms, m5, 4, earth, planet, t);
  AddPlanet(sum, detail::SaturnTerms, m6, 2, earth, planet, t);
  AddMoon(sum, d, a, f, m3);
  AddLongPeriod(sum, t);

  EclipticSun sun;
  sun.longitude = TwoPi * SignedFraction(0.7859453L + m3 / SeriesTwoPi +
                                         ((6191.2L + 1.1L * t) * t + sum.lon) / ArcsecondsPerRevolution);
  sun.distance = 1.0001398L - 0.0000007L * t + sum.rad * 0.000001L;
  sun.latitude = (sum.lat / ArcsecondsPerDegree) * DegreeFactor;
  return sun;
}

}  // namespace astro
