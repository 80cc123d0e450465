/*
 * Chooses and sets the world window for a walk's map, and brings longitudes and map points into
 * it. PathView turns the path's extremes into a rectangle in degrees; SetMapWindow and
 * SetDetailWindow lay it on the same square viewport, and WindowBox reads the window back as the
 * range of tiles, so it has to follow SetDetailWindow. Extremes and map points come in radians
 * while windows are in degrees, with Degrees in between.
 */
#include "scene/scene_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "astro/maths.h"
#include "base/files.h"

namespace scene {

namespace {

long double Degrees(long double radians) { return radians / astro::DegreeFactor; }

}  // namespace

void SetFixedWindow(graphics::WorldWindow& world, const FixedWindow& window) {
  world.SetViewport(window.pixelX1, window.pixelX2, window.pixelY1, window.pixelY2);
  world.SetWorld(window.lonDeg1, window.lonDeg2, window.latDeg1, window.latDeg2);
}

bool PathFitsPicture(graphics::WorldWindow& world, const journey::PathExtremes& extremes,
                     const std::string& pictureFile) {
  // The test window stays set on return, whatever the answer, so the caller has to set the drawing
  // window afterwards.
  SetFixedWindow(world, PictureTestWindow);
  return base::FileReadable(pictureFile) && world.WorldToPixelX(Degrees(extremes.West.Longitude)) > 0 &&
         world.WorldToPixelX(Degrees(extremes.East.Longitude)) < PictureFitRight &&
         world.WorldToPixelY(Degrees(extremes.South.Latitude)) < PictureFitBottom &&
         world.WorldToPixelY(Degrees(extremes.North.Latitude)) > 0;
}

bool ShowsTheWholeWorld(const journey::PathExtremes& extremes) {
  // A span of exactly pi still gets the map sized to the path.
  return extremes.East.Longitude - extremes.West.Longitude > astro::Pi;
}

void SetMapWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxX,
                  std::int32_t maxY) {
  if (ShowsTheWholeWorld(extremes)) {
    // With maxX 1023 the last row is 511, which gives 1024 by 512 pixels for 360° by 180°.
    world.SetViewport(0, maxX, 0, maxX / 2);
    world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
    return;
  }
  const PathViewBox view = PathView(extremes);
  const std::int32_t side = MapSquareSide(maxX, maxY);
  world.SetViewport(0, side, 0, side);
  world.SetWorld(view.west, view.east, view.south, view.north);
}

PathViewBox PathView(const journey::PathExtremes& extremes) {
  const long double west = Degrees(extremes.West.Longitude);
  const long double east = Degrees(extremes.East.Longitude);
  const long double south = Degrees(extremes.South.Latitude);
  const long double north = Degrees(extremes.North.Latitude);
  const long double middleLon = (west + east) / 2;
  const long double middleLat = (south + north) / 2;
  const long double eastFactor = std::cos(middleLat * astro::DegreeFactor);  // degrees north per degree east
  // At middle latitude 60° the factor is 0.5: a path 1.8° high and 1.8° wide asks for 2.0 and 1.0,
  // so the view becomes 2° high and 4° wide. For a path of a single point MapMinSide wins, which
  // keeps the window from having no size.
  const long double side = std::max({(north - south) / PathShare, (east - west) * eastFactor / PathShare, MapMinSide});
  const long double halfHeight = side / 2;
  const long double halfWidth = halfHeight / eastFactor;
  return {middleLon - halfWidth, middleLon + halfWidth, middleLat - halfHeight, middleLat + halfHeight};
}

bool PathFitsDetailMap(const journey::PathExtremes& extremes) {
  // Written as a negated "less than", so that a span that is not a number is refused too.
  if (!(extremes.East.Longitude - extremes.West.Longitude < DetailMapMaxSpan &&
        extremes.North.Latitude - extremes.South.Latitude < DetailMapMaxSpan))
    return false;
  // The view is larger than the path and can pass a pole that the path does not reach: from 88° to
  // 89.9° north it ends at about 90.006° or beyond.
  const PathViewBox view = PathView(extremes);
  return view.south > -90.0L && view.north < 90.0L;
}

void SetDetailWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxX,
                     std::int32_t maxY) {
  const PathViewBox view = PathView(extremes);
  const std::int32_t side = MapSquareSide(maxX, maxY);
  world.SetViewport(0, side, 0, side);
  world.SetWorld(view.west, view.east, view.south, view.north);
}

long double MapLongitudeDeg(const graphics::WorldWindow& world, long double longitudeDeg) {
  const long double middle = (world.WorldX1 + world.WorldX2) / 2;
  // For a window centred on 185°, longitude -179° gives 364 / 360, rounded to one turn, hence
  // 181°.
  return longitudeDeg + 360.0L * std::nearbyint((middle - longitudeDeg) / 360.0L);
}

mapfiles::DetailBox WindowBox(const graphics::WorldWindow& world) {
  return {static_cast<double>(world.WorldX1), static_cast<double>(world.WorldX2), static_cast<double>(world.WorldY1),
          static_cast<double>(world.WorldY2)};
}

std::string DetailMapPath(const std::string& installedDataFolder) {
  std::string inWorkingFolder(mapfiles::DetailMapFile);
  std::error_code error;
  // The error code keeps exists from throwing; a failed query counts as no file there and leads to
  // the installed folder.
  if (installedDataFolder.empty() || std::filesystem::exists(inWorkingFolder, error)) return inWorkingFolder;
  return (std::filesystem::path(installedDataFolder) / inWorkingFolder).string();
}

// The lambda reads world afresh for each point, so the window must stay unchanged while a map is
// being drawn. Points outside the window are not held back.
earthmap::MapProjection WorldMapProjection(const graphics::WorldWindow& world) {
  return {
      .copyPoint = [](const mapfiles::MapPoint& source, mapfiles::MapPoint& destination) { destination = source; },
      .project = [&world](const mapfiles::MapPoint& point, std::int32_t& x,
                          std::int32_t& y) { ProjectMapPoint(world, point, x, y); },
      .isVisible = [](const mapfiles::MapPoint&) { return true; },
  };
}

void ProjectMapPoint(const graphics::WorldWindow& world, const mapfiles::MapPoint& point, std::int32_t& x,
                     std::int32_t& y) {
  long double lon = point.lon;
  // A stored 350° becomes -10°, while exactly pi stays at the right edge, 180°.
  if (lon > astro::Pi) lon -= astro::TwoPi;
  x = world.WorldToPixelX(Degrees(lon));
  y = world.WorldToPixelY(Degrees(point.lat));
}

}  // namespace scene
