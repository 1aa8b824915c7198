#pragma once
// The two free texts of a model's passport, kept in its folder: the explanations
// ("Comment.txt") and the conclusions ("Com_final.txt"). Each is plain text, one line of
// the text per line of the file, Windows-1251 with CR LF line ends; a missing file is an
// empty text. A file that starts with the UTF-8 byte-order mark is read as UTF-8.
#include <filesystem>
#include <string>

class SeriesStore;

inline constexpr const char* kExplanationsFile = "Comment.txt";
inline constexpr const char* kConclusionsFile = "Com_final.txt";

// The text of a file, its lines joined by '\n' (UTF-8). A missing or unreadable file gives
// the empty text.
std::string ReadPassportText(const std::filesystem::path& path);

// Writes text (UTF-8, lines separated by '\n'; a final line end adds no empty line) in
// place of the file. False with the reason when the file cannot be created or written.
bool WritePassportText(const std::filesystem::path& path, const std::string& text, std::string* error = nullptr);

// The same, of the file `name` of the store's folder: its memory when the store holds the
// folder in memory (a model opened read-only).
std::string ReadPassportText(const SeriesStore& store, const std::string& name);
bool WritePassportText(SeriesStore& store, const std::string& name, const std::string& text,
                       std::string* error = nullptr);
