#include "journey/summary.h"

#include <algorithm>
#include <cstdint>

#include "astro/coordinates.h"
#include "astro/maths.h"
#include "base/number_text.h"

namespace journey {

namespace {

constexpr std::int32_t RightMargin = 10;            // pixels
constexpr std::int32_t FirstLineAboveBottom = 100;  // pixels
constexpr std::int32_t LineSpacing = 15;            // pixels

// Width codes w.d of the number fields: d decimals in w + d + 2 characters.
constexpr long double TotalsFormat = 4.1L;
constexpr long double LatitudeFormat = 2.2L;
constexpr long double LongitudeFormat = 3.2L;
constexpr long double DistanceFormat = 5.1L;

std::string Degrees(long double radians, long double format) {
  return base::RealToStr(radians / astro::DegreeFactor, format) + "\xB0";  // Latin-1 degree sign
}

// "lat°,lon°" of a position.
std::string PlaceText(const GeoPosition& place) {
  return Degrees(place.Latitude, LatitudeFormat) + "," + Degrees(WrappedLongitude(place.Longitude), LongitudeFormat);
}

}  // namespace

std::vector<std::string> JourneySummaryLines(const JourneyState& state) {
  const PathExtremes& extremes = state.PathExtremes;
  const GeoPosition& end = state.Position;
  std::vector<std::string> lines;
  lines.push_back("ges. Wegstrecke:" + base::RealToStr(state.StepCount * state.StepLength, TotalsFormat) + " km");
  lines.push_back("Gesamtzeit:" + base::RealToStr(state.StepCount * state.StepHours, TotalsFormat) + " h");
  lines.push_back("Zielort:" + PlaceText(end));
  const long double distance =
      astro::AngularDistance(state.Start.Longitude, state.Start.Latitude, end.Longitude, end.Latitude) * EarthRadius;
  lines.push_back("Entfernung vom Startort:" + base::RealToStr(distance, DistanceFormat) + " km");
  if (extremes.North.Latitude > state.Start.Latitude + TurningTolerance)
    lines.push_back("n\xF6rdl. Umkehrpunkt:" + PlaceText(extremes.North));
  if (extremes.South.Latitude < end.Latitude - TurningTolerance)
    lines.push_back(" s\xFC"
                    "dl. Umkehrpunkt:" +
                    PlaceText(extremes.South));
  lines.push_back("\xF6stl. Umkehrpunkt:" + PlaceText(extremes.East));
  // East and west as followed along the path, which may have crossed ±180°.
  if (extremes.West.Longitude < state.PathLongitude - TurningTolerance)
    lines.push_back("westl. Umkehrpunkt:" + PlaceText(extremes.West));
  return lines;
}

void ShowJourneySummary(JourneyState& state, JourneyCanvas& canvas) {
  canvas.SetTextJustify(2, 0);  // right-aligned at x, bottom of the text at y
  const std::int32_t x = canvas.GetMaxX() - RightMargin;
  const std::vector<std::string> lines = JourneySummaryLines(state);
  // A line's cell ends in the row above its y, the help line's cell starts
  // HelpLineHeight rows above the bottom row: a last line at that row leaves it whole.
  const std::int32_t lowestLastLine = canvas.GetMaxY() - state.HelpLineHeight;
  const auto lineCount = static_cast<std::int32_t>(lines.size());
  std::int32_t y = std::min(canvas.GetMaxY() - FirstLineAboveBottom, lowestLastLine - (lineCount - 1) * LineSpacing);
  for (const std::string& line : lines) {
    canvas.OutTextXY(x, y, line, base::ColorBlack);
    y += LineSpacing;
  }
  canvas.SetFont("Courier", 8, false);
  state.SummaryShown = true;
}

}  // namespace journey
