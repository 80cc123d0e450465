#include "cli/pictures/picture_screen.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <unistd.h>

#include <QImage>

#include "base/io_error.h"
#include "base/message_text.h"
#include "cli/pictures/picture_support.h"
#include "graphics/drawing_window.h"
#include "graphics/screen.h"
#include "graphics/title_page.h"
#include "scene/scene.h"
#include "scene/window_canvas.h"

namespace cli {

namespace {

class OffscreenPictureScreen final : public PictureScreen {
 public:
  OffscreenPictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts,
                         std::string installedDataFolder)
      : options_(options),
        texts_(texts),
        installedDataFolder_(std::move(installedDataFolder)),
        image_(NewPictureImage(options)) {
    // The screen as the window program sets it up at start: its start font on a
    // cleared screen, and the palette. Then the font its title page leaves set,
    // without the page: the scene draws the cities' names in it.
    graphics::DrawingKernel& kernel = screen_.kernel;
    kernel.Bind(&image_, options.width, options.height, graphics::WindowDefaultFont());
    kernel.InitScreen("Times Roman", 10, 0);
    kernel.InitPalette();
    graphics::SetTitlePageBodyFont(kernel, scene::TitlePageFont);

    maps_.worldMap.files.missingMapFile = ThrowForMissingMapFile;
  }

  OffscreenPictureScreen(const OffscreenPictureScreen&) = delete;
  OffscreenPictureScreen& operator=(const OffscreenPictureScreen&) = delete;

  void SetUp(journey::JourneyState& state) override {
    try {
      scene::SceneSetup(screen_, maps_, state, texts_, SceneOptions());
    } catch (const base::IoError& error) {
      throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(error.what()));
    }
  }

  journey::JourneyCanvas& Canvas() override { return canvas_; }

  void Redraw(journey::JourneyState& state) override {
    try {
      scene::RedrawScene(screen_, maps_, state, texts_, SceneOptions());
    } catch (const base::IoError& error) {
      throw PictureError(PictureError::Kind::MapFile, base::Latin1ToUtf8(error.what()));
    }
  }

  void Write(std::ostream& standardOutput) override {
    if (!options_.pngPath.empty()) WritePng(image_, options_.pngPath, standardOutput);
    if (!options_.bmpPath.empty()) WriteBmp(options_.bmpPath, standardOutput);
  }

 private:
  // The maps of the window, with --world-map as its option.
  scene::SceneOptions SceneOptions() const {
    return {.plainWorldMap = options_.worldMap, .installedDataFolder = installedDataFolder_};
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

  // First made and last destroyed: the toolkit outlives the image and its fonts.
  OffscreenToolkit toolkit_;
  PictureOptions options_;
  journey::ParameterTexts texts_;
  std::string installedDataFolder_;
  QImage image_;
  graphics::Screen screen_;
  scene::SceneMaps maps_;
  scene::WindowCanvas canvas_{screen_};
};

}  // namespace

std::unique_ptr<PictureScreen> MakePictureScreen(const PictureOptions& options, const journey::ParameterTexts& texts,
                                                 const std::string& installedDataFolder) {
  return std::make_unique<OffscreenPictureScreen>(options, texts, installedDataFolder);
}

}  // namespace cli
