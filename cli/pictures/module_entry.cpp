// The entry of the picture module sonnenpfad-pictures.so: the only symbol it
// exports (the module is built with hidden visibility and the static libraries in
// it keep their symbols to themselves).
#include <type_traits>

#include "cli/picture_module.h"
#include "cli/pictures/atlas_picture.h"
#include "cli/pictures/picture_screen.h"

extern "C" __attribute__((visibility("default"))) const cli::PictureModuleEntry* sonnenpfad_picture_module() {
  static constexpr cli::PictureModuleEntry entry{
      .version = SONNENPFAD_VERSION,
      .factories =
          [] { return cli::PictureFactories{.walkScreen = cli::MakePictureScreen, .atlas = cli::MakeAtlasPicture}; },
  };
  return &entry;
}

static_assert(std::is_same_v<decltype(&sonnenpfad_picture_module), cli::PictureModuleEntryFunction>,
              "the entry as the calculator calls it");
