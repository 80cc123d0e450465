#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/walk_runner.h"
#include "journey/parameter_texts.h"

namespace cli {

// Why a walk's picture could not be made, as one line of UTF-8 text.
class PictureError : public std::runtime_error {
 public:
  enum class Kind {
    MapFile,  // a map file is missing or damaged: nothing was written
    Write,    // a picture file could not be written
  };
  PictureError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The screen of one walk's pictures: set up before the walk (SetUp may throw
// PictureError, MapFile), drawn on during it, written after it.
class PictureScreen : public WalkScreen {
 public:
  // Writes the screen as it now stands to the files the options ask for, each in
  // full or not at all; a file named StandardOutputName goes to standardOutput.
  // Throws PictureError (Write).
  virtual void Write(std::ostream& standardOutput) = 0;
};

// Makes the screen for the pictures of one walk with the given typed texts. The
// calculator's core draws nothing itself: the program passes a factory that brings
// the toolkit along, and a run without one refuses --png and --bmp. May throw
// PictureError (MapFile).
using PictureScreenFactory =
    std::function<std::unique_ptr<PictureScreen>(const PictureOptions& options, const journey::ParameterTexts& texts)>;

// A place of an atlas's path, degrees: north and east positive.
struct AtlasPoint {
  float latDeg;
  float lonDeg;
};

// One walk of an atlas: its path from the start (the first point) to its end, thinned
// to the picture's resolution, and how far it went.
struct AtlasPath {
  std::vector<AtlasPoint> points;
  float distanceKm = 0.0F;
};

// Everything an atlas's picture shows, without the toolkit: the title (UTF-8) and the
// walks.
struct AtlasPicture {
  std::string title;
  std::vector<AtlasPath> paths;
};

// The picture of an atlas, options.width × options.height pixels: its map is drawn
// when it is made, before the walks (a missing or damaged map file throws
// PictureError, MapFile, at once and not after hours of walking), the walks and the
// legend by Write.
class AtlasPictureWriter {
 public:
  virtual ~AtlasPictureWriter() = default;
  // Draws the atlas's paths, title and legend over the map and writes the picture to
  // the PNG file of the options, in full or not at all; a file named
  // StandardOutputName goes to standardOutput. Throws PictureError (Write).
  virtual void Write(const AtlasPicture& atlas, std::ostream& standardOutput) = 0;
};

// Makes the picture of an atlas.
using AtlasPictureFactory = std::function<std::unique_ptr<AtlasPictureWriter>(const PictureOptions& options)>;

// Every picture the calculator draws, one factory each; an empty one is refused.
// The picture program fills them all; the calculator itself has none.
struct PictureFactories {
  PictureScreenFactory walkScreen;  // walk --png, --bmp
  AtlasPictureFactory atlas;        // atlas --png
};

}  // namespace cli
