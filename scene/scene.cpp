#include "scene/scene.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "astro/maths.h"
#include "base/colors.h"
#include "base/io_error.h"
#include "earthmap/detail_drawing.h"
#include "earthmap/map_drawing.h"
#include "graphics/kernel.h"
#include "graphics/world_window.h"
#include "journey/walk.h"
#include "scene/picture_map.h"
#include "scene/scene_map.h"

namespace scene {

namespace {

constexpr std::int32_t TextRightMargin = 10;  // pixels between the start texts and the right edge
constexpr std::int32_t StartMarkRadius = 2;   // pixels
// The keys of the walk, printed at the lower right; Latin-1, with its blank at the end.
constexpr std::string_view HelpLine =
    "\"Esc\": neue Eingabe, \"s\": Speichtung des Bildes, \"Strg-C\": Abbruch des Programms ";
static_assert(HelpLine.size() == 81);
constexpr std::string_view DegreeSign = "\xB0";  // Latin-1

// The detail map of the planned path in its own world window, from the file that
// maps keep open. A file that cannot be opened or read throws base::IoError before
// anything is drawn.
void DrawDetailMapOfPath(graphics::Screen& screen, SceneMaps& maps, const journey::PathExtremes& extremes,
                         const SceneOptions& options) {
  if (!maps.detailMap) maps.detailMap.emplace(DetailMapPath(options.installedDataFolder));
  SetDetailWindow(screen.world, extremes, screen.kernel.GetMaxX(), screen.kernel.GetMaxY());
  earthmap::DrawDetailMap(screen, maps.detailMap->ReadTiles(WindowBox(screen.world)));
}

// The world map's lines reach past its square; the strip beside or below it is
// cleared again for the texts. Nothing else is drawn there before.
void ClearBesideTheSquare(graphics::DrawingKernel& kernel, std::int32_t side) {
  const std::int32_t right = kernel.GetMaxX() + 1;
  const std::int32_t bottom = kernel.GetMaxY() + 1;
  kernel.SetFillColor(255, base::ColorWhite, base::ColorWhite);  // no outline: the right and bottom edges stay out
  const graphics::PixelPoint beside[] = {{side + 1, 0}, {right, 0}, {right, bottom}, {side + 1, bottom}};
  const graphics::PixelPoint below[] = {{0, side + 1}, {side + 1, side + 1}, {side + 1, bottom}, {0, bottom}};
  if (side + 1 < right) kernel.FillPolygon(4, beside);
  if (side + 1 < bottom) kernel.FillPolygon(4, below);
}

}  // namespace

void DrawWorldMap(graphics::Screen& screen, earthmap::MapData& map, bool withCities) {
  const earthmap::MapLayers layers{
      .coastFileCount = 1,
      .coastColor = base::ColorBlack,
      .borders = true,
      .borderColor = base::ColorLightRed,
      .cities = withCities,
      .cityColor = base::ColorLightGray,
  };
  earthmap::DrawEarthMap(screen, map, WorldMapProjection(screen.world), layers);
}

void SceneSetup(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                const journey::ParameterTexts& texts, const SceneOptions& options) {
  graphics::DrawingKernel& kernel = screen.kernel;
  graphics::WorldWindow& world = screen.world;

  journey::PrepareJourney(state);
  kernel.ClearScreen();
  state.PictureMap = PathFitsPicture(world, state.PathExtremes, texts.PictureFileName);
  const std::int32_t mx = kernel.GetMaxX();
  const std::int32_t my = kernel.GetMaxY();
  SetMapWindow(world, state.PathExtremes, mx, my);

  if (state.PictureMap) {
    // The fit test only asks whether the file can be opened. A picture that then
    // cannot be decoded gets the map the walk would have without it (the world map in
    // the window just set for it, or the detail map), rather than leaving the walk on
    // a blank screen.
    try {
      DrawPicture(maps.pictures, kernel, texts.PictureFileName, 0, 0);
      SetFixedWindow(world, PictureDrawWindow);
    } catch (const base::IoError&) {
      state.PictureMap = false;
    }
  }
  // A damaged map file leaves the map as far as it was drawn. The start of the walk
  // is drawn all the same (marker, pen, texts): the walk goes on after the error box
  // and must start at its own marker, not at the last point of the map or of the
  // walk before. The error is passed on once the screen is complete.
  std::exception_ptr mapError;
  bool mapDrawn = state.PictureMap;
  if (!mapDrawn && !options.plainWorldMap && PathFitsDetailMap(state.PathExtremes)) {
    try {
      DrawDetailMapOfPath(screen, maps, state.PathExtremes, options);
      mapDrawn = true;
    } catch (const base::IoError&) {
      // Nothing of the detail map was drawn: the world map takes its place.
      mapError = std::current_exception();
      SetMapWindow(world, state.PathExtremes, mx, my);
    }
  }
  if (!mapDrawn) {
    try {
      DrawWorldMap(screen, maps.worldMap, texts.DrawCities);
    } catch (const base::IoError&) {
      if (!mapError) mapError = std::current_exception();
    }
    if (!ShowsTheWholeWorld(state.PathExtremes)) ClearBesideTheSquare(kernel, MapSquareSide(mx, my));
  }

  const std::int32_t x0 = world.WorldToPixelX(state.Start.Longitude / astro::DegreeFactor);
  const std::int32_t y0 = world.WorldToPixelY(state.Start.Latitude / astro::DegreeFactor);
  state.LastPixelX = x0;
  state.LastPixelY = y0;
  kernel.PutPixel(x0, y0, base::ColorLightRed);
  kernel.SetFillColor(255, base::ColorLightRed, base::ColorLightRed);
  kernel.DrawEllipse(x0, y0, StartMarkRadius, StartMarkRadius);
  screen.cursor.MoveTo(x0, y0);

  kernel.SetTextJustify(2, 0);  // right-aligned at x, bottom edge on y
  kernel.SetFont("Courier", 12, 1);
  const std::int32_t cw = kernel.CellWidth();
  const std::int32_t x = mx - TextRightMargin;
  kernel.OutTextXY(x, 2 * cw, texts.DayText + "." + texts.MonthText + "." + texts.YearText, base::ColorBlack);
  kernel.OutTextXY(x, 4 * cw,
                   "Startort: " + texts.LatitudeText + std::string(DegreeSign) + ", " + texts.LongitudeText +
                       std::string(DegreeSign),
                   base::ColorBlack);
  kernel.OutTextXY(x, 6 * cw, "Geschwindigkeit: " + texts.SpeedText + " km/h", base::ColorBlack);

  kernel.SetFont("Courier", 12, 0);
  kernel.SetTextJustify(2, 0);
  kernel.OutTextXY(mx, my, HelpLine, base::ColorLightRed);
  state.HelpLineHeight = kernel.TextHeight(HelpLine);
  kernel.SetFont("Courier", 8, 0);
  kernel.SetTextJustify(0, 0);
  if (mapError) std::rethrow_exception(mapError);
}

}  // namespace scene
