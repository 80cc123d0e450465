#include "scene/scene.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
#include "scene/window_canvas.h"

namespace scene {

namespace {

constexpr std::int32_t TextRightMargin = 10;  // pixels between the start texts and the right edge
constexpr std::int32_t StartMarkRadius = 2;   // pixels
// The keys of the walk, printed at the lower right; Latin-1, with its blank at the end.
constexpr std::string_view HelpLine =
    "\"Esc\": neue Eingabe, \"s\": Speichtung des Bildes, \"Strg-C\": Abbruch des Programms ";
static_assert(HelpLine.size() == 81);
constexpr std::string_view DegreeSign = "\xB0";  // Latin-1

// The tile moved by turn degrees of longitude (±360): the same ground on a map that
// runs past ±180°.
mapfiles::DetailTile TurnedTile(mapfiles::DetailTile tile, double turn) {
  const auto turned = [turn](mapfiles::DetailPoint& point) { point.lonDeg = static_cast<float>(point.lonDeg + turn); };
  tile.west = static_cast<std::int16_t>(tile.west + static_cast<int>(turn));
  for (mapfiles::ShorePolygon& shore : tile.shores) std::for_each(shore.ring.begin(), shore.ring.end(), turned);
  for (mapfiles::DetailLine& line : tile.lines) std::for_each(line.points.begin(), line.points.end(), turned);
  for (mapfiles::DetailTown& town : tile.towns) turned(town.place);
  return tile;
}

// The detail map of the planned path in its own world window, from the file that
// maps keep open. A file that cannot be opened or read throws base::IoError before
// anything is drawn.
void DrawDetailMapOfPath(graphics::Screen& screen, SceneMaps& maps, const journey::PathExtremes& extremes,
                         const SceneOptions& options) {
  if (!maps.detailMap) maps.detailMap.emplace(DetailMapPath(options.installedDataFolder));
  SetDetailWindow(screen.world, extremes, screen.kernel.GetMaxX(), screen.kernel.GetMaxY());
  const mapfiles::DetailBox box = WindowBox(screen.world);
  std::vector<mapfiles::DetailTile> tiles = maps.detailMap->ReadTiles(box);
  // A view across ±180° shows the tiles of the other side a turn further on.
  for (const double turn : {360.0, -360.0}) {
    if (!(turn > 0 ? box.east > 180.0 : box.west < -180.0)) continue;
    for (mapfiles::DetailTile& tile :
         maps.detailMap->ReadTiles({box.west - turn, box.east - turn, box.south, box.north}))
      tiles.push_back(TurnedTile(std::move(tile), turn));
  }
  earthmap::DrawDetailMap(screen, tiles);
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
  // A window across ±180° takes the map data of the other side in a second pass, the
  // window moved a turn the other way.
  graphics::WorldWindow& world = screen.world;
  const graphics::WorldWindow window = world;
  for (const long double turn : {360.0L, -360.0L}) {
    if (!(turn > 0 ? window.WorldX2 > 180.0L : window.WorldX1 < -180.0L)) continue;
    world.SetWorld(window.WorldX1 - turn, window.WorldX2 - turn, window.WorldY1, window.WorldY2);
    earthmap::DrawEarthMap(screen, map, WorldMapProjection(world), layers);
    world.SetWorld(window.WorldX1, window.WorldX2, window.WorldY1, window.WorldY2);
  }
}

namespace {

// The map's area on the screen for the walk's check that it stays on the map: the
// picture where the picture map is drawn, else the world window's viewport.
void SetMapArea(journey::JourneyState& state, const graphics::DrawingKernel& kernel, const graphics::WorldWindow& world,
                const PictureCache& pictures, const std::string& pictureFile) {
  state.MapRight = world.PixelX2;
  state.MapBottom = world.PixelY2;
  if (!state.PictureMap) return;
  const auto drawn = pictures.pictures.find(pictureFile);
  if (drawn == pictures.pictures.end()) return;
  state.MapRight = std::min(drawn->second.width(), kernel.GetMaxX() + 1) - 1;
  state.MapBottom = std::min(drawn->second.height(), kernel.GetMaxY() + 1) - 1;
}

// The start screen of a prepared walk, its map chosen for the path's extremes.
void DrawStartScreen(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                     const journey::ParameterTexts& texts, const SceneOptions& options,
                     const journey::PathExtremes& extremes) {
  graphics::DrawingKernel& kernel = screen.kernel;
  graphics::WorldWindow& world = screen.world;

  kernel.ClearScreen();
  state.PictureMap = PathFitsPicture(world, extremes, texts.PictureFileName);
  const std::int32_t mx = kernel.GetMaxX();
  const std::int32_t my = kernel.GetMaxY();
  SetMapWindow(world, extremes, mx, my);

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
  if (!mapDrawn && !options.plainWorldMap && PathFitsDetailMap(extremes)) {
    try {
      DrawDetailMapOfPath(screen, maps, extremes, options);
      mapDrawn = true;
    } catch (const base::IoError&) {
      // Nothing of the detail map was drawn: the world map takes its place.
      mapError = std::current_exception();
      SetMapWindow(world, extremes, mx, my);
    }
  }
  if (!mapDrawn) {
    try {
      DrawWorldMap(screen, maps.worldMap, texts.DrawCities);
    } catch (const base::IoError&) {
      if (!mapError) mapError = std::current_exception();
    }
    if (!ShowsTheWholeWorld(extremes)) ClearBesideTheSquare(kernel, MapSquareSide(mx, my));
  }

  SetMapArea(state, kernel, world, maps.pictures, texts.PictureFileName);
  state.LastMapLongitudeDeg = MapLongitudeDeg(world, state.Start.Longitude / astro::DegreeFactor);
  const std::int32_t x0 = world.WorldToPixelX(state.LastMapLongitudeDeg);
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

}  // namespace

void SceneSetup(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                const journey::ParameterTexts& texts, const SceneOptions& options) {
  journey::PrepareJourney(state);
  DrawStartScreen(screen, maps, state, texts, options, state.PathExtremes);
}

void RedrawScene(graphics::Screen& screen, SceneMaps& maps, journey::JourneyState& state,
                 const journey::ParameterTexts& texts, const SceneOptions& options) {
  const journey::PathExtremes walked = journey::WalkedExtremes(state);
  journey::JourneyState again = journey::PreparedAgain(state);
  // A map file that fails stops its map where it is; the path is drawn all the same,
  // and the error passed on once the screen is complete.
  std::exception_ptr mapError;
  try {
    DrawStartScreen(screen, maps, again, texts, options, walked);
  } catch (const base::IoError&) {
    mapError = std::current_exception();
  }
  WindowCanvas canvas(screen);
  // The replay is the same walk; should it ever end sooner, it stops there.
  while (again.StepCount < state.StepCount && !again.SummaryShown) journey::JourneyStep(again, canvas);
  state = again;
  if (mapError) std::rethrow_exception(mapError);
}

}  // namespace scene
