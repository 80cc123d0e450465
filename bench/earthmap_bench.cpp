// Cost of the map data files: loading "ERDE.BIN" (700 lines of 200 points, as large as
// the tables allow), "ERDE_0.BIN" made from it and "CITY.DAT" (199 cities); reading a
// packed nibble file block by block as the map drawing does; encoding lines. The files
// are generated into a temporary working directory before the timings start.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "base/angles.h"
#include "mapfiles/line_encoder.h"
#include "mapfiles/map_files.h"
#include "mapfiles/map_point.h"
#include "mapfiles/packed_reader.h"
#include "mapfiles/packed_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace mapfiles;

// These counts size both the fixtures and the item rates: one pass over the lines is 700 × 200 =
// 140 000 points.
constexpr int LineCount = 700;
constexpr int PointsPerLine = 200;
constexpr int CityCount = 199;

// Coastline-like wandering lines: steps of up to 1° in longitude and 0.5° in latitude.
std::vector<std::vector<mapfiles::MapPoint>> MakeLines() {
  std::vector<std::vector<mapfiles::MapPoint>> lines(LineCount);
  for (int k = 0; k < LineCount; ++k) {
    long double lon = 0.009L * k;
    long double lat = -1.2L + 0.0034L * k;
    for (int i = 0; i < PointsPerLine; ++i) {
      lines[k].push_back(mapfiles::MapPointAt(lon, lat));
      lon += 0.017L * std::sin(0.1L * i + k);
      // One correction by a full turn is enough, because a step changes the longitude by at most
      // 0.017 radians.
      if (lon < 0.0L) lon += base::TwoPi;
      if (lon >= base::TwoPi) lon -= base::TwoPi;
      // The latitude needs no wrapping: the cosine steps sum to less than 0.14 radians either way,
      // so lines starting between -1.2 and about 1.18 stay short of the poles at ±1.57.
      lat += 0.0087L * std::cos(0.13L * i + 0.5L * k);
    }
  }
  return lines;
}

void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed before Write returns and can be
  // opened by the next reader.
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Feeds the same lines into three forms: raw floats, the polyline list handed to the packed
// writer, and nibble-encoded bytes. All names are relative, so the working directory must be set
// before the call.
void WriteFixtures() {
  const auto lines = MakeLines();
  std::vector<std::uint8_t> floats;
  const auto put = [&floats](float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    // Shifting out the low byte first gives little-endian order on any host: 1.0f, bits
    // 0x3F800000, becomes 00 00 80 3F.
    for (int s = 0; s < 32; s += 8) floats.push_back(static_cast<std::uint8_t>(bits >> s));
  };
  auto list = std::make_unique<mapfiles::PolylineList>();
  std::vector<std::uint8_t> nibble;
  for (int k = 0; k < LineCount; ++k) {
    for (const mapfiles::MapPoint& p : lines[k]) {
      put(p.lon);
      put(p.lat);
    }
    // A pair with longitude 900° in radians, about 15.7, closes each line; no real longitude
    // reaches it, so it cannot be mistaken for a point.
    put(static_cast<float>(900.0L * base::DegreeFactor));
    put(0.0f);
    list->lines[k] = mapfiles::MakePolyline(lines[k]);
    mapfiles::EncodePackedLine(lines[k], mapfiles::PackedVariant::Nibble, true, nibble);
  }
  put(mapfiles::EndPairValue);
  put(mapfiles::EndPairValue);
  Write("ERDE.BIN", floats);
  Write("ERDE_1.BIN", nibble);
  mapfiles::WritePackedCoastlines(*list, LineCount);

  std::ofstream cities("CITY.DAT", std::ios::binary);
  cities << "% Orte fuer die Messung\n% Name, Breite, Laenge\n\n";
  // The latitude is an integer with ".25" appended as text: j = 0 gives -85.25, j = 85 gives 0.25,
  // and j = 170 starts again at -85.25. Longitudes run from -99.5 to 98.5.
  for (int j = 0; j < CityCount; ++j)
    cities << "Ort Nummer " << j << "," << (j % 170) - 85 << ".25," << j - 99.5 << "\n";
}

