/*
 * Recomputes the Sun's place for a table of instants and compares it, in units of the last place,
 * with stored long double results. Each row's Julian date takes two paths: through JulianCenturies
 * into SunPosition for the ecliptic values, and unconverted into SunEquatorial for right ascension
 * and declination. The rows share one obliquity and one longitude, fixed before the loop, and the
 * stored equatorial angles belong to exactly these inputs. Calendar conversion plays no part in
 * choosing the instant, so a failure here points to the series or to the turn to the equator.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "astro/extended_trig.h"
#include "astro/sun.h"
#include "astro/sun_theory.h"
#include "astro/time.h"
#include "tests/support/ulps.h"

namespace astro {
namespace {

using test_support::UlpsApart;

// The Sun's ecliptic and equatorial position at instants from JD 0 (year -4712) to the
// end of the year 3000, among them the calendar's switch and the walks of the other
// tests, as recorded from the plain evaluation of the series (exact hex-float
// literals). Any faster arrangement of the series and of the turn to the equator must
// stay within 2 ulp of each value: enough for reordered roundings, far too little for
// a changed coefficient or term, which moves the values by millions of ulps.
struct RecordedSun {
  // Only a label for the failure trace; the instant that is computed comes from julianDate alone.
  const char* instant;
  // Universal Time, while the clock times in the labels run one hour ahead: "1 January 2000,
  // 12.00" holds 2451544.958…, which is 11 h UT. Likewise 0xb.7p+5 is 11.4375 × 32 = 366, noon UT
  // one leap year after JD 0.
  long double julianDate;
  // Angles are in radians. The longitude is not folded into one turn: the rows run from about -2.0
  // (JD 0) to about 5.9 (29 February 2000). A result moved by 2π would mean the same direction and
  // still fail.
  long double longitude, latitude, distance;  // SunPosition
  // Unlike the longitude, the right ascension is stored without negative values: at JD 0 a
  // longitude of about -2.0 goes with a right ascension of about 4.24.
  long double rightAscension, declination;    // SunEquatorial at 7° E, obliquity 23.5°
};

// The allowance is relative to each value's size. With a 64-bit significand, two ulp of a
// longitude between 4 and 8 are 2^-60, about 9e-19, and for a latitude near 1e-6 they are about a
// million times smaller still.
constexpr long double ToleranceUlps = 2.0L;

TEST(SunValues, StayWithinTwoUlpOfTheRecordedOnes) {
  // Nonzero literals start with a hex digit from 8 to f, so sixteen digits hold the whole 64-bit
  // significand. Dropping digits from one would use up the tolerance before any computation is
  // compared.
  const RecordedSun recorded[] = {
      {"JD 0: year -4712, 1 January, 12 h UT", 0x0p+0L, -0x8.056ca00c5722087p-2L, 0xd.79656e31b7714b7p-22L,
       0xf.ebcce66bbd4c793p-4L, 0x8.7ce2130f1a42ff5p-1L, -0xb.d7bc06652e078e5p-5L},
      {"year -4711, 1 January, 13.00", 0xb.7p+5L, -0xf.efcb0f5a04056c2p-3L, -0x8.125aaabcd41c5fep-22L,
       0xf.ed07aa1ea9beb27p-4L, 0x8.84069063d58c7a6p-1L, -0xb.eafddee7cd1cda1p-5L},
      {"year -2999, 15 March", 0x9.8c52d8p+16L, -0x8.75828600239c1fep-4L, -0xe.3f6ba5e3944dea2p-26L,
       0x8.18d96f2eec0bb93p-3L, 0xb.952ffa9528be65ep-1L, -0xc.f5f1cbaa2388b7fp-6L},
      {"year -999, 21 June", 0xa.591c7aaaaaaaaabp+17L, 0xa.ffa892e386c7fd9p-3L, -0x8.4c49127cada437cp-23L,
       0x8.206c9bd0884e145p-3L, 0xa.dc6881491fdf042p-3L, 0xc.dbe8784ff819e7ap-5L},
      {"1 January AD 1", 0xd.2227baaaaaaaaabp+17L, -0xb.46fe171dc529ea9p-3L, -0x8.a9701a0d51c3efep-22L,
       0xf.c1e02c570253b64p-4L, 0x9.c68ee4116110661p-1L, -0xc.f1e68065be8680fp-5L},
      {"4 October 1582, the last Julian day", 0x8.c545fd555555555p+18L, 0xe.02dc28937303331p-2L,
       0xa.204438a29fdd80bp-23L, 0xf.ed0712eaf742b63p-4L, 0xd.e67f10d41854f89p-2L, -0x9.0c7949aa6a90bbp-6L},
      {"15 October 1582, the first Gregorian day", 0x8.c5463d555555555p+18L, 0xe.14a2d2753724a37p-2L,
       0xb.6b71e2fd6416005p-24L, 0xf.ebe652b3c20527p-4L, 0xd.f724d0875555f6bp-2L, -0x9.775664379cfa254p-6L},
      {"31 December 1600", 0x8.cbc55d49f49f49fp+18L, -0xb.120aee905c918a1p-3L, -0xc.ab0faeb736e4047p-22L,
       0xf.bb4207a86f0075ap-4L, 0x9.d4e94f59f799b8ap-1L, -0xc.e2014cb719817cep-5L},
      {"4 October 1957", 0x9.4b0513e93e93e94p+18L, 0xd.5afb3e911262d3ap-2L, 0x9.dc290b7b150107cp-22L,
       0xf.ffb8106bd1d82aap-4L, 0xd.4a9c17547972e93p-2L, -0xa.03410b081474a5dp-7L},
      {"10 April 1987", 0x9.558bfd555555555p+18L, 0xb.3393286b37c02fcp-5L, 0x9.78c84f3c4666475p-23L,
       0x8.03ac6cd26a1356ep-3L, 0xa.56971712d65e234p-5L, 0x8.c7870200e02236bp-6L},
      {"1 January 2000, 12.00", 0x9.5a163d555555555p+18L, 0x9.c918f5c5261a7bdp-1L, 0xf.939ba3a806b7914p-22L,
       0xf.bbb541f9b464499p-4L, 0x9.d13edcc9031ece4p-1L, -0xc.e63c296c838cc67p-5L},
      {"29 February 2000", 0x9.5a24eeaaaaaaaaap+18L, 0xb.ddc153fed059875p-1L, 0xa.9385ba055353a1dp-24L,
       0xf.d9f9865ba315829p-4L, 0xb.eb9133268db5edfp-1L, -0x8.c7a62886fc8d889p-6L},
      {"21 June 2004, noon", 0x9.5bae7d555555555p+18L, 0xc.9f8e5bc50b47b6cp-3L, 0xb.2fcdc84f3e3d566p-22L,
       0x8.21739ad1e669446p-3L, 0xc.a0df93d1fb8451ap-3L, 0xd.1fe6678f7cfbe29p-5L},
      {"22 December 2004, noon", 0x9.5bdc7d555555555p+18L, 0x9.754351fbdbc6d64p-1L, 0xa.1cf65975e9f9185p-25L,
       0xf.bcf582555386123p-4L, 0x9.760889779da6c02p-1L, -0xd.1f78ff4687f9fafp-5L},
      {"22 December 2004, 8.37", 0x9.5bdc744fa4fa4fap+18L, 0x9.73faef15fc8b83ep-1L, 0xe.2cda1b79b2f15ap-26L,
       0xf.bcff16b68a02db6p-4L, 0x9.74a2779c595a70fp-1L, -0xd.1f9c56967843c48p-5L},
      {"22 December 2004, 16.21", 0x9.5bdc88eeeeeeeefp+18L, 0x9.76e989266468ef2p-1L, 0xd.f9f5886c8d9fa4dp-25L,
       0xf.bce95fc544be141p-4L, 0x9.77d4e8a9ef21bcap-1L, -0xd.1f4326b28c367fdp-5L},
      {"20 March 2024", 0x9.62b968444444444p+18L, 0xc.c02adc200d279a6p-17L, 0x8.b626cda57ebf20dp-22L,
       0xf.ef0d00b2ae1c66dp-4L, 0xb.95a5dd1f3c0ce65p-17L, 0xa.aafdca94dfaf2fep-18L},
      {"21 December 2024", 0x9.62fe78e38e38e39p+18L, 0x9.6cc7f7179efd038p-1L, 0x8.dd509509b04484dp-24L,
       0xf.bd5c2ad8d288c7bp-4L, 0x9.6cc8d8102e30e75p-1L, -0xd.1ff6c2e66282e4ep-5L},
      {"1 July 2100", 0x9.7deebd555555555p+18L, 0xd.edbadb0808826eep-3L, 0xe.3fd9ebdcb9da0e7p-25L,
       0x8.220b8a05bd4ba9p-3L, 0xe.0c94e8a048d4f63p-3L, 0xc.ec8637e6cd5f802p-5L},
      {"1 January 2500", 0xa.0c6dcf555555555p+18L, 0x9.d169d1af4ba6e6ep-1L, 0x9.5f1b964d9a6e132p-22L,
       0xf.bdab57b7535292ap-4L, 0x9.da40f445a6bb40bp-1L, -0xc.db71317febf92e5p-5L},
      {"31 December 3000", 0xa.bf201d49f49f49fp+18L, 0x9.c5123398991fb31p-1L, -0xa.ae708d75c7fd10dp-22L,
       0xf.c14c5858d40fab7p-4L, 0x9.cce175b964c75ep-1L, -0xc.eb30582414c39f7p-5L},
  };
  // The equatorial columns hold only for this obliquity and the longitude below; changing either
  // means recording those columns again.
  const long double obliquity = 0.4101523742186674506L;  // 23.5°, as the walk uses it
  const long double longitude = 7.0L * 0.017453292519943295769L;
  for (const RecordedSun& r : recorded) {
    SCOPED_TRACE(r.instant);
    // SunPosition takes Julian centuries, whereas SunEquatorial below takes the Julian date
    // itself.
    const EclipticSun sun = SunPosition(JulianCenturies(r.julianDate));
    EXPECT_LE(UlpsApart(sun.longitude, r.longitude), ToleranceUlps);
    EXPECT_LE(UlpsApart(sun.latitude, r.latitude), ToleranceUlps);
    EXPECT_LE(UlpsApart(sun.distance, r.distance), ToleranceUlps);
    // The date argument stays the same for rows thousands of years apart, because the recorded
    // angles were taken with it; the instant is carried by the Julian date.
    const EquatorialSun equatorial =
        SunEquatorial(r.julianDate, {1, 1, 2000}, longitude, Sin(obliquity), Cos(obliquity));
    // The row of 20 March 2024 is the most demanding one. Its right ascension is only about
    // 8.8e-5, so an absolute error of 2^-63, one ulp at 1.0, already counts as 16384 ulp there.
    EXPECT_LE(UlpsApart(equatorial.rightAscension, r.rightAscension), ToleranceUlps);
    EXPECT_LE(UlpsApart(equatorial.declination, r.declination), ToleranceUlps);
  }
}

}  // namespace
}  // namespace astro
