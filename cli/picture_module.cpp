#include "cli/picture_module.h"

#include <cstring>
#include <filesystem>

#include <dlfcn.h>

#include "base/message_text.h"

namespace cli {

namespace {

// The reason dlopen or dlsym gave, without the file's path in front of it, which
// the message names already.
std::string LastLoaderReason(const std::string& path) {
  const char* text = dlerror();
  std::string reason = text != nullptr ? text : "unbekannter Fehler";
  const std::string prefix = path + ": ";
  if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
  return reason;
}

PictureError CannotLoad(const std::string& path, const std::string& reason) {
  return PictureError(PictureError::Kind::Module, "Bildmodul " + base::EscapedText(path) +
                                                      " kann nicht geladen werden (" + base::EscapedText(reason) + ")");
}

}  // namespace

std::string PictureModulePath(std::string_view executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  if (slash == std::string_view::npos) return {};
  // The kernel's path of the executable has every link resolved, so "bin/.." is
  // the folder above bin/ and may be shortened as text.
  const std::filesystem::path folder(executablePath.substr(0, slash + 1));
  return (folder / SONNENPFAD_PICTURE_MODULE_FROM_BIN).lexically_normal().string();
}

PictureFactories PictureModule::Factories() {
  return {
      .walkScreen = Deferred<&PictureFactories::walkScreen>(),
      .atlas = Deferred<&PictureFactories::atlas>(),
  };
}

const PictureFactories& PictureModule::Loaded() {
  if (loaded_) return *loaded_;
  if (path_.empty()) throw CannotLoad("sonnenpfad-pictures.so", "der Ordner des Programms ist unbekannt");
  // Every symbol bound at once, so that a module that cannot work fails here and
  // not in the middle of a picture; its own symbols kept to itself.
  void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw CannotLoad(path_, LastLoaderReason(path_));
  const auto entry = reinterpret_cast<PictureModuleEntryFunction>(dlsym(handle, PictureModuleEntryName));
  if (entry == nullptr) throw CannotLoad(path_, LastLoaderReason(path_));
  const PictureModuleEntry* module = entry();
  if (std::strcmp(module->version, SONNENPFAD_VERSION) != 0)
    throw CannotLoad(path_, std::string("Version ") + module->version + " statt " + SONNENPFAD_VERSION);
  loaded_ = module->factories();
  return *loaded_;
}

}  // namespace cli
