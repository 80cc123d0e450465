#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/walk_pictures.h"

namespace cli {

// The calculator draws its pictures with the window program's toolkit, which it
// loads only for a picture: the picture code is a module of its own (a shared
// object opened at run time), so that a walk or a sun report starts without it.
//
// The module exports one C function by the name PictureModuleEntryName, of type
// PictureModuleEntryFunction. The program and its module are built together; the
// version is checked first, through C types only, so that a module of another
// version is refused before any of its C++ objects is touched.
struct PictureModuleEntry {
  const char* version;              // the project version the module was built as
  PictureFactories (*factories)();  // every picture it draws
};
using PictureModuleEntryFunction = const PictureModuleEntry* (*)();
inline constexpr char PictureModuleEntryName[] = "sonnenpfad_picture_module";

// The module's file for the executable at executablePath (as the kernel reports it,
// every link resolved): the path from the installed programs' folder to the module
// (bin/../lib/…/sonnenpfad/ for the usual layout) taken from the executable's
// folder, as the build tree mirrors it. Empty for a path without a folder.
std::string PictureModulePath(std::string_view executablePath);

// The picture module of one run, loaded at the first picture asked for and then
// kept: the toolkit it brings registers handlers that run at the program's exit, so
// it is never unloaded. For one thread.
class PictureModule {
 public:
  explicit PictureModule(std::string path) : path_(std::move(path)) {}

  // Factories that load the module when first called and then draw with it; they
  // refer to this object, which must outlive them. A module that cannot be loaded
  // (missing, no shared object, no entry, another version) makes them throw
  // PictureError (Module) naming its file and the reason.
  PictureFactories Factories();

 private:
  // The module's factory Factory, called through the module loaded at the first call.
  template <auto Factory>
  auto Deferred() {
    return [this](const auto&... arguments) { return (Loaded().*Factory)(arguments...); };
  }
  const PictureFactories& Loaded();

  std::string path_;
  std::optional<PictureFactories> loaded_;
};

}  // namespace cli
