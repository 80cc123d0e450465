/*
 * Turns the coastline and city files into the polyline lists of a MapFiles. Coastline text is
 * converted to a float file, which is then read pair by pair, unless a packed file is readable and
 * takes precedence. Both coastline loaders assemble one line at a time in the shared PointBuffer
 * and hand it to MakePolyline; the city loader gathers points and names in locals and installs
 * them together. A loaded flag is set only after success, and a failed coastline load clears its
 * list before the error goes on.
 */
#include "mapfiles/map_files.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/angles.h"
#include "base/files.h"
#include "base/io_error.h"
#include "base/number_text.h"
#include "base/replacing_file.h"
#include "mapfiles/file_access.h"

namespace mapfiles {

// The value goes into the float file bit for bit, so a platform whose long double arithmetic
// rounds it differently must fail to build.
static_assert(std::bit_cast<std::uint32_t>(EndPairValue) == 0x418B7C99u, "999° in radians as a single float");

namespace {

constexpr std::size_t PairSize = 8;                            // bytes: two floats
// Point 0 comes from the StartRecord and takes one buffer entry, so the deltas have one fewer.
constexpr std::int32_t MaxPackedDeltas = PointBufferSize - 1;  // a loaded block is at most 201 points

// The carriage return counts as blank, so one left over from a CR LF line end does not spoil the
// last number of a line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Returns i itself when no digit stands there; LeadingNumber compares the result with its start to
// tell whether there were digits.
std::size_t DigitsFrom(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i;
}

// The decimal real at the start of text (after blanks): sign, digits with an optional
// period and further digits, an optional exponent; empty when the text does not begin
// with one. Whatever follows the number is not part of it.
std::string_view LeadingNumber(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t i = start;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t integerEnd = DigitsFrom(text, i);
  std::size_t end = integerEnd;
  // Digits on either side of the period suffice: "5." and ".5" are numbers, a lone "." or "+" is
  // not.
  bool digits = integerEnd > i;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fractionEnd = DigitsFrom(text, end + 1);
    digits = digits || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!digits) return {};
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t e = end + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    const std::size_t exponentEnd = DigitsFrom(text, e);
    // An exponent counts only with at least one digit: "12.5e+" yields "12.5", and the rest is
    // ignored as trailing text.
    if (exponentEnd > e) end = exponentEnd;
  }
  // The result is a view into text, not a copy; Next compares its end with the end of the line to
  // detect a number that touches the cut.
  return text.substr(start, end - start);
}

// Reads the numbers of "ECLGRAPH.DAT", one per line.
class NumberLines {
 public:
  explicit NumberLines(const std::string& fileName) : fileName_(fileName), file_(detail::OpenForReading(fileName)) {}

  // The number of the next line that is not blank, as a single float; nothing at the
  // end of the file.
  std::optional<float> Next() {
    for (;;) {
      const std::optional<base::TextLine> line = base::ReadTextLine(file_.get(), fileName_, EclgraphLineLength);
      if (!line) return std::nullopt;
      // Blank lines are counted too, so the number in an error message is the line's place in the
      // file.
      ++lineNumber_;
      const std::string_view text(line->text);
      if (Trimmed(text).empty()) continue;
      const std::string_view number = LeadingNumber(text);
      // A number that reaches the cut may go on beyond it.
      if (line->cut && number.data() + number.size() == text.data() + text.size())
        Refuse("Zahl l\xE4nger als " + std::to_string(EclgraphLineLength) + " Bytes");
      const base::RealParse parsed = base::ParseReal(number);
      if (number.empty() || parsed.errorPosition != 0) Refuse("keine Zahl");
      const auto value = static_cast<float>(parsed.value);
      // A value too large for a float, such as 1e39, has become infinite in the conversion and is
      // caught here; one too small merely becomes zero or loses digits.
      if (std::isinf(value))
        Refuse("Zahl au\xDF"
               "erhalb des Wertebereichs");
      return value;
    }
  }

 private:
  [[noreturn]] void Refuse(const std::string& what) const {
    throw base::IoError(fileName_, "gelesen", "Zeile " + std::to_string(lineNumber_) + ": " + what);
  }

  std::string fileName_;
  detail::File file_;
  std::int64_t lineNumber_ = 0;
};

// Shifting puts the low byte first whatever the machine's byte order: 0x418B7C99 is written as 99
// 7C 8B 41. FloatAt is the inverse.
void AppendFloat(std::vector<std::uint8_t>& bytes, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
}

float FloatAt(const std::uint8_t* bytes) {
  return std::bit_cast<float>(std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                              std::uint32_t{bytes[3]} << 24);
}

