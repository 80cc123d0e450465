/*
 * Runs a batch of walks from the middle of each cell of a latitude and longitude grid. The grid
 * makes its rows on demand for WriteBatch, and the results go out as CSV, into a picture, or both.
 * The picture writer is created before the batch, so a failure there costs no computing, and it
 * draws only after the batch has handed over the paths.
 */
#include "cli/atlas.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "cli/run.h"

namespace cli {

namespace {

// A degree value as a user would type it: at most 10 significant digits, so that a
// grid of 0.1° gives 51.45 and not 51.4500000000000000004.
std::string DegreeText(long double degrees) {
  char text[48];
  std::snprintf(text, sizeof text, "%.10Lg", degrees);
  return text;
}

// Every kind of error other than MapFile counts as a failed write.
int PictureFailed(std::ostream& err, const PictureError& error) {
  Complain(err, error.what());
  return error.kind() == PictureError::Kind::MapFile ? ExitMapFile : ExitWriteFailed;
}

}  // namespace

AtlasGrid::AtlasGrid(const AtlasOptions& options)
    : options_(options), latCount_(options.latitudes.Count()), lonCount_(options.longitudes.Count()) {}

// Longitude runs fastest: with 3 longitudes, index 7 is latitude 2, longitude 1. Once the grid is
// used up, further calls keep giving nullopt.
std::optional<BatchRow> AtlasGrid::Next() {
  if (next_ >= Size()) return std::nullopt;
  BatchRow row;
  row.index = next_;
  row.place = "Startort " + std::to_string(next_);
  row.lat = DegreeText(options_.latitudes.Middle(next_ / lonCount_));
  row.lon = DegreeText(options_.longitudes.Middle(next_ % lonCount_));
  row.date = options_.dateText;
  row.speed = options_.speedText;
  row.step = options_.stepText;
  row.maxHours = options_.maxHoursText;
  ++next_;
  return row;
}

std::string AtlasTitle(const AtlasOptions& options) {
  return "Sonnenpfad-Atlas " + options.dateText + ": " + options.speedText + " km/h, Schritte von " + options.stepText +
         " km, höchstens " + options.maxHoursText + " h; Startorte alle " + DegreeText(options.latitudes.step) +
         "° Breite und " + DegreeText(options.longitudes.step) + "° Länge";
}

int RunAtlasCommand(const AtlasOptions& options, std::ostream& out, std::ostream& err,
                    const AtlasPictureFactory& pictures) {
  const bool drawn = options.picture.Requested();
  if (drawn && !pictures) {
    Complain(err, "--png: Bilder kann dieser Aufruf nicht zeichnen");
    return ExitUsage;
  }
  std::unique_ptr<AtlasPictureWriter> picture;
  try {
    if (drawn) picture = pictures(options.picture);
  } catch (const PictureError& error) {
    return PictureFailed(err, error);
  }
  const bool pictureOnOutput = options.picture.pngPath == StandardOutputName;
  // Half a pixel of the map, whose width spans 360°: finer points would not show.
  const float tolerance = drawn ? 180.0F / static_cast<float>(options.picture.width) : 0.0F;
  // A PNG on standard output must not be mixed with CSV text. A width of 3600 gives a tolerance of
  // 0.05°.
  const BatchFormat format{.output = pictureOnOutput ? BatchOutput::None : BatchOutput::Csv,
                           .clock = options.batch.clock,
                           .pathToleranceDeg = tolerance};
  AtlasGrid grid(options);
  AtlasPicture atlas;
  atlas.title = AtlasTitle(options);
  std::function<void(BatchResult&)> keep;
  // Moves the path out, so the result no longer holds it afterwards.
  if (drawn) keep = [&atlas](BatchResult& result) { atlas.paths.push_back(std::move(result.path)); };
  const int status = WriteBatch([&grid] { return grid.Next(); }, options.batch, format, out, err, keep);
  // Any status but a failed write still gets its picture and is returned after it.
  if (!drawn || status == ExitWriteFailed) return status;
  try {
    picture->Write(atlas, out);
  } catch (const PictureError& error) {
    return PictureFailed(err, error);
  }
  return status;
}

}  // namespace cli