void BM_ReadFloatCoastlines(benchmark::State& state) {
  auto files = std::make_unique<mapfiles::MapFiles>();
  for (auto _ : state) {
    mapfiles::ReadFloatCoastlines(*files);
    benchmark::DoNotOptimize(files->CoastLines.count);
  }
  state.SetItemsProcessed(state.iterations() * LineCount * PointsPerLine);
}
BENCHMARK(BM_ReadFloatCoastlines)->Unit(benchmark::kMillisecond);

void BM_LoadPackedCoastlines(benchmark::State& state) {
  auto files = std::make_unique<mapfiles::MapFiles>();
  for (auto _ : state) {
    mapfiles::LoadPackedCoastlines(*files);
    benchmark::DoNotOptimize(files->CoastLines.count);
  }
  state.SetItemsProcessed(state.iterations() * LineCount * PointsPerLine);
}
BENCHMARK(BM_LoadPackedCoastlines)->Unit(benchmark::kMillisecond);

void BM_LoadCities(benchmark::State& state) {
  auto files = std::make_unique<mapfiles::MapFiles>();
  for (auto _ : state) {
    mapfiles::LoadCities(*files);
    benchmark::DoNotOptimize(files->CityNames.size());
    // Freeing belongs to the timed work, so every pass loads into released tables.
    mapfiles::FreeCities(*files);
  }
  state.SetItemsProcessed(state.iterations() * CityCount);
}
BENCHMARK(BM_LoadCities)->Unit(benchmark::kMicrosecond);

// What the map drawing does with a packed file, without the drawing.
void BM_ReadPackedFileBlockByBlock(benchmark::State& state) {
  mapfiles::PackedReader reader;
  std::int64_t points = 0;
  for (auto _ : state) {
    mapfiles::OpenPackedFile(reader, "ERDE_1.BIN");
    float sum = 0.0f;
    // The end of the file ends the loop, not a line count; each pass takes one start record and
    // the delta block whose length it gives.
    while (!mapfiles::PackedFileAtEnd(reader)) {
      const mapfiles::StartRecord start = mapfiles::ReadStartRecord(reader);
      mapfiles::ReadDeltaBlock(reader, start.n);
      mapfiles::RunningPosition p = StartOf(start);
      for (std::int32_t i = 0; i < start.n; ++i) {
        // Deltas accumulate in p, so they must be applied in file order.
        Advance(p, mapfiles::BlockDelta(reader, i));
        const mapfiles::MapPoint point = mapfiles::MapPointAt(p.lon, p.lat);
        sum += point.rect[1];
      }
      // The start record supplies one point and the block n more; the total grows over all
      // iterations, so it is reported without multiplying by them.
      points += start.n + 1;
    }
    mapfiles::ClosePackedFile(reader);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(points);
}
BENCHMARK(BM_ReadPackedFileBlockByBlock)->Unit(benchmark::kMillisecond);

void BM_EncodePackedLine(benchmark::State& state) {
  const auto lines = MakeLines();
  const auto variant = state.range(0) == 0 ? mapfiles::PackedVariant::Word : mapfiles::PackedVariant::Nibble;
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    // Clearing keeps the capacity, so later passes time the encoding without regrowing the buffer.
    out.clear();
    for (const auto& line : lines) mapfiles::EncodePackedLine(line, variant, true, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * LineCount * PointsPerLine);
  state.SetLabel(variant == mapfiles::PackedVariant::Word ? "word" : "nibble");
}
BENCHMARK(BM_EncodePackedLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::string pattern = (fs::temp_directory_path() / "earthmap_bench_XXXXXX").string();
  // mkdtemp overwrites the six X in place, so from here on pattern holds the real directory name.
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path previous = fs::current_path();
  fs::current_path(pattern);
  WriteFixtures();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The process leaves the directory before deleting it, since some systems refuse to remove a
  // current directory.
  fs::current_path(previous);
  fs::remove_all(pattern);
  return 0;
}
