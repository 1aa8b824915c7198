#pragma once
// The files the program ships (the RTF template, ...), built into the program from the
// resources folder of the source tree. At first start they are written into the program
// folder's PIC folder where they are missing; a copy that an earlier version of the program
// wrote and nobody changed since is brought up to date.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

struct ShippedFile {
  const char* name;  // file name, no folder
  const unsigned char* bytes;
  std::size_t size;
};

// Every shipped file (none when the resources folder was empty).
std::span<const ShippedFile> ShippedFiles();

// A file as an earlier version of the program shipped it: its size and the FNV-1a hash of its
// bytes (ShippedFingerprint).
struct EarlierShippedFile {
  const char* name;
  std::size_t size;
  std::uint64_t fingerprint;
};

// The shipped files of earlier versions that this one replaces (the RTF templates whose
// picture links named no increments graph, and whose captions did not go with a missing
// picture).
std::span<const EarlierShippedFile> EarlierShippedFiles();

// The 64-bit FNV-1a hash of the bytes.
std::uint64_t ShippedFingerprint(std::string_view bytes);

// Writes each of `files` into `folder` when no file of that name is there, or when the file
// there is byte for byte one of `earlier` (an earlier version's copy that nobody edited); any
// other file already there (a user's own template) is kept. False with an explanation when
// one could not be written; a file half written is removed.
bool InstallShippedFiles(const std::filesystem::path& folder, std::span<const ShippedFile> files, int language,
                         std::string* error = nullptr, std::span<const EarlierShippedFile> earlier = {});
