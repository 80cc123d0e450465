/*
 * Gives a test a private folder and, in the derived fixture, makes it the working directory too.
 * The derived SetUp builds on the base one and its TearDown undoes the steps in reverse. The free
 * functions write and read whole files in binary mode, so bytes pass through unchanged.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

namespace test_support {

namespace fs = std::filesystem;

// A fresh folder for the files of one test, removed afterwards.
class InTemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sonnenpfad_XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string; folder_ takes the name only
    // once the folder exists.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string File(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

// The same folder as the working directory for the test: the program opens its map
// files by bare name.
class InTemporaryDirectory : public InTemporaryFolder {
 protected:
  void SetUp() override {
    InTemporaryFolder::SetUp();
    directory_ = folder_;
    previous_ = fs::current_path();
    fs::current_path(directory_);
  }
  void TearDown() override {
    // Go back before the folder is removed, or later tests in this process would start in a
    // deleted directory.
    fs::current_path(previous_);
    InTemporaryFolder::TearDown();
  }

  fs::path directory_;
  fs::path previous_;
};

inline void WriteText(const std::string& file, const std::string& text) {
  // The temporary stream closes at the end of this statement, so the text can be read back on
  // return.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as empty.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
