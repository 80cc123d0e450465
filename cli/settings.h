#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/option_values.h"

namespace cli {

// Every option of the calculator; each is its index in the option table.
enum class OptionId : std::size_t {
  Help,
  Version,
  Latitude,
  Longitude,
  Date,
  Speed,
  Step,
  MaxHours,
  Json,
  Track,
  TrackFormat,
  Png,
  Bmp,
  Size,
  Cities,
  WorldMap,
  Clock,
  JulianDate,
  Zone,
  Input,
  JsonLines,
  Jobs,
  Shard,
  LatStep,
  LonStep,
  LatRange,
  LonRange,
  AtlasPng,
};
inline constexpr std::size_t OptionCount = 28;

constexpr std::size_t Index(OptionId id) { return static_cast<std::size_t>(id); }

// One option on a command line: the text typed for it (the last one, where it is
// typed more than once) or else its default text, and what that text reads as.
struct Setting {
  std::string_view text;
  Value value;
  bool typed = false;
  std::size_t position = 0;  // where it was last typed, counted in options
};

// The settings of all options of one command line. The value getters expect an
// option of the command whose value is of that kind.
class Settings {
 public:
  Setting& operator[](OptionId id) { return settings_[Index(id)]; }
  const Setting& operator[](OptionId id) const { return settings_[Index(id)]; }

  bool Typed(OptionId id) const { return (*this)[id].typed; }
  std::string_view Text(OptionId id) const { return (*this)[id].text; }
  long double Real(OptionId id) const { return std::get<long double>((*this)[id].value); }
  astro::DateRec Date(OptionId id) const { return std::get<astro::DateRec>((*this)[id].value); }
  PictureSize Size(OptionId id) const { return std::get<PictureSize>((*this)[id].value); }
  std::int32_t Count(OptionId id) const { return std::get<std::int32_t>((*this)[id].value); }
  BatchShard Share(OptionId id) const { return std::get<BatchShard>((*this)[id].value); }
  DegreeRange Range(OptionId id) const { return std::get<DegreeRange>((*this)[id].value); }

 private:
  std::array<Setting, OptionCount> settings_;
};

}  // namespace cli
