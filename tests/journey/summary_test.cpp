#include "journey/summary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/maths.h"
#include "tests/support/recording_canvas.h"

namespace journey {
namespace {

using astro::DegreeFactor;
using testing::RecordingCanvas;

GeoPosition Degrees(long double latitudeDeg, long double longitudeDeg) {
  return {longitudeDeg * DegreeFactor, latitudeDeg * DegreeFactor};
}

const GeoPosition Start = Degrees(51.45L, 7.0L);
const GeoPosition End = Degrees(51.10L, 6.90L);

// A walk of 60 steps of 1 km at 5 km/h from Start to End with the given extremes.
JourneyState Finished(PathExtremes extremes) {
  JourneyState state;
  state.StepCount = 60;
  state.StepLength = 1.0L;
  state.StepHours = 0.2L;
  state.Start = Start;
  state.Position = End;
  state.PathLongitude = End.Longitude;
  state.PathExtremes = extremes;
  return state;
}

TEST(JourneySummary, WithoutConditionalLinesTheEasternLineStandsFortyPixelsUp) {
  // North at the start, south and west at the end point: none of them is reported.
  JourneyState state = Finished({End, Degrees(51.3L, 7.2L), End, Start});
  RecordingCanvas canvas(10.0L, 1279, 1023);
  ShowJourneySummary(state, canvas);
  EXPECT_TRUE(state.SummaryShown);

  const std::vector<std::string> texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "ges. Wegstrecke:   60.0 km");
  EXPECT_EQ(texts[1], "Gesamtzeit:   12.0 h");
  EXPECT_EQ(texts[2], "Zielort: 51.10\xB0,   6.90\xB0");
  const std::string& distance = texts[3];
  ASSERT_EQ(distance.size(), std::string("Entfernung vom Startort:").size() + 8 + 3);
  EXPECT_EQ(distance.substr(0, 24), "Entfernung vom Startort:");
  EXPECT_NEAR(std::stod(distance.substr(24, 8)), 39.6, 0.1);  // 0.35° of latitude and 0.1° of longitude
  EXPECT_EQ(texts[4], "\xF6stl. Umkehrpunkt: 51.30\xB0,   7.20\xB0");

  const std::int32_t expectedY[] = {923, 938, 953, 968, 983};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(canvas.events[i].x, 1269);
    EXPECT_EQ(canvas.events[i].y, expectedY[i]);
    EXPECT_EQ(canvas.events[i].color, base::ColorBlack);
  }
  EXPECT_EQ(canvas.justifyHorizontal, 2);
  EXPECT_EQ(canvas.fontSize, 8);
  EXPECT_FALSE(canvas.fontBold);
}

TEST(JourneySummary, AllFourTurningPointsAreReportedInOrder) {
  const JourneyState state =
      Finished({Degrees(51.2L, 6.8L), Degrees(51.3L, 7.2L), Degrees(51.0L, 6.95L), Degrees(51.5L, 7.01L)});
  const std::vector<std::string> texts = JourneySummaryLines(state);
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[4], "n\xF6rdl. Umkehrpunkt: 51.50\xB0,   7.01\xB0");
  EXPECT_EQ(texts[5], " s\xFC"
                      "dl. Umkehrpunkt: 51.00\xB0,   6.95\xB0");
  EXPECT_EQ(texts[6], "\xF6stl. Umkehrpunkt: 51.30\xB0,   7.20\xB0");
  EXPECT_EQ(texts[7], "westl. Umkehrpunkt: 51.20\xB0,   6.80\xB0");
}

// The block starts 100 pixels above the bottom unless its last line would then reach
// into the help line (HelpLineHeight rows at the bottom) or below the screen; then it
// moves up just so far that the last line's bottom edge is the help line's top row.
TEST(JourneySummary, TheLastLineEndsAboveTheHelpLine) {
  const PathExtremes none{End, Degrees(51.3L, 7.2L), End, Start};  // five lines
  const PathExtremes south{End, Degrees(51.3L, 7.2L), Degrees(51.0L, 6.95L), Start};
  const PathExtremes northAndSouth{End, Degrees(51.3L, 7.2L), Degrees(51.0L, 6.95L), Degrees(51.5L, 7.01L)};
  const PathExtremes all{Degrees(51.2L, 6.8L), Degrees(51.3L, 7.2L), Degrees(51.0L, 6.95L), Degrees(51.5L, 7.01L)};
  const struct {
    const char* name;
    PathExtremes extremes;
    std::int32_t maxY, helpLineHeight;
    std::size_t lines;
    std::int32_t firstY;
  } cases[] = {
      {"five lines stay", none, 1023, 18, 5, 923},
      {"six lines stay: the last ends 25 above the bottom", south, 599, 18, 6, 499},
      {"seven lines move up", northAndSouth, 599, 18, 7, 599 - 18 - 90},
      {"eight lines move up", all, 1079, 18, 8, 1079 - 18 - 105},
      {"eight lines without a help line stay on the screen", all, 1023, 0, 8, 1023 - 105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JourneyState state = Finished(c.extremes);
    state.HelpLineHeight = c.helpLineHeight;
    RecordingCanvas canvas(10.0L, 1279, c.maxY);
    ShowJourneySummary(state, canvas);
    ASSERT_EQ(canvas.events.size(), c.lines);
    for (std::size_t i = 0; i < c.lines; ++i)
      EXPECT_EQ(canvas.events[i].y, c.firstY + 15 * static_cast<std::int32_t>(i)) << "line " << i;
  }
}

TEST(JourneySummaryLines, TurningPointsWithinTheToleranceAreNotReported) {
  const long double half = 0.005L;  // degrees, half the tolerance
  const JourneyState state = Finished({Degrees(51.10L, 6.90L - half), Degrees(51.3L, 7.2L),
                                       Degrees(51.10L - half, 6.9L), Degrees(51.45L + half, 7.0L)});
  EXPECT_EQ(JourneySummaryLines(state).size(), 5u);
}

TEST(JourneySummaryLines, NegativeCoordinatesAndDecimalRoundingOfTotals) {
  JourneyState state = Finished(
      {Degrees(-33.92L, -70.5L), Degrees(-33.92L, -70.5L), Degrees(-33.92L, -70.5L), Degrees(-33.92L, -70.5L)});
  state.Start = Degrees(-33.92L, -70.5L);
  state.Position = Degrees(-33.92L, -70.5L);
  state.PathLongitude = state.Position.Longitude;
  // 53 steps of 0.15 h: 7.95 h, a hair off in binary, printed as 8.0 (not 7.9).
  state.StepCount = 53;
  state.StepLength = 0.75L;
  state.StepHours = 0.75L / 5.0L;
  const std::vector<std::string> lines = JourneySummaryLines(state);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "ges. Wegstrecke:   39.8 km");
  EXPECT_EQ(lines[1], "Gesamtzeit:    8.0 h");
  EXPECT_EQ(lines[2], "Zielort:-33.92\xB0, -70.50\xB0");
  EXPECT_EQ(lines[3], "Entfernung vom Startort:     0.0 km");
}

}  // namespace
}  // namespace journey
