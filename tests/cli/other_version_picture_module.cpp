// A picture module of another version: its factories are no function at all, so a
// calculator that called them before checking the version would crash.
#include "cli/picture_module.h"

extern "C" __attribute__((visibility("default"))) const cli::PictureModuleEntry* sonnenpfad_picture_module() {
  static constexpr cli::PictureModuleEntry entry{.version = "0.0.0", .factories = nullptr};
  return &entry;
}
