#pragma once
// What the fuzz targets share: a scratch folder for the files they read, the input written
// into a file there, and an input laid over a default block of a fixed size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzz_support {

// A folder made once per process in the temporary folder and removed at exit.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The process's scratch folder, named after `prefix` on the first call.
inline const std::filesystem::path& Folder(const char* prefix) {
  static const ScratchFolder folder(prefix);
  return folder.path();
}

// Writes the input as the whole file; false when it could not be written completely.
inline bool WriteInput(const std::filesystem::path& file, const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// A block of `baseSize` bytes: the input over the start of the default block `base`.
inline std::vector<unsigned char> LaidOver(const void* base, std::size_t baseSize, const uint8_t* data,
                                           std::size_t size) {
  std::vector<unsigned char> block(baseSize);
  std::memcpy(block.data(), base, block.size());
  std::memcpy(block.data(), data, size < block.size() ? size : block.size());
  return block;
}

}  // namespace fuzz_support
