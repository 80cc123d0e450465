// The calculator's command line: the input split at NUL bytes into arguments.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "journey/parameter_check.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr std::size_t MaxArguments = 64;

std::vector<std::string_view> SplitArguments(std::string_view input) {
  std::vector<std::string_view> arguments;
  while (!input.empty() && arguments.size() < MaxArguments) {
    const std::size_t end = input.find('\0');
    arguments.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return arguments;
}

// A well-formed UTF-8 sequence with no line break: the message is one line on a
// terminal whatever bytes the arguments held.
bool IsOneUtf8Line(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == '\n' || lead == '\r') return false;
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC2 && lead <= 0xDF)
      length = 2;
    else if (lead >= 0x80)
      return false;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> arguments = SplitArguments(fuzz_support::AsText(data, size));
  const cli::Command command = cli::ParseCommandLine(arguments);
  if (const auto* error = std::get_if<cli::UsageError>(&command)) {
    if (error->message.empty() || !IsOneUtf8Line(error->message)) std::abort();
  } else if (const auto* walk = std::get_if<cli::WalkOptions>(&command)) {
    // A walk is only ever started with parameters the journey accepts.
    if (journey::CheckJourneyParameters(walk->journey)) std::abort();
    if (!(walk->maxHours > 0.0L)) std::abort();
  } else if (const auto* sun = std::get_if<cli::SunOptions>(&command)) {
    if (!(sun->latitudeDeg > -90.0L && sun->latitudeDeg < 90.0L)) std::abort();
  } else if (const auto* walks = std::get_if<cli::WalksOptions>(&command)) {
    const cli::BatchOptions& batch = walks->batch;
    if (batch.jobs < 1 || batch.jobs > cli::MaxJobs || !(batch.shard.part >= 0 && batch.shard.part < batch.shard.count))
      std::abort();
  } else if (const auto* atlas = std::get_if<cli::AtlasOptions>(&command)) {
    // Every start place of the grid lies strictly between the poles.
    const std::int64_t cells = atlas->latitudes.Count();
    const std::int64_t lonCells = atlas->longitudes.Count();
    if (cells < 1 || lonCells < 1 || cells > cli::MaxAtlasWalks / lonCells) std::abort();
    if (!(atlas->latitudes.Middle(0) > -90.0L && atlas->latitudes.Middle(cells - 1) < 90.0L)) std::abort();
  }
  return 0;
}
