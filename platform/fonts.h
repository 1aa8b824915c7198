#pragma once
// Fonts from files: a font file that a document names is made available to this process
// only (never installed for the desktop session).
#include <filesystem>

// Adds the fonts of `file` for the running program; false when the file holds no font.
bool UseFontFileForProcess(const std::filesystem::path& file);
