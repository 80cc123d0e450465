#pragma once

// What the fuzz targets share: a private working directory (the readers open their
// files by bare name in the working directory, as the program does), the input
// written there as a file, and for the drawing targets a GUI application on the
// offscreen platform with a white image bound to a kernel.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fuzz_support {

// Makes a fresh folder under the temporary directory the working directory for the
// rest of the run and removes it at exit. Call once, from LLVMFuzzerInitialize.
inline void EnterPrivateDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sonnenpfad_fuzz_XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("sonnenpfad fuzz: working directory");
    std::abort();
  }
  static std::string folder = pattern;
  std::atexit([] { std::filesystem::remove_all(folder); });
}

// Replaces the file name in the working directory by the bytes of the input.
inline void WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t written = ::write(fd, data + done, size - done);
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
  ::close(fd);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
