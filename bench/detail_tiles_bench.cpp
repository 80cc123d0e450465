// Cost of reading the detail map's tiles of one view: a square of 40 km around
// Lisbon, Copenhagen, the Oslofjord and the Stockholm archipelago from the shipped
// data/DETAIL.BIN, with the file opened once (as the scene keeps it) and with the
// opening (header and tile index) counted in.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "mapfiles/detail_map.h"

#ifndef SONNENPFAD_DATA_DIR
#error "SONNENPFAD_DATA_DIR must name the folder of the shipped map files"
#endif

namespace {

constexpr double ViewKm = 40.0;
constexpr double KmPerDegree = 111.32;  // of latitude

struct Place {
  const char* name;
  double lon, lat;
};
constexpr Place Places[] = {
    {"Lisbon", -9.14, 38.72},
    {"Copenhagen", 12.57, 55.68},
    {"Oslofjord", 10.7, 59.9},
    {"Stockholm archipelago", 18.1, 59.3},
};

const std::string File = std::string(SONNENPFAD_DATA_DIR) + "/" + std::string(mapfiles::DetailMapFile);

// The square of ViewKm around the place, a kilometre east as long as one north.
mapfiles::DetailBox ViewAround(const Place& place) {
  const double halfLat = ViewKm / 2 / KmPerDegree;
  const double halfLon = halfLat / std::cos(place.lat * std::numbers::pi / 180.0);
  return {place.lon - halfLon, place.lon + halfLon, place.lat - halfLat, place.lat + halfLat};
}

std::size_t PointsOf(const std::vector<mapfiles::DetailTile>& tiles) {
  std::size_t points = 0;
  for (const mapfiles::DetailTile& tile : tiles) {
    for (const mapfiles::ShorePolygon& shore : tile.shores) points += shore.ring.size();
    for (const mapfiles::DetailLine& line : tile.lines) points += line.points.size();
    points += tile.towns.size();
  }
  return points;
}

void ReadView(benchmark::State& state, const Place& place, bool opening) {
  const mapfiles::DetailBox box = ViewAround(place);
  const mapfiles::DetailMap open(File);
  std::size_t tiles = 0, points = 0;
  for (auto _ : state) {
    const std::vector<mapfiles::DetailTile> read =
        opening ? mapfiles::DetailMap(File).ReadTiles(box) : open.ReadTiles(box);
    tiles = read.size();
    points = PointsOf(read);
    benchmark::DoNotOptimize(read.data());
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["points"] = static_cast<double>(points);
}

void RegisterAll() {
  for (const Place& place : Places) {
    benchmark::RegisterBenchmark((std::string("ReadTiles/") + place.name).c_str(), [&place](benchmark::State& state) {
      ReadView(state, place, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("OpenAndReadTiles/") + place.name).c_str(), [&place](
                                                                                              benchmark::State& state) {
      ReadView(state, place, true);
    })->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
