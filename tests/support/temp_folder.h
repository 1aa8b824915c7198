#pragma once
// Temporary folders and whole-file helpers shared by the test suites.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace velt_test {

// A new empty folder "<prefix>_XXXXXX" in the temporary folder, removed with everything in
// it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "velt_test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder " + tmpl);
    path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Puts the working folder back as it was when the object was made.
class WorkingFolderGuard {
 public:
  WorkingFolderGuard() : saved_(std::filesystem::current_path()) {}
  ~WorkingFolderGuard() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }
  WorkingFolderGuard(const WorkingFolderGuard&) = delete;
  WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

 private:
  std::filesystem::path saved_;
};

// A temporary folder that is the working folder while the object lives (for files named
// relative to the model folder); the old working folder comes back before the folder goes.
class WorkingTempFolder {
 public:
  explicit WorkingTempFolder(const std::string& prefix = "velt_test") : folder_(prefix) {
    std::filesystem::current_path(folder_.path());
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  WorkingFolderGuard guard_;  // made after the folder, so it is undone first
};

using FileBytes = std::vector<unsigned char>;
// Files with their bytes, by name or relative path.
using FileListing = std::map<std::string, FileBytes>;

// The whole file as a string of bytes; empty when it cannot be read. Read in blocks: the
// suites' own code is not optimised, and a byte-by-byte stream iterator made the tests that
// compare whole folders spend most of their time here.
inline std::string ReadFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The whole file; empty when it cannot be read.
inline FileBytes ReadFileBytes(const std::filesystem::path& p) {
  const std::string bytes = ReadFileText(p);
  return FileBytes(bytes.begin(), bytes.end());
}

// Makes the file hold exactly these bytes.
inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFileBytes(const std::filesystem::path& p, const FileBytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every file of a folder (not its subfolders) with its bytes, by file name.
inline FileListing ReadFolderFiles(const std::filesystem::path& dir) {
  FileListing files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadFileBytes(e.path());
  return files;
}

// Every file under a folder, those of its subfolders included, with its bytes, by path
// relative to the folder.
inline FileListing ReadFolderTree(const std::filesystem::path& dir) {
  FileListing files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().lexically_relative(dir).string()] = ReadFileBytes(e.path());
  return files;
}

// Open file descriptors of the process (to show that a reader closed its file).
inline int OpenDescriptorCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace velt_test
