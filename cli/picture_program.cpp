/*
 * Carries a command line from one executable to another within the same process and checks it on
 * arrival. The sending side finds the target beside its own path and calls execv with its version
 * inserted as the first argument. The receiving side compares that argument with its own version
 * and strips it, leaving the arguments as typed. Failures on either side are reported through
 * CannotStart.
 */
#include "cli/picture_program.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <variant>
#include <vector>

#include <unistd.h>

#include "base/message_text.h"
#include "cli/run.h"

namespace cli {

namespace {

constexpr std::string_view PictureProgramName = "sonnenpfad-pictures";

// One line naming the picture program (by its file's name where its path is not
// known) and why it cannot draw.
void CannotStart(std::ostream& err, const std::string& path, const std::string& reason) {
  const std::string name = path.empty() ? std::string(PictureProgramName) : base::EscapedText(path);
  Complain(err, "Bildprogramm " + name + " kann nicht gestartet werden (" + base::EscapedText(reason) + ")");
}

}  // namespace

std::string PictureProgramPath(std::string_view executablePath) {
  const std::size_t slash = executablePath.rfind('/');
  if (slash == std::string_view::npos) return {};
  // The kernel's path of the executable has every link resolved, so "bin/.." is
  // the folder above bin/ and may be shortened as text.
  const std::filesystem::path folder(executablePath.substr(0, slash + 1));
  return (folder / SONNENPFAD_PICTURE_PROGRAM_FROM_BIN).lexically_normal().string();
}

// get_if gives null for every other alternative, so help, version and usage errors count as
// drawing nothing.
bool DrawsPicture(const Command& command) {
  if (const auto* walk = std::get_if<WalkOptions>(&command)) return walk->picture.Requested();
  if (const auto* atlas = std::get_if<AtlasOptions>(&command)) return atlas->picture.Requested();
  return false;
}

int HandOverToPictureProgram(const std::string& path, std::span<char* const> argv, std::ostream& err) {
  if (path.empty()) {
    CannotStart(err, path, "der Ordner des Programms ist unbekannt");
    return ExitMapFile;
  }
  // Needs a named variable: programArgv keeps a pointer into its buffer until execv.
  std::string version = std::string(CalculatorVersionOption) + SONNENPFAD_VERSION;
  std::vector<char*> programArgv;
  // Room for the version and the closing null; path takes the place of argv[0]. Four entries
  // (name, walk, --png, a.png) become six.
  programArgv.reserve(argv.size() + 2);
  programArgv.push_back(const_cast<char*>(path.c_str()));
  programArgv.push_back(version.data());
  if (!argv.empty()) programArgv.insert(programArgv.end(), argv.begin() + 1, argv.end());
  programArgv.push_back(nullptr);
  execv(path.c_str(), programArgv.data());
  // Reached only when execv failed; errno is read at once, before another call can overwrite it.
  CannotStart(err, path, std::strerror(errno));
  return ExitMapFile;
}

std::optional<std::span<const std::string_view>> CalculatorArguments(std::span<const std::string_view> arguments,
                                                                     const std::string& programPath,
                                                                     std::ostream& err) {
  if (arguments.empty() || !arguments.front().starts_with(CalculatorVersionOption)) {
    CannotStart(err, programPath, "es wird nur von sonnenpfad-cli gestartet");
    return std::nullopt;
  }
  const std::string_view calculatorVersion = arguments.front().substr(CalculatorVersionOption.size());
  if (calculatorVersion != SONNENPFAD_VERSION) {
    CannotStart(err, programPath,
                std::string("Version ") + SONNENPFAD_VERSION + " statt " + std::string(calculatorVersion));
    return std::nullopt;
  }
  // A view into the caller's array, valid only as long as that array.
  return arguments.subspan(1);
}

}  // namespace cli