void ClearList(PolylineList& list) {
  // Goes through the whole table rather than just the first count entries, so no line survives
  // from an earlier load.
  for (Polyline& line : list.lines) line = Polyline{};
  list.count = 0;
  list.loaded = false;
}

}  // namespace

void ExitForMissingMapFile(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(EXIT_FAILURE);
}

std::string MissingCoastlinesMessage() {
  return " Weder \"" + std::string(EclgraphFile) + "\" noch \"" + std::string(FloatCoastFile) + "\" noch \"" +
         std::string(PackedCoastFile) + "\" gefunden ! \a";
}

std::string MissingMapFileMessage(std::string_view fileName) {
  return " \"" + std::string(fileName) + "\" nicht gefunden ! \a";
}

void ReportMissingMapFile(const MapFiles& files, const std::string& message) {
  // An empty handler is skipped, and the program then ends without a message.
  if (files.missingMapFile) files.missingMapFile(message);
  std::exit(EXIT_FAILURE);
}

// All pairs are gathered in memory before target is opened for replacement, so a bad number in
// source throws while target is still untouched.
void ConvertEclgraph(const std::string& source, const std::string& target) {
  if (!base::FileReadable(source)) return;
  NumberLines numbers(source);
  std::vector<std::uint8_t> bytes;
  for (;;) {
    const std::optional<float> first = numbers.Next();
    const std::optional<float> second = first ? numbers.Next() : std::nullopt;
    // 999 is exact in single precision, so plain equality finds it. Testing second first also
    // covers a missing first, since second is read only after a first.
    if (!second || *first == 999.0f || *second == 999.0f) break;
    long double lon = *first;
    // Longitude 10 west becomes 350 and is stored as about 6.10865. A marker of 950 is stored as
    // about 16.5806, between MarkerFirst and DiscardFirst, so it reads back as a line end.
    if (*first < 900.0f) lon = 360.0L - lon;  // westward to eastward; markers stay
    AppendFloat(bytes, static_cast<float>(lon * base::DegreeFactor));
    AppendFloat(bytes, static_cast<float>(*second * base::DegreeFactor));
  }
  // The two floats form one pair. Being above DiscardFirst, it makes ReadFloatCoastlines drop
  // points that no marker closed.
  AppendFloat(bytes, EndPairValue);
  AppendFloat(bytes, EndPairValue);
  base::ReplacingFile file(target);
  std::fwrite(bytes.data(), 1, bytes.size(), file.File());
  file.Commit();
}

void ReadFloatCoastlines(MapFiles& files, const std::string& fileName) {
  PolylineList& list = files.CoastLines;
  ClearList(list);
  const std::vector<std::uint8_t> bytes = detail::ReadWholeFile(fileName);
  if (bytes.size() % PairSize != 0) throw base::IoError(fileName, "gelesen", "die Datei endet mitten in einem Paar");
  try {
    // Number of points in PointBuffer since the last marker; any still there when the data ends
    // are dropped, as no line is made after the loop.
    std::int32_t gathered = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += PairSize) {
      const float first = FloatAt(&bytes[offset]);
      const float second = FloatAt(&bytes[offset + 4]);
      const auto refuse = [&](const std::string& what) {
        throw base::IoError(fileName, "gelesen", "Paar " + std::to_string(offset / PairSize + 1) + ": " + what);
      };
      // NaN compares false with both limits and would otherwise pass silently as a discard marker.
      if (std::isnan(first)) refuse("keine Zahl");
      if (first < MarkerFirst) {
        if (!std::isfinite(first) || !std::isfinite(second)) refuse("Punkt ohne endliche Koordinaten");
        // Tested before the store, so the last index written is PointBufferSize - 1.
        if (gathered == PointBufferSize) refuse("Linie mit mehr als 201 Punkten");
        files.PointBuffer[gathered++] = MapPointAt(first, second);
      } else if (first < DiscardFirst) {
        if (list.count == MaxPolylines) refuse("mehr als 701 Linien");
        list.lines[list.count++] = MakePolyline({files.PointBuffer.data(), static_cast<std::size_t>(gathered)});
        gathered = 0;
      } else {
        gathered = 0;  // not closed by a marker: dropped
      }
    }
  } catch (...) {
    ClearList(list);
    throw;
  }
}

void LoadCoastlines(MapFiles& files) {
  if (files.CoastLines.loaded) return;
  const std::string packed(PackedCoastFile);
  const std::string floats(FloatCoastFile);
  if (base::FileReadable(packed)) {
    LoadPackedCoastlines(files, packed);
    return;
  }
  if (!base::FileReadable(floats)) ConvertEclgraph();
  // ConvertEclgraph does nothing when its source is unreadable, so this second test tells whether
  // any coastline file exists.
  if (!base::FileReadable(floats)) ReportMissingMapFile(files, MissingCoastlinesMessage());
  ReadFloatCoastlines(files, floats);
  files.CoastLines.loaded = true;
}

