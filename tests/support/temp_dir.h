// A temporary directory for one test, removed with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "ra_riz/model/types.h"
#include "ra_riz/model/utf.h"

namespace ra_riz::testing {

// Owns one uniquely named folder for the object's life. Copying is deleted so that only one
// destructor removes the folder.
class TempDir {
 public:
  /// prefix names the folder, so that one left behind says whose it was.
  explicit TempDir(const std::string& prefix = "ra_riz_files") {
    // The prefix is appended straight onto ::testing::TempDir(), so that path must end with a
    // separator. mkdtemp rewrites the six X characters in place, which is why the pattern is a
    // mutable string passed through data().
    std::string pattern = ::testing::TempDir() + prefix + "_XXXXXX";
    // Throwing here keeps path_ from ever being empty, so no helper below writes relative to the
    // working directory.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps remove_all from throwing inside a destructor; a folder that
    // cannot be removed is simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The folder itself, made user-only (0700).
  const std::filesystem::path& root() const { return path_; }
  std::filesystem::path path(const std::string& name) const { return path_ / name; }
  String str(const std::string& name) const { return fromUtf8(path(name).string()); }

  void write(const std::string& name, const std::string& content) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // following read sees the content. Binary mode keeps the bytes unchanged.
    std::ofstream(path(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    // A missing file opens a failed stream, which yields no characters, so the result is an empty
    // string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // Only the folder's direct entries, by file name, in sorted order.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ra_riz::testing
