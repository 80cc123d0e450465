#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The text files that extract.js writes and mapgen reads, and the text map files
// (ECLGRAPH.DAT, CITY.DAT) that mapgen writes from them.
namespace mapgen::sources {

// One source vertex.
//   lon  degrees, east positive (-180 to 180, or 0 to 360 in the 110m land)
//   lat  degrees, north positive
struct GeoPoint {
  double lon = 0;
  double lat = 0;
};

using SourceLine = std::vector<GeoPoint>;

// One city of the source list.
//   name  UTF-8;  lat, lon  degrees (north and east positive) as decimal texts
struct SourceCity {
  std::string name;
  std::string lat;
  std::string lon;
};

struct CitySource {
  std::vector<std::string> comments;  // UTF-8, without the leading "# "
  std::vector<SourceCity> cities;
};

// Reads a .lines file: "lon lat" per line, an empty line after each polyline, "#"
// lines ignored. Throws std::runtime_error naming the file and line on a malformed
// line.
std::vector<SourceLine> ReadLines(const std::filesystem::path& file);

// Reads cities.txt: "# " comment lines, then "name<TAB>lat<TAB>lon" per city.
CitySource ReadCities(const std::filesystem::path& file);

// Inserts evenly spaced points into every segment longer than maxDlonDeg in
// longitude or maxDlatDeg in latitude, so that no step exceeds either (degrees).
SourceLine Densify(const SourceLine& line, double maxDlonDeg, double maxDlatDeg);

// Cuts a line into pieces of at most maxPoints points (at least 2), as even as
// possible; each piece begins on the last point of the one before, so that the
// pieces draw the line without a gap.
std::vector<SourceLine> CutIntoPieces(const SourceLine& line, std::size_t maxPoints);

// Writes the coastlines as ECLGRAPH.DAT: one number per line, each point as its
// longitude counted westward (360 - east, 0 to 360) and its latitude, a marker pair
// 900, 0 after each line and 999, 999 at the end. The east longitudes must lie in
// 0 to 360.
void WriteEclgraph(const std::filesystem::path& file, const std::vector<SourceLine>& lines);

// Writes CITY.DAT in Latin-1: the comments as "%" lines, an empty line that ends
// the comment block, then "name,lat,lon" per city. Throws std::runtime_error when a
// name has a comma, a character outside Latin-1 or more than 20 bytes, or when the
// list holds more than 199 cities.
void WriteCityDat(const std::filesystem::path& file, const CitySource& source);

}  // namespace mapgen::sources