void LoadPackedCoastlines(MapFiles& files, const std::string& fileName) {
  PolylineList& list = files.CoastLines;
  PackedReader& reader = files.Reader;
  ClearList(list);
  try {
    OpenPackedFile(reader, fileName, PackedVariant::Word);
    while (!PackedFileAtEnd(reader)) {
      const StartRecord start = ReadStartRecord(reader);
      const std::string block = "Block " + std::to_string(list.count + 1) + ": ";
      // Must come before decoding: the loop below writes entries 1 to n of PointBuffer, and 200
      // deltas just fill it up to index 200.
      if (start.n > MaxPackedDeltas)
        throw base::IoError(fileName, "gelesen", block + std::to_string(start.n) + " Deltas, mehr als 200");
      if (list.count == MaxPolylines) throw base::IoError(fileName, "gelesen", block + "mehr als 701 Linien");
      ReadDeltaBlock(reader, start.n);
      RunningPosition position = StartOf(start);
      files.PointBuffer[0] = MapPointAt(position.lon, position.lat);
      for (std::int32_t i = 0; i < start.n; ++i) {
        Advance(position, BlockDelta(reader, i));
        // Only the stored copy is wrapped: a running 7.0 is stored as about 0.7168. Wrapping
        // position itself would add a rounding that the following deltas would carry along.
        float lon = position.lon;  // the running longitude itself stays as it is
        if (lon > base::TwoPi) {
          lon = static_cast<float>(lon - base::TwoPi);
        } else if (lon < 0.0f) {
          lon = static_cast<float>(lon + base::TwoPi);
        }
        files.PointBuffer[i + 1] = MapPointAt(lon, position.lat);
      }
      list.lines[list.count++] = MakePolyline({files.PointBuffer.data(), static_cast<std::size_t>(start.n) + 1});
    }
    ClosePackedFile(reader);
  } catch (...) {
    // The reader belongs to files and is used again by later loads, so it is closed on failure as
    // well.
    ClosePackedFile(reader);
    ClearList(list);
    throw;
  }
  list.loaded = true;
}

void LoadCities(MapFiles& files, const std::string& fileName) {
  if (files.CityList.loaded || !base::FileReadable(fileName)) return;
  const detail::File file = detail::OpenForReading(fileName);
  // The comment block, with the first line after it.
  while (const std::optional<base::TextLine> line = base::ReadTextLine(file.get(), fileName, CityLineLength))
    if (line->text.empty() || line->text.front() != '%') break;

  std::vector<MapPoint> points;
  std::vector<std::string> names;
  // n counts lines read, not cities accepted, so a skipped line uses up one of the 199 places.
  for (std::int32_t n = 0; n < MaxCities; ++n) {
    const std::optional<base::TextLine> line = base::ReadTextLine(file.get(), fileName, CityLineLength);
    if (!line) break;
    if (line->cut) continue;  // its numbers may lie beyond the cut
    const std::string_view text(line->text);
    const std::size_t comma1 = text.find(',');
    if (comma1 == std::string::npos) continue;
    const std::size_t comma2 = text.find(',', comma1 + 1);
    if (comma2 == std::string::npos) continue;
    const base::RealParse lat = base::ParseReal(Trimmed(text.substr(comma1 + 1, comma2 - comma1 - 1)));
    const base::RealParse lon = base::ParseReal(Trimmed(text.substr(comma2 + 1)));
    if (lat.errorPosition != 0 || lon.errorPosition != 0) continue;
    // Written as a negated "within" test so that NaN is rejected too.
    if (!(std::fabs(lat.value) <= 90.0L) || !(std::fabs(lon.value) <= 360.0L)) continue;
    // Point and name are added together, after every check has passed; this keeps index i of
    // CityNames on point i.
    points.push_back(MapPointAt(lon.value * base::DegreeFactor, lat.value * base::DegreeFactor));
    names.emplace_back(text.substr(0, std::min(comma1, CityNameLength)));
  }
  // Nothing in files changes until here, so a failed read leaves the city list and names as they
  // were. A file without a valid city still counts as loaded, with an empty point list.
  files.CityList.lines[0] = MakePolyline(points);
  files.CityList.count = 1;
  files.CityNames = std::move(names);
  files.CityList.loaded = true;
}

void FreeCoastlines(MapFiles& files) { ReleasePolylines(files.CoastLines); }

void FreeCities(MapFiles& files) {
  if (!files.CityList.loaded) return;
  ReleasePolylines(files.CityList);
  files.CityNames.clear();
  // clear keeps the vector's capacity; this asks for that memory to be given back.
  files.CityNames.shrink_to_fit();
}

}  // namespace mapfiles
