// The title page text beside the program, drawn as the program draws it at start.

#include <cstdint>
#include <cstdlib>

#include <QImage>

#include "base/colors.h"
#include "graphics/kernel.h"
#include "graphics/title_page.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/gui_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartOffscreenApplication();
  fuzz_support::EnterPrivateDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QImage image(640, 480, QImage::Format_RGB32);
  graphics::DrawingKernel kernel;
  fuzz_support::BindWhiteScreen(kernel, image);
  kernel.SetTextJustify(0, 0);
  fuzz_support::WriteInput("sonnenpfad.txt", data, size);
  graphics::ShowTitlePage(kernel, "sonnenpfad.txt", "Courier", "1.0", base::ColorBlack);
  // The text cursor never leaves the screen's coordinates by wrapping around.
  if (kernel.TextCursor().y < 0) std::abort();
  return 0;
}
