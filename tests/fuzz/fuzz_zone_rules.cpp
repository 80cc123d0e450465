// The reader of compiled zone files (TZif) and of their footers' TZ strings: the
// input is read both as a file and as a TZ string. Whatever is accepted answers every
// instant, from the first Unix second to the last, with an offset that a local time
// type may have.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "cli/zone_rules.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// RFC 8536's bounds of an offset from UT, seconds: −24:59:59 … 25:59:59.
constexpr std::int32_t LeastOffset = -89'999;
constexpr std::int32_t GreatestOffset = 93'599;

// The extremes, the years 1 and 9999 that the calculator asks for, and instants taken
// from the input's last bytes, so that the fuzzer can aim at its own transitions.
std::vector<std::int64_t> Instants(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int64_t> instants = {std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max(),
                                        -62'135'596'800,  // 1 January 1, 0 h UT
                                        253'402'300'799,  // 31 December 9999, 23:59:59 UT
                                        -1,
                                        0};
  for (std::size_t end = size; end >= 8 && instants.size() < 14; end -= 8) {
    std::int64_t instant = 0;
    std::memcpy(&instant, data + end - 8, sizeof instant);
    instants.push_back(instant);
    instants.push_back(instant % (std::int64_t{1} << 40));  // within some 35000 years of 1970
  }
  return instants;
}

template <typename Rules>
void CheckOffsets(const Rules& rules, const std::vector<std::int64_t>& instants) {
  for (const std::int64_t instant : instants) {
    const std::int32_t offset = rules.UtcOffsetSeconds(instant);
    if (offset < LeastOffset || offset > GreatestOffset) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::int64_t> instants = Instants(data, size);
  if (const std::optional<cli::ZoneRules> zone = cli::ZoneRules::FromTzif(fuzz_support::AsText(data, size)))
    CheckOffsets(*zone, instants);
  if (const std::optional<cli::PosixZoneRule> rule = cli::PosixZoneRule::Parse(fuzz_support::AsText(data, size)))
    CheckOffsets(*rule, instants);
  return 0;
}
