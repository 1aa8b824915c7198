#pragma once
// The files the program ships (the RTF template, ...), built into the program from the
// resources folder of the source tree. At first start they are written into the program
// folder's PIC folder where they are missing.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

struct ShippedFile {
  const char* name;  // file name, no folder
  const unsigned char* bytes;
  std::size_t size;
};

// Every shipped file (none when the resources folder was empty).
std::span<const ShippedFile> ShippedFiles();

// Writes each of `files` into `folder` when no file of that name is there; a file already
// there (a user's own template) is kept. False with an explanation when one could not be
// written; a file half written is removed.
bool InstallShippedFiles(const std::filesystem::path& folder, std::span<const ShippedFile> files, int language,
                         std::string* error = nullptr);
