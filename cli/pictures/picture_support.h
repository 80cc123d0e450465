#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "cli/options.h"
#include "cli/walk_pictures.h"

// What the calculator's pictures share: the toolkit on its offscreen platform, the
// picture's image, the map's missing-file message as a PictureError, and the PNG
// written whole.

namespace cli {

// The toolkit on its offscreen platform, started for a picture where the program has
// not started it (the tests start their own), and the window's font substitutions.
// Make it before the picture's image and fonts, so that it outlives them.
class OffscreenToolkit {
 public:
  OffscreenToolkit();
  OffscreenToolkit(const OffscreenToolkit&) = delete;
  OffscreenToolkit& operator=(const OffscreenToolkit&) = delete;

 private:
  // The application keeps argc and argv for its whole life, so they are members
  // declared before it.
  int argc_ = 1;
  char programName_[sizeof "sonnenpfad-cli"] = "sonnenpfad-cli";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

// The white image of options.width × options.height pixels; throws PictureError
// (Write) when there is no memory for it.
QImage NewPictureImage(const PictureOptions& options);

// The map's handler of a missing file (earthmap's missingMapFile): throws PictureError
// (MapFile) with the map's message, without the blank in front and the bell at the
// end that the window's line needs, in UTF-8.
[[noreturn]] void ThrowForMissingMapFile(const std::string& message);

// The PictureError (Write) for a picture file that cannot be written: the option, the
// path escaped, the reason (UTF-8).
PictureError CannotWrite(const char* option, const std::string& path, const std::string& reason);

// Writes the image as PNG to path, in full or not at all (base::ReplacingFile), or to
// standardOutput for StandardOutputName. Throws PictureError (Write) naming --png.
void WritePng(const QImage& image, const std::string& path, std::ostream& standardOutput);

}  // namespace cli
