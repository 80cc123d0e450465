// A picture map: the JPEG decoder as the scene reaches it, through DrawPicture.

#include <cstdint>
#include <cstdlib>

#include <QImage>

#include "base/io_error.h"
#include "graphics/kernel.h"
#include "scene/jpeg_file.h"
#include "scene/picture_map.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/gui_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartOffscreenApplication();
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QImage image(64, 48, QImage::Format_RGB32);
  graphics::DrawingKernel kernel;
  fuzz_support::BindWhiteScreen(kernel, image);
  fuzz_support::WriteInput("bild.jpg", data, size);
  scene::PictureCache cache;
  try {
    // Placed so that the picture is clipped on the left and runs off the bottom.
    scene::DrawPicture(cache, kernel, "bild.jpg", -7, 5);
  } catch (const base::IoError&) {
    if (!cache.pictures.empty()) std::abort();  // a refused picture is not kept
    return 0;
  }
  const auto kept = cache.pictures.find("bild.jpg");
  if (kept == cache.pictures.end() || kept->second.isNull()) std::abort();
  if (static_cast<std::int64_t>(kept->second.width()) * kept->second.height() > scene::MaxJpegPixels) std::abort();
  return 0;
}
