#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/angles.h"
#include "mapfiles/map_point.h"
#include "mapfiles/packed_reader.h"

// The map data files beside the program, opened by bare name in the working directory,
// and the module state that holds what was loaded from them.
//
// Coastlines exist in three forms, each made from the one before:
//
// "ECLGRAPH.DAT", text. One number per line, a decimal real with a period; anything
//   after the number on its line is ignored, and blank lines are passed over. The
//   numbers come in pairs: longitude in degrees counted westward (0 … 360), latitude
//   in degrees. A pair whose first number is 900 or more is a marker: below 990 it
//   ends the current coastline, from 990 on it discards the points gathered since the
//   last coastline end. A pair in which either number is 999 ends the data; a file
//   without one ends at its end just the same (an unpaired last number is dropped).
//   Only the first 4096 bytes of a line are read, the rest is ignored like anything
//   after the number; a number that runs to that cut is refused.
//
// "ERDE.BIN", pairs of little-endian IEEE single floats (first, second), no header:
//   first below 899° in radians (15.690509975429022897): a point, first the eastward
//     longitude (0 … 2·pi), second the latitude, radians;
//   first from 899° up to below 990° in radians (17.278759594743862811): a marker
//     that ends the current polyline;
//   first at 990° in radians or more: the points gathered since the last marker are
//     dropped. The converter ends the file with the end pair 999° in radians,
//     17.435839 (bit pattern 0x418B7C99), twice.
//
// "ERDE_0.BIN", packed word variant (packed_records.h), written by the program from
//   the loaded coastlines (packed_writer.h).
//
// "CITY.DAT", text: a comment block of lines that begin with "%"; the first line that
// does not (an empty one too) ends the block and carries no city. Each of the next 199
// lines is one city (later lines are ignored): name, comma, latitude in degrees,
// comma, eastward longitude in degrees; the name is everything before the first comma
// (Latin-1 bytes, cut to 20 bytes), the latitude everything up to the second comma,
// the longitude the rest. The numbers are decimal reals with a period, spaces around
// them allowed. A city line holds at most 255 bytes; a longer one is no city, and a
// comment line may be of any length.
//
// Every file is opened as base::OpenRegularFile opens it: a named pipe, a device or
// a link to one is refused like a damaged file, and no file is read beyond the size
// it had when it was opened. Damaged files never make a loader write outside its tables: what cannot be loaded
// is refused with base::IoError ("gelesen") naming the file, the list is left
// empty and its loaded flag clear. Each routine below says what it refuses.

