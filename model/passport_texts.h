#pragma once
// The two free texts of a model's passport, kept in its folder: the explanations
// ("Comment.txt") and the conclusions ("Com_final.txt"). Each is plain text, one line of
// the text per line of the file; the program writes Windows-1251 with CR LF line ends. These
// are the one reader and the one writer of both files (the passport window and the report
// window read and write them here): a file saved by a text editor reads as well, UTF-8 with
// or without a byte-order mark (see TextFileToUtf8) and with LF line ends. A missing file is
// an empty text.
#include <string>

class SeriesStore;

inline constexpr const char* kExplanationsFile = "Comment.txt";
inline constexpr const char* kConclusionsFile = "Com_final.txt";

// The text of the file `name` of the store's folder (its memory when the store holds the
// folder in memory, a model opened read-only), its lines joined by '\n' (UTF-8). A missing or
// unreadable file gives the empty text.
std::string ReadPassportText(const SeriesStore& store, const std::string& name);

// Writes text (UTF-8, lines separated by '\n'; a final line end adds no empty line) as the
// whole file `name` of the store's folder (WriteStoreFile): on disk under a temporary name
// beside it, then renamed over it, so a write that fails (a full disk) leaves the old text as
// it was. False with a message naming the file and the reason (in `language`).
bool WritePassportText(SeriesStore& store, const std::string& name, const std::string& text, int language,
                       std::string* error = nullptr);
