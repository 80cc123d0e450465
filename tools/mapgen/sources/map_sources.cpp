/*
 * Reads line and city sources from text, reshapes lines in memory and writes the two text data
 * files. The readers stop at the first malformed row with its file and line number, while the
 * writers check the limits of the output formats. Densify bounds the step between neighbouring
 * points, and CutIntoPieces bounds the number of points per line. Both return new lines and keep
 * the original points unchanged.
 */
#include "tools/mapgen/sources/map_sources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "base/latin1.h"

namespace mapgen::sources {
namespace {

constexpr std::size_t MaxCities = 199;    // the loader reads no more
constexpr std::size_t MaxNameBytes = 20;  // the loader keeps no more

[[noreturn]] void Fail(const std::filesystem::path& file, int lineNo, const std::string& what) {
  throw std::runtime_error(file.string() + ":" + std::to_string(lineNo) + ": " + what);
}

// The whole text must be consumed: an empty field, a leading blank or plus sign, or a trailing
// carriage return makes it fail. The decimal separator is a point whatever the locale.
bool ParseNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::ifstream OpenForReading(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + file.string());
  return in;
}

std::ofstream OpenForWriting(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + file.string());
  return out;
}

// Closing flushes the buffer, and earlier write errors stay set in the stream, so this one check
// covers all output. The destructor would drop such an error silently.
void Close(std::ofstream& out, const std::filesystem::path& file) {
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Fixed4(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  // "-0.0000" would read back as 0 anyway; write it as such.
  return std::string_view(text) == "-0.0000" ? "0.0000" : text;
}

}  // namespace

std::vector<SourceLine> ReadLines(const std::filesystem::path& file) {
  std::ifstream in = OpenForReading(file);
  std::vector<SourceLine> lines;
  SourceLine current;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.starts_with('#')) continue;
    // Blank lines separate source lines, and several in a row count as one. A comment does not end
    // the current line.
    if (text.empty()) {
      if (!current.empty()) lines.push_back(std::move(current));
      current.clear();
      continue;
    }
    const std::size_t blank = text.find(' ');
    GeoPoint p;
    if (blank == std::string::npos || !ParseNumber(std::string_view(text).substr(0, blank), p.lon) ||
        !ParseNumber(std::string_view(text).substr(blank + 1), p.lat)) {
      Fail(file, lineNo, "expected \"lon lat\", got \"" + text + "\"");
    }
    current.push_back(p);
  }
  // The last line needs no blank line after it.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

CitySource ReadCities(const std::filesystem::path& file) {
  std::ifstream in = OpenForReading(file);
  CitySource source;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    if (text.starts_with('#')) {
      if (!source.cities.empty()) Fail(file, lineNo, "comment after the first city");
      source.comments.push_back(text.substr(text.starts_with("# ") ? 2 : 1));
      continue;
    }
    const std::size_t tab1 = text.find('\t');
    // Searching on from npos + 1 would wrap round to the start of the text, so a missing first tab
    // is passed on as a missing second one, and one check covers both.
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : text.find('\t', tab1 + 1);
    SourceCity city;
    double number = 0;
    if (tab2 == std::string::npos) Fail(file, lineNo, "expected name, latitude and longitude");
    city.name = text.substr(0, tab1);
    city.lat = text.substr(tab1 + 1, tab2 - tab1 - 1);
    city.lon = text.substr(tab2 + 1);
    // The parsed number is discarded; the fields stay as text so that the output repeats the
    // source's digits. A third tab would end up in the longitude and fail here.
    if (!ParseNumber(city.lat, number) || !ParseNumber(city.lon, number)) {
      Fail(file, lineNo, "latitude or longitude is not a number");
    }
    source.cities.push_back(std::move(city));
  }
  return source;
}

