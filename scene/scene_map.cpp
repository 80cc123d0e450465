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
  SetFixedWindow(world, PictureTestWindow);
  return base::FileReadable(pictureFile) && world.WorldToPixelX(Degrees(extremes.West.Longitude)) > 0 &&
         world.WorldToPixelX(Degrees(extremes.East.Longitude)) < PictureFitRight &&
         world.WorldToPixelY(Degrees(extremes.South.Latitude)) < PictureFitBottom &&
         world.WorldToPixelY(Degrees(extremes.North.Latitude)) > 0;
}

void SetMapWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxX,
                  std::int32_t maxY) {
  const long double west = extremes.West.Longitude;
  const long double east = extremes.East.Longitude;
  long double south = extremes.South.Latitude;
  long double north = extremes.North.Latitude;
  if (east - west > astro::Pi) {
    world.SetViewport(0, maxX, 0, maxX / 2);
    world.SetWorld(-180.0L, 180.0L, -90.0L, 90.0L);
    return;
  }
  if (north == south) {
    // A path that never left its start latitude: the aspect test below would divide
    // by zero, and the map would have no height.
    south -= FlatPathHalfHeight;
    north += FlatPathHalfHeight;
  }
  const long double width = east - west;
  const long double height = north - south;
  const long double aspect = static_cast<long double>(maxX) / maxY;
  world.SetViewport(0, maxY, 0, maxY);
  if (width / height >= aspect) {
    world.SetWorld(Degrees(west), Degrees(east), Degrees(south), Degrees(south + width / maxX * maxY));
  } else {
    world.SetWorld(Degrees(west), Degrees(west + height / maxY * maxX), Degrees(south), Degrees(north));
  }
}

DetailView DetailViewOf(const journey::PathExtremes& extremes) {
  const long double west = Degrees(extremes.West.Longitude);
  const long double east = Degrees(extremes.East.Longitude);
  const long double south = Degrees(extremes.South.Latitude);
  const long double north = Degrees(extremes.North.Latitude);
  const long double middleLon = (west + east) / 2;
  const long double middleLat = (south + north) / 2;
  const long double eastFactor = std::cos(middleLat * astro::DegreeFactor);  // degrees north per degree east
  const long double side = std::max(
      {(north - south) / DetailMapPathShare, (east - west) * eastFactor / DetailMapPathShare, DetailMapMinSide});
  const long double halfHeight = side / 2;
  const long double halfWidth = halfHeight / eastFactor;
  return {middleLon - halfWidth, middleLon + halfWidth, middleLat - halfHeight, middleLat + halfHeight};
}

bool PathFitsDetailMap(const journey::PathExtremes& extremes) {
  if (!(extremes.East.Longitude - extremes.West.Longitude < DetailMapMaxSpan &&
        extremes.North.Latitude - extremes.South.Latitude < DetailMapMaxSpan))
    return false;
  const DetailView view = DetailViewOf(extremes);
  return view.west >= -180.0L && view.east <= 180.0L && view.south > -90.0L && view.north < 90.0L;
}

void SetDetailWindow(graphics::WorldWindow& world, const journey::PathExtremes& extremes, std::int32_t maxY) {
  const DetailView view = DetailViewOf(extremes);
  world.SetViewport(0, maxY, 0, maxY);
  world.SetWorld(view.west, view.east, view.south, view.north);
}

mapfiles::DetailBox WindowBox(const graphics::WorldWindow& world) {
  return {static_cast<double>(world.WorldX1), static_cast<double>(world.WorldX2), static_cast<double>(world.WorldY1),
          static_cast<double>(world.WorldY2)};
}

std::string DetailMapPath(const std::string& installedDataFolder) {
  std::string inWorkingFolder(mapfiles::DetailMapFile);
  std::error_code error;
  if (installedDataFolder.empty() || std::filesystem::exists(inWorkingFolder, error)) return inWorkingFolder;
  return (std::filesystem::path(installedDataFolder) / inWorkingFolder).string();
}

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
  if (lon > astro::Pi) lon -= astro::TwoPi;
  x = world.WorldToPixelX(Degrees(lon));
  y = world.WorldToPixelY(Degrees(point.lat));
}

}  // namespace scene
