#include "cli/sun_report.h"

#include <cmath>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "astro/time.h"

namespace cli {
namespace {

double Deg(long double radians) { return static_cast<double>(radians / astro::DegreeFactor); }
double D(long double x) { return static_cast<double>(x); }

SunOptions At(long double latitudeDeg, astro::DateRec date, long double clockHm) {
  SunOptions options;
  options.latitudeDeg = latitudeDeg;
  options.longitudeDeg = 7.0L;
  options.date = date;
  options.clockHm = clockHm;
  return options;
}

TEST(ComputeSunReport, EssenAtNoonAgreesWithAnIndependentEphemeris) {
  // Reference: PyEphem 4.1.4 (Debian python3-ephem) for 51.45° N, 7° E on
  // 22.12.2004 at 11:00 UT, without refraction; rise and set of the Sun's centre at
  // -50'. The tolerances allow for this program's model: the obliquity fixed at
  // 23.5° (0.06° more southern declination at the solstice, lower altitude) and
  // sunrise and sunset from the Sun of 12.00 held for the whole day.
  const SunReport sun = ComputeSunReport(At(51.45L, {22, 12, 2004}, 12.00L));
  EXPECT_NEAR(D(sun.julianDate), 2453361.958333333, 1e-9);
  EXPECT_NEAR(Deg(sun.eclipticLongitude), 270.954487, 0.005);
  EXPECT_NEAR(Deg(sun.eclipticLatitude), 0.0, 0.001);
  EXPECT_NEAR(D(sun.distanceAu), 0.983622, 5e-5);
  EXPECT_NEAR(Deg(sun.declination), -23.4397, 0.08);
  EXPECT_NEAR(Deg(sun.azimuth), -7.2985, 0.01);  // south-east of south: noon here is at 12.30
  EXPECT_NEAR(Deg(sun.altitude), 14.8051, 0.08);
  EXPECT_EQ(sun.dayClass, journey::DayClass::RisesAndSets);
  EXPECT_NEAR(D(sun.sunrise), 8.0 + 35.0 / 60 + 41.0 / 3600, 2.0 / 60);  // 8:35:41
  EXPECT_NEAR(D(sun.sunset), 16.0 + 25.0 / 60 + 54.0 / 3600, 2.0 / 60);  // 16:25:54
}

TEST(ComputeSunReport, DayClassesOfTheArctic) {
  EXPECT_EQ(ComputeSunReport(At(80.0L, {21, 6, 2004}, 12.00L)).dayClass, journey::DayClass::AlwaysAbove);
  EXPECT_EQ(ComputeSunReport(At(80.0L, {21, 12, 2004}, 12.00L)).dayClass, journey::DayClass::AlwaysBelow);
  const SunReport midnightSun = ComputeSunReport(At(80.0L, {21, 6, 2004}, 0.30L));
  EXPECT_GT(Deg(midnightSun.altitude), 0.0) << "up at midnight";
  EXPECT_NEAR(std::fabs(Deg(midnightSun.azimuth)), 180.0, 15.0) << "in the north";
  EXPECT_NEAR(D(midnightSun.sunset - midnightSun.sunrise), 24.0, 1e-12);
}

TEST(ComputeSunReport, JulianDateGivesTheSameReportAsDateAndTime) {
  SunOptions byDate = At(-33.9L, {1, 3, 2000}, 7.30L);
  SunOptions byJulianDate = byDate;
  byJulianDate.julianDate = astro::JulianDate(byDate.date, byDate.clockHm);
  const SunReport a = ComputeSunReport(byDate);
  const SunReport b = ComputeSunReport(byJulianDate);
  EXPECT_EQ(a.julianDate, b.julianDate);
  EXPECT_EQ(a.rightAscension, b.rightAscension);
  EXPECT_EQ(a.azimuth, b.azimuth);
  EXPECT_EQ(a.sunrise, b.sunrise);
  EXPECT_EQ(a.dayClass, b.dayClass);
  EXPECT_GE(a.eclipticLongitude, 0.0L);
  EXPECT_LT(a.eclipticLongitude, astro::TwoPi);
}

}  // namespace
}  // namespace cli
