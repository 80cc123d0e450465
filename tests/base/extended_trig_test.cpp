#include "base/extended_trig.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/ulps.h"

namespace base {
namespace {

using test_support::UlpsApart;

// Comparisons with the C library's sinl and cosl, through which every angle went before
// these functions existed: they are within 1.13 ulp of the true values and these
// functions within 0.8 ulp (see the reference test), so the two may be 2 ulps apart.
constexpr long double ToleranceUlps = 2.0L;

// Worst distance from sinl and cosl over the arguments that next() yields, and a check
// that Sin and Cos give exactly the values of SinCos.
template <typename Next>
void ExpectCloseToLibrary(int count, Next next) {
  long double worstSine = 0.0L;
  long double worstCosine = 0.0L;
  long double worstSineAt = 0.0L;
  long double worstCosineAt = 0.0L;
  for (int i = 0; i < count; ++i) {
    const long double x = next(i);
    const SineCosine sc = SinCos(x);
    const long double sineUlps = UlpsApart(sc.sine, std::sin(x));
    const long double cosineUlps = UlpsApart(sc.cosine, std::cos(x));
    if (sineUlps > worstSine) {
      worstSine = sineUlps;
      worstSineAt = x;
    }
    if (cosineUlps > worstCosine) {
      worstCosine = cosineUlps;
      worstCosineAt = x;
    }
    ASSERT_EQ(Sin(x), sc.sine) << "x = " << static_cast<double>(x);
    ASSERT_EQ(Cos(x), sc.cosine) << "x = " << static_cast<double>(x);
  }
  EXPECT_LE(worstSine, ToleranceUlps) << "sine worst at x = " << static_cast<double>(worstSineAt);
  EXPECT_LE(worstCosine, ToleranceUlps) << "cosine worst at x = " << static_cast<double>(worstCosineAt);
}

struct ReferenceCase {
  const char* name;
  long double x;  // radians
  // The true sine and cosine as an extended value plus the rest, from 80-digit arithmetic.
  long double sine, sineRest;
  long double cosine, cosineRest;
};

// Error of result in ulps of the true value high + rest, to a fraction of an ulp.
long double ErrorUlps(long double result, long double high, long double rest) {
  const long double magnitude = std::fabs(high);
  const long double ulp = std::nextafter(magnitude, std::numeric_limits<long double>::infinity()) - magnitude;
  return std::fabs((result - high) - rest) / ulp;
}

// Independent of the C library: true values worked out with mpmath. The rows are the
// arguments of a random sweep of 60000 where these functions came closest to their
// bound, or where leaving out one of the kernels' correction terms (the rounding error
// of the reduction, of 1 − z/2, the low part in the cosine) would exceed it; then the
// ends of the kernel interval, the extended values nearest to multiples of pi/2, angles
// the walk uses and large arguments. On the whole sweep the error stayed below
// 0.76 ulp; sinl and cosl reach 0.97 and 1.13 ulp there.
TEST(ExtendedTrig, WithinEightTenthsOfAnUlpOfTheTrueValues) {
  constexpr long double BoundUlps = 0.8L;
  const ReferenceCase cases[] = {
      {"sweep, hardest sine", 0xae1e71ed35cc1d14p-61L, -0xbef6f60345109c47p-64L, 0xfe9b5e01e4a38fdap-130L,
       0xaa7ead1a061cb4d4p-64L, 0x9f46b5a6892c12d9p-129L},
      {"sweep, hardest sine", 0xfcbd33497d2aa4e0p-62L, -0xb8f7bd5f451891c1p-64L, -0x80e762adb7bed813p-129L,
       -0xb0fb9d9e43e503eap-64L, -0x964c2443d77ba928p-131L},
      {"sweep, hardest sine", -0x98665eac8128a164p-62L, -0xb06d84863f026aa9p-64L, 0x8cac35802a6e9a1dp-129L,
       -0xb97f4bd9e84f27f8p-64L, -0xb9a3f8c6f31940e2p-129L},
      {"sweep, hardest sine", 0xd72cb9fc7b9b143ep-51L, -0xb4174e685ea9e611p-64L, 0x8edb8d8b37a44dfdp-129L,
       0xb5f1619af6e594e4p-64L, -0xc0be4521ef5a68f0p-131L},
      {"sweep, hardest cosine", 0xf743ec822d62bbc8p-62L, -0xa92c59e35961d3e9p-64L, -0x972652ffc09eb55cp-130L,
       -0xc022ede9d4b4a36bp-64L, -0x8f0ea56459a2ac1cp-129L},
      {"sweep, hardest cosine", 0xf9535b663c58df18p-62L, -0xaf45101511a5fe10p-64L, -0xa6d636c0016280c6p-133L,
       -0xba97812eb5232c7fp-64L, -0x8f731916747b5b6ep-129L},
      {"sweep, hardest cosine", -0xbc536aa9999007e0p-64L, -0xabcb1614e5ec43dcp-64L, -0x8af4f27fb37f2065p-129L,
       0xbdcc23a0ade1f9d1p-64L, 0x9007be26daf59be6p-129L},
      {"sweep, hardest cosine", -0x99f9af90f9658d8ap-50L, -0xaf60e4b5d1c2a22ep-64L, 0x8fa4c1b2090a4e70p-132L,
       -0xba7d58f45e42eb6dp-64L, -0x9338e44f4536e3e7p-129L},
      {"sweep, hardest sine", 0x9683b5e4dbac238bp-50L, 0xb87422b832673489p-64L, -0x933def947c3da0dap-129L,
       0xb184c23626220c0ep-64L, 0xa8a661827e1e828dp-129L},
      {"sweep, hardest sine", 0xd6344aca5939fa6cp-54L, 0xbe3d7dcc576b4f85p-64L, 0x93b6f7e1eecbd30ap-129L,
       -0xab4d877fc5f49930p-64L, 0xb8f87495bb1c1e9ep-130L},
      {"sweep, needs the reduction's rounding error", -0x906c4fee598f0e54p-50L, -0xfb0cd06d8bf177bdp-65L,
       0xe19fa0c51326727cp-130L, 0xdf1cf5e39b83ebbap-64L, 0xdf0e74b164ae12f0p-129L},
      {"sweep, needs the reduction's rounding error", -0x8497d3516e0ecb14p-50L, 0xfc00cdc1b3486617p-65L,
       0xc931cd1bcfb587b0p-130L, -0xded82755647b3aafp-64L, -0xae4f881f4379e690p-132L},
      {"sweep, needs the reduction's rounding error", 0x9ad049219e14002cp-60L, -0xfe67f8789f8882f3p-66L,
       0xae6de3d3b7a7245dp-131L, -0xf7f935bc8cf54cf1p-64L, -0x9496cf1924944d8ep-130L},
      {"sweep, needs the rounding error of 1 - z/2", 0x928f35c7dde8621cp-62L, 0xc09921b7c902767bp-64L,
       0xe1cc4b2e52b326afp-130L, -0xa8a5bbd4d3f65059p-64L, 0xd39f038ea1089ca7p-132L},
      {"sweep, needs the rounding error of 1 - z/2", -0xf7e016c82cc38884p-62L, 0xaaff347f4d21de06p-64L,
       -0xc576272fefc4a57fp-130L, -0xbe83e7ae0fbf1e15p-64L, -0xdd75dcf15d9e47ebp-130L},
      {"sweep, needs the rounding error of 1 - z/2", -0xc161b3afc2b0e859p-51L, 0xa9b8f1153e838b16p-64L,
       -0x9668b86399149e95p-129L, 0xbfa6c8a9fd6a63d9p-64L, 0xdcb47891e97fd2c2p-130L},
      {"sweep, needs the low part in the cosine", 0xd4c35bae6ef1d658p-64L, 0xbd19f4592dac1177p-64L,
       0xcd47619669a66e87p-135L, 0xac8f259a88be93e9p-64L, -0xeddfa803c2697df0p-131L},
      {"sweep, needs the low part in the cosine", -0xe32b8384474b1efbp-54L, 0xb04b59ea5939b9e1p-64L,
       -0x9e8cd7c18501463ap-129L, -0xb99fc4d3a20abeafp-64L, 0xf1e09c1e6d3bf862p-139L},
      {"sweep, needs the low part in the cosine", -0xcc53a643eb7a16b0p-64L, -0xb750297fdd868f7ap-64L,
       0xc6cfc97bf40ebd0cp-133L, 0xb2b2336e8076b981p-64L, -0xc584bc8d0ea53c01p-134L},
      {"just inside pi/4", 0xc90fdaa22168c234p-64L, 0xb504f333f9de6484p-64L, -0xc69a200be87b65cep-130L,
       0xb504f333f9de6485p-64L, -0xdaf324b0da5d4a76p-131L},
      {"just outside -pi/4", -0xc90fdaa22168c236p-64L, -0xb504f333f9de6485p-64L, -0xe18d7993e677be54p-130L,
       0xb504f333f9de6483p-64L, 0xf52f6a03e1ef1b50p-129L},
      {"3pi/4 reduces to pi/4", 0x96cbe3f9990e91a8p-62L, 0xb504f333f9de6483p-64L, 0x9b57c81b7037d30fp-130L,
       -0xb504f333f9de6486p-64L, 0xe7b5bd3fe2f0ef0fp-129L},
      {"-5pi/4", -0xfb53d14aa9c2f2c2p-62L, 0xb504f333f9de6484p-64L, 0xebb9fbe65f68b0aap-129L, -0xb504f333f9de6484p-64L,
       -0xf47855ceeb8493a5p-130L},
      {"nearest to pi/2", 0xc90fdaa22168c235p-63L, 0x8000000000000000p-63L, -0xdb39b8b315341a84p-195L,
       -0xece675d1fc8f8cbbp-129L, -0xb7ed8fbbacc19c60p-194L},
      {"nearest to pi", 0xc90fdaa22168c235p-62L, -0xece675d1fc8f8cbbp-128L, -0xb7ed8fbbacc19c60p-193L,
       -0x8000000000000000p-63L, 0xdb39b8b315341a84p-193L},
      {"nearest to 3pi/2", 0x96cbe3f9990e91a8p-61L, -0x8000000000000000p-63L, 0xb7aa8a27edb12881p-189L,
       0xd8d66c2ebeb5d4c6p-126L, 0x84f915e660c89aa1p-191L},
      {"nearest to 2pi", 0xc90fdaa22168c235p-61L, 0xece675d1fc8f8cbbp-127L, 0xb7ed8fbbacc19c5fp-192L,
       0x8000000000000000p-63L, -0xdb39b8b315341a84p-191L},
      {"nearest to 1000pi/2", 0xc4597b8254a04da8p-53L, 0xefac8787885217b7p-118L, 0xf7ceff2ea35628efp-183L,
       0x8000000000000000p-63L, -0xe06399557668b020p-173L},
      {"nearest to -6366pi/2", -0x9c3ec1f65dd6586bp-50L, 0xf2b0ae5dbc679adap-117L, -0x9ce3a83c30f2c41dp-182L,
       -0x8000000000000000p-63L, 0xe61283996fda7da8p-171L},
      {"obliquity 23.5 deg", 0xd1ff7df34ab75ec0p-65L, 0xcc28d684b052e150p-65L, -0x935f74ca8f5e5810p-130L,
       0xeac472f3f3914007p-64L, -0xbfeaf4472e3996b8p-132L},
      {"latitude 51.45 deg", 0xe5e17c87e0397b0ep-64L, 0xc83562edb805031ap-64L, 0xf7554c0f4d0da74ep-130L,
       0x9f89dc9e40a576abp-64L, -0x8cc7f11fa7159407p-132L},
      {"long-period argument", 0xa3b3333333333333p-56L, 0xa9626e96aa735408p-65L, 0xdbb4dbd4a97ed5f5p-131L,
       0xf195b66e0a8c2cd8p-64L, -0xf08f28a859be5597p-129L},
      {"1234.5678", 0x9a522b6ae7d566cfp-53L, 0x9fd00042776aeae3p-67L, -0x81d53ab720737533p-132L,
       -0xff3829ee189b76eep-64L, 0xd0dc9065fbd6fdd3p-129L},
      {"-9999.9", -0x9c3f99999999999ap-50L, 0xd60c228ed5e8cc36p-66L, -0xcbbbd8072967d014p-134L,
       -0xfa583ff6f45ae8d7p-64L, -0xaa750fdb0d64e055p-129L},
      {"a million and a third", 0xf424055555555555p-44L, -0xc67ac4ddc8e67190p-69L, 0xc398dc4a50499ce5p-134L,
       0xffecc30285024750p-64L, -0xe481667dc1677336p-130L},
      {"near the reduction limit", 0xfffffffd33333333p-34L, -0xfa9da46627927674p-64L, -0xdd8ad350c8cf6f18p-130L,
       0xd0e91949a91dc9e6p-66L, -0xfc5b36e734345218p-131L},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(static_cast<double>(c.x));
    const SineCosine sc = SinCos(c.x);
    EXPECT_LE(ErrorUlps(sc.sine, c.sine, c.sineRest), BoundUlps);
    EXPECT_LE(ErrorUlps(sc.cosine, c.cosine, c.cosineRest), BoundUlps);
  }
}

struct RangeCase {
  const char* name;
  long double limit;  // arguments in [-limit, limit]
};

TEST(ExtendedTrig, AgreesWithTheLibraryOverWideRanges) {
  const RangeCase cases[] = {
      {"kernel interval", 0.78539816339744830962L},
      {"one turn each way", 6.3L},
      {"long-period arguments", 200.0L},
      {"ten thousand radians", 1.0e4L},
      {"up to the reduction limit", ReducedRangeLimit},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A linear congruential sequence: deterministic, and dense in the low digits too.
    std::uint64_t state = 88172645463325252ULL;
    ExpectCloseToLibrary(200000, [&](int) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const long double unit = static_cast<long double>(state >> 1) / 9223372036854775808.0L;  // [0, 1)
      return c.limit * (2.0L * unit - 1.0L);
    });
  }
}

TEST(ExtendedTrig, StaysAccurateNextToMultiplesOfHalfPi) {
  // The extended values nearest to n·pi/2 and their neighbours a few ulps away, up to
  // 1e4 rad: there the reduced angle is tiny and any error of the reduction would show
  // as a large relative error of the sine or cosine that vanishes there.
  constexpr long double HalfPiRounded = 1.57079632679489661923132169163975144L;
  constexpr int Neighbours = 3;
  ExpectCloseToLibrary(2 * 6400 * (2 * Neighbours + 1), [&](int i) {
    const int n = i / (2 * Neighbours + 1) - 6400;
    const int step = i % (2 * Neighbours + 1) - Neighbours;
    long double x = n * HalfPiRounded;
    const long double towards = step < 0 ? -1e6L : 1e6L;
    for (int k = 0; k < (step < 0 ? -step : step); ++k) x = std::nextafter(x, towards);
    return x;
  });
}

TEST(ExtendedTrig, ZerosAndTinyArguments) {
  const SineCosine plusZero = SinCos(0.0L);
  const SineCosine minusZero = SinCos(-0.0L);
  EXPECT_EQ(plusZero.sine, 0.0L);
  EXPECT_FALSE(std::signbit(plusZero.sine));
  EXPECT_EQ(minusZero.sine, 0.0L);
  EXPECT_TRUE(std::signbit(minusZero.sine));
  EXPECT_TRUE(std::signbit(Sin(-0.0L)));
  EXPECT_EQ(plusZero.cosine, 1.0L);
  EXPECT_EQ(minusZero.cosine, 1.0L);
  for (const long double x : {1e-30L, -3e-25L, std::numeric_limits<long double>::denorm_min(), 1.9e-10L}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_EQ(Sin(x), std::sin(x));
    EXPECT_EQ(Cos(x), std::cos(x));
  }
}

TEST(ExtendedTrig, BeyondTheReductionLimitGivesTheLibraryValues) {
  const long double beyond[] = {std::nextafter(ReducedRangeLimit, 2.0L * ReducedRangeLimit),
                                -3.0e9L,
                                1.0e15L,
                                -7.5e18L,
                                1.0e300L,
                                std::numeric_limits<long double>::max()};
  for (const long double x : beyond) {
    SCOPED_TRACE(static_cast<double>(x));
    const SineCosine sc = SinCos(x);
    EXPECT_EQ(sc.sine, std::sin(x));
    EXPECT_EQ(sc.cosine, std::cos(x));
    EXPECT_EQ(Sin(x), std::sin(x));
    EXPECT_EQ(Cos(x), std::cos(x));
  }
  for (const long double x :
       {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN()}) {
    const SineCosine sc = SinCos(x);
    EXPECT_TRUE(std::isnan(sc.sine));
    EXPECT_TRUE(std::isnan(sc.cosine));
    EXPECT_TRUE(std::isnan(Sin(x)));
    EXPECT_TRUE(std::isnan(Cos(x)));
  }
}

}  // namespace
}  // namespace base
