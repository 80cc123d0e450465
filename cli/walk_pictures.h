#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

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
    Module,   // the picture module could not be loaded: nothing was written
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
// PictureError (MapFile, Module).
using PictureScreenFactory =
    std::function<std::unique_ptr<PictureScreen>(const PictureOptions& options, const journey::ParameterTexts& texts)>;

// Every picture the calculator draws, one factory each; an empty one is refused.
// The picture module fills them all, and the program's loader hands them over.
struct PictureFactories {
  PictureScreenFactory walkScreen;  // walk --png, --bmp
};

}  // namespace cli