SourceLine Densify(const SourceLine& line, double maxDlonDeg, double maxDlatDeg) {
  SourceLine dense;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      const GeoPoint a = line[i - 1];
      const GeoPoint b = line[i];
      // The axis that needs more parts decides. With limits 4.5 and 2.0, a step of 10 in longitude
      // and 3 in latitude needs max(1, 3, 2) = 3 parts, so two points are inserted, at one third
      // and two thirds.
      const double parts = std::max(
          {1.0, std::ceil(std::abs(b.lon - a.lon) / maxDlonDeg), std::ceil(std::abs(b.lat - a.lat) / maxDlatDeg)});
      for (int k = 1; k < static_cast<int>(parts); ++k) {
        const double t = k / parts;
        dense.push_back({a.lon + t * (b.lon - a.lon), a.lat + t * (b.lat - a.lat)});
      }
    }
    dense.push_back(line[i]);
  }
  return dense;
}

std::vector<SourceLine> CutIntoPieces(const SourceLine& line, std::size_t maxPoints) {
  // A limit of 1 would make the divisor below zero.
  if (maxPoints < 2) throw std::invalid_argument("CutIntoPieces: pieces need two points");
  if (line.size() <= maxPoints) return {line};
  const std::size_t segments = line.size() - 1;
  // Neighbouring pieces share their boundary point, so the count is by segments, rounded up. For
  // 11 points and a limit of 4, 10 segments give (10 + 2) / 3 = 4 pieces ending at indices 2, 5, 7
  // and 10, which hold 3, 4, 3 and 4 points.
  const std::size_t pieces = (segments + maxPoints - 2) / (maxPoints - 1);
  std::vector<SourceLine> out;
  std::size_t begin = 0;
  for (std::size_t k = 1; k <= pieces; ++k) {
    const std::size_t end = segments * k / pieces;  // index of the piece's last point
    out.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(begin),
                     line.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    begin = end;
  }
  return out;
}

void WriteEclgraph(const std::filesystem::path& file, const std::vector<SourceLine>& lines) {
  std::ofstream out = OpenForWriting(file);
  for (const SourceLine& line : lines) {
    for (const GeoPoint& p : line) {
      if (p.lon < 0 || p.lon > 360) {
        throw std::runtime_error("ECLGRAPH.DAT: east longitude " + std::to_string(p.lon) + " outside 0 to 360");
      }
      // Longitude is written as degrees west, one number per row: 10 east becomes 350.0000. The
      // range check keeps it within 0 to 360, so it cannot be mistaken for the 900 that ends a
      // line or the 999 that ends the file.
      out << Fixed4(360 - p.lon) << '\n' << Fixed4(p.lat) << '\n';
    }
    out << "900\n0\n";
  }
  out << "999\n999\n";
  Close(out, file);
}

void WriteCityDat(const std::filesystem::path& file, const CitySource& source) {
  if (source.cities.size() > MaxCities) {
    throw std::runtime_error("CITY.DAT: " + std::to_string(source.cities.size()) + " cities, the loader reads " +
                             std::to_string(MaxCities));
  }
  auto latin1 = [](const std::string& utf8) {
    std::string text = base::Utf8ToLatin1(utf8);
    // A question mark that the source did not have marks a character the conversion had to
    // replace.
    if (std::count(text.begin(), text.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
      throw std::runtime_error("CITY.DAT: \"" + utf8 + "\" is not Latin-1");
    }
    return text;
  };
  std::ofstream out = OpenForWriting(file);
  for (const std::string& comment : source.comments) out << "% " << latin1(comment) << '\n';
  // The loader takes the first line that is no comment as the end of the comments.
  out << '\n';
  for (const SourceCity& city : source.cities) {
    const std::string name = latin1(city.name);
    // The comma separates the fields of a row, so a name holding one would shift the coordinates.
    if (name.find(',') != std::string::npos) {
      throw std::runtime_error("CITY.DAT: the name \"" + city.name + "\" holds a comma");
    }
    // The length is taken after conversion, so an umlaut counts as one byte and not as the two it
    // has in UTF-8.
    if (name.size() > MaxNameBytes) {
      throw std::runtime_error("CITY.DAT: the name \"" + city.name + "\" is longer than " +
                               std::to_string(MaxNameBytes) + " bytes");
    }
    out << name << ',' << city.lat << ',' << city.lon << '\n';
  }
  Close(out, file);
}

}  // namespace mapgen::sources