namespace mapfiles {

inline constexpr std::string_view EclgraphFile = "ECLGRAPH.DAT";
inline constexpr std::string_view FloatCoastFile = "ERDE.BIN";
inline constexpr std::string_view PackedCoastFile = "ERDE_0.BIN";
inline constexpr std::string_view CityFile = "CITY.DAT";

inline constexpr std::int32_t MaxCities = 199;
inline constexpr std::size_t CityNameLength = 20;   // bytes
inline constexpr std::size_t CityLineLength = 255;  // bytes, of a city line
// Bytes of an "ECLGRAPH.DAT" line that are read; a number with a few hundred digits
// still fits.
inline constexpr std::size_t EclgraphLineLength = 4096;
// The first float of an "ERDE.BIN" pair, radians: from MarkerFirst on a marker, from
// DiscardFirst on the end of the data points that no marker closed.
inline constexpr long double MarkerFirst = 15.690509975429022897L;   // 899°
inline constexpr long double DiscardFirst = 17.278759594743862811L;  // 990°
// Both floats of the end pair written by ConvertEclgraph: 999° in radians rounded to
// single precision.
inline constexpr float EndPairValue = static_cast<float>(999.0L * base::DegreeFactor);

// Called when a map file that the map cannot do without is missing, with the message
// to show the user. It must not return: the program ends. The window layer installs
// one that writes the message as a line on the drawing window, waits for one line of
// confirmation and ends the program; the default writes the message to the standard
// error and ends the program with status 1.
using MissingMapFileHandler = std::function<void(const std::string& message)>;
[[noreturn]] void ExitForMissingMapFile(const std::string& message);

// " Weder "ECLGRAPH.DAT" noch "ERDE.BIN" noch "ERDE_0.BIN" gefunden ! " and the bell
// character: 68 characters, when none of the three coastline files exists.
std::string MissingCoastlinesMessage();
// A blank, the file name in double quotes, " nicht gefunden ! " and the bell
// character, when the map drawing misses a map file.
std::string MissingMapFileMessage(std::string_view fileName);

// Everything loaded from the map files, and what the loaders work with. Made empty:
// nothing is loaded.
struct MapFiles {
  PolylineList CoastLines;
  PolylineList CityList;               // entry 0 holds the cities; count 1 once loaded
  std::vector<std::string> CityNames;  // parallel to the city points, Latin-1, at most 20 bytes each
  PointTable PointBuffer{};            // where a polyline is assembled while loading
  PackedReader Reader;                 // the one packed file open at a time
  MissingMapFileHandler missingMapFile = ExitForMissingMapFile;
};

// Calls the handler of files with message; should the handler return after all, the
// program still ends (status 1).
[[noreturn]] void ReportMissingMapFile(const MapFiles& files, const std::string& message);

// Makes target ("ERDE.BIN") from source ("ECLGRAPH.DAT"). Nothing happens when source
// is not readable. Each pair: a point's westward longitude λ becomes 360 − λ, then
// both numbers are multiplied by pi/180 and rounded to single precision; markers are
// only converted to radians. After the data comes the end pair. Throws IoError
// ("gelesen", naming source) for a number field that is not a number or exceeds the
// single-precision range, and for a failed read; IoError ("geschrieben", naming
// target) for a failed write. target is replaced only once it is complete, so a
// failure leaves the file that was there before.
void ConvertEclgraph(const std::string& source = std::string(EclgraphFile),
                     const std::string& target = std::string(FloatCoastFile));

// Fills files.CoastLines from the float file fileName ("ERDE.BIN"), assembling each
// polyline in files.PointBuffer; every point with its rectangular part; two markers in a
// row give an empty Polyline. Does not set loaded. Refuses (IoError "gelesen") a file
// whose length is not a whole number of pairs, a point with a NaN or infinite number,
// a polyline of more than 201 points (refused when the 202nd point comes, even if a
// later pair would drop it) and a 702nd polyline.
void ReadFloatCoastlines(MapFiles& files, const std::string& fileName = std::string(FloatCoastFile));

// Fills files.CoastLines from the best coastline file there is, unless it is loaded:
// "ERDE_0.BIN" if readable (LoadPackedCoastlines; a damaged one is refused, not
// passed over); else "ERDE.BIN", made first from "ECLGRAPH.DAT" when missing. When
// none of the three exists, reports MissingCoastlinesMessage() through the handler,
// which ends the program. Sets loaded on success.
void LoadCoastlines(MapFiles& files);

// Fills files.CoastLines from the packed word-variant file fileName ("ERDE_0.BIN")
// and sets loaded: one Polyline per block, whatever its StartFlag, its points decoded
// in single precision as every reader does and each point's longitude brought into
// [0, 2·pi] once. Refuses (IoError "gelesen") a damaged file (packed_reader.h), a
// block of more than 200 DeltaRecords and a 702nd block.
void LoadPackedCoastlines(MapFiles& files, const std::string& fileName = std::string(PackedCoastFile));

// Fills files.CityList (entry 0) and files.CityNames from fileName ("CITY.DAT") and
// sets loaded, unless loaded or fileName is not readable (then nothing happens, no
// message, and a later call tries again). A city line is skipped, and the others
// load, when it has fewer than two commas, when a number field is not a decimal
// number with a period, when the latitude lies outside ±90° or the longitude
// outside ±360°, or when it is longer than CityLineLength. The points are (lon, lat,
// radius 1) in radians with their rectangular part. Throws IoError ("gelesen") only
// for a file that is no regular file and for a failed read.
void LoadCities(MapFiles& files, const std::string& fileName = std::string(CityFile));

// Release what the loaders allocated and clear the loaded flags; each acts only when
// its list is loaded.
void FreeCoastlines(MapFiles& files);
void FreeCities(MapFiles& files);

}  // namespace mapfiles
