#pragma once

// The drawing targets need fonts and therefore a GUI application; the offscreen
// platform needs no display.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include "graphics/drawing_window.h"
#include "graphics/kernel.h"

namespace fuzz_support {

// Creates the one application of the run. Call once, from LLVMFuzzerInitialize.
inline void StartOffscreenApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  static int argc = 1;
  static char name[] = "sonnenpfad_fuzz";
  static char* argv[] = {name, nullptr};
  // Never destroyed: the run ends with exit(), and tearing Qt down from a static
  // destructor would race the other statics' destruction.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  (void)application;
  graphics::RegisterFontSubstitutions();
}

// Binds kernel to image, made white, with the window's font and the default palette,
// as the program's screen is at start.
inline void BindWhiteScreen(graphics::DrawingKernel& kernel, QImage& image) {
  image.fill(Qt::white);
  kernel.Bind(&image, image.width(), image.height(), graphics::WindowDefaultFont());
  kernel.InitPalette();
}

}  // namespace fuzz_support
