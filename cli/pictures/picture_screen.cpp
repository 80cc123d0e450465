#include "cli/pictures/picture_screen.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include "app/journey_driver.h"
#include "app/scene.h"
#include "app/window_canvas.h"
#include "base/io_error.h"
#include "base/latin1.h"
#include "base/message_text.h"
#include "base/program_paths.h"
#include "base/replacing_file.h"
#include "graphics/drawing_window.h"
#include "graphics/screen.h"
#include "graphics/title_page.h"

namespace cli {

namespace {

// The map's message for a missing file, without the blank in front and the bell at
// the end that the window's line needs.
std::string WithoutBlankAndBell(std::string message) {
  while (!message.empty() && (message.back() == '\a' || message.back() == ' ')) message.pop_back();
  while (!message.empty() && message.front() == ' ') message.erase(0, 1);
  return message;
}

void ThrowForMissingMapFile(const std::string& message) {
  throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(WithoutBlankAndBell(message)));
}

PictureError CannotWrite(const char* option, const std::string& path, const std::string& reason) {
  return PictureError(PictureError::Kind::Write, std::string(option) + " " + base::EscapedText(path) +
                                                     ": Datei kann nicht geschrieben werden (" + reason + ")");
}

void IgnoreMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

class OffscreenPictureScreen final : public PictureScreen {
 public:
  OffscreenPictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts)
      : options_(options), texts_(texts) {
    if (QCoreApplication::instance() == nullptr) {
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
      // The platform's start-up remarks (a missing runtime folder and the like) are
      // no concern of the calculator's user, whose standard error is for problems.
      const QtMessageHandler previous = qInstallMessageHandler(IgnoreMessage);
      application_ = std::make_unique<QGuiApplication>(argc_, argv_);
      qInstallMessageHandler(previous);
    }
    graphics::RegisterFontSubstitutions();
    image_ = QImage(options.width, options.height, QImage::Format_RGB32);
    if (image_.isNull())
      throw PictureError(PictureError::Kind::Write, "--size " + std::to_string(options.width) + "x" +
                                                        std::to_string(options.height) +
                                                        ": kein Speicher für ein Bild dieser Größe");
    image_.fill(Qt::white);

    // The screen as the window program sets it up at start: its start font on a
    // cleared screen, and the palette. Then the font its title page leaves set,
    // without the page: the scene draws the cities' names in it.
    graphics::DrawingKernel& kernel = screen_.kernel;
    kernel.Bind(&image_, options.width, options.height, graphics::WindowDefaultFont());
    kernel.InitScreen("Times Roman", 10, 0);
    kernel.InitPalette();
    graphics::SetTitlePageBodyFont(kernel, app::TitlePageFont);

    maps_.worldMap.files.missingMapFile = ThrowForMissingMapFile;
  }

  OffscreenPictureScreen(const OffscreenPictureScreen&) = delete;
  OffscreenPictureScreen& operator=(const OffscreenPictureScreen&) = delete;

  void SetUp(journey::JourneyState& state) override {
    try {
      app::SceneSetup(
          screen_, maps_, state, texts_,
          {.plainWorldMap = options_.worldMap,
           .installedDataFolder = base::DeriveProgramPaths(base::RunningExecutablePath()).installedDataFolder});
    } catch (const base::IoError& error) {
      throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(error.what()));
    }
  }

  journey::JourneyCanvas& Canvas() override { return canvas_; }

  void Write(std::ostream& standardOutput) override {
    if (!options_.pngPath.empty()) WritePng(options_.pngPath, standardOutput);
    if (!options_.bmpPath.empty()) WriteBmp(options_.bmpPath, standardOutput);
  }

 private:
  void WritePng(const std::string& path, std::ostream& standardOutput) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image_.save(&buffer, "PNG"))
      throw CannotWrite("--png", path, "PNG konnte nicht erzeugt werden");
    if (path == StandardOutputName) {
      if (!standardOutput.write(bytes.constData(), bytes.size()).flush())
        throw CannotWrite("--png", path, "Standardausgabe");
      return;
    }
    try {
      base::ReplacingFile file(path);
      std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file.File());
      file.Commit();
    } catch (const base::IoError& error) {
      throw CannotWrite("--png", path, error.detailUtf8());
    }
  }

  // The kernel writes bitmaps to files only: for the standard output through a
  // temporary file, which goes again afterwards.
  void WriteBmp(const std::string& path, std::ostream& standardOutput) {
    graphics::DrawingKernel& kernel = screen_.kernel;
    const bool toOutput = path == StandardOutputName;
    std::string file = path;
    if (toOutput) {
      file = (std::filesystem::temp_directory_path() / "sonnenpfad-cli-XXXXXX").string();
      const int descriptor = mkstemp(file.data());
      if (descriptor < 0) throw CannotWrite("--bmp", path, "keine temporäre Datei");
      close(descriptor);
    }
    try {
      kernel.SaveScreenBitmap(file, 0, 0, kernel.GetMaxX(), kernel.GetMaxY());
    } catch (const base::IoError& error) {
      if (toOutput) std::remove(file.c_str());
      throw CannotWrite("--bmp", path, error.detailUtf8());
    }
    if (!toOutput) return;
    std::ifstream bitmap(file, std::ios::binary);
    const bool copied = bitmap && (standardOutput << bitmap.rdbuf()) && standardOutput.flush();
    std::remove(file.c_str());
    if (!copied) throw CannotWrite("--bmp", path, "Standardausgabe");
  }

  // The application object, when this screen had to start the toolkit; destroyed
  // last, after the kernel has let go of the image and its fonts. It keeps argc and
  // argv for its whole life, so they are members declared before it.
  int argc_ = 1;
  char programName_[sizeof "sonnenpfad-cli"] = "sonnenpfad-cli";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QGuiApplication> application_;

  PictureOptions options_;
  journey::ParameterTexts texts_;
  QImage image_;
  graphics::Screen screen_;
  app::SceneMaps maps_;
  app::WindowCanvas canvas_{screen_};
};

}  // namespace

std::unique_ptr<PictureScreen> MakePictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts) {
  return std::make_unique<OffscreenPictureScreen>(options, texts);
}

}  // namespace cli
