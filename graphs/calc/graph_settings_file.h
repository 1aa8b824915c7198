#pragma once
// The graph settings file of a set that the model record does not hold (the reactions set,
// "1.zrv" in the model folder): one decimal integer a line, the seven settings of the set
// (positions selected, view, grid and axes, curve count, the flag at offset 52, scale mode,
// equal scales), then eight lines for each of the six curves (hidden, operation, X vector,
// Y vector, X code, Y code, X component, Y component). No Qt.
#include <filesystem>
#include <string>

#include "model/graph_records.h"

class SeriesStore;

// "%d.%s" of the number and the tag: "1.zrv".
std::string GraphSettingsFileName(int number, const std::string& tag);

// The 55 lines (CR LF) of the set, as the file holds them.
std::string GraphSettingsText(const ZAV& set);

// Writes the 55 lines (CR LF). False, with the reason in `error` (in `language`), when the file
// could not be created, written or closed.
bool WriteGraphSettings(const ZAV& set, const std::filesystem::path& path, int language, std::string& error);
// The same, as the file `name` of the store's folder: into memory when the store holds the
// folder in memory (a model opened read-only).
bool WriteGraphSettings(const ZAV& set, SeriesStore& store, const std::string& name, int language, std::string& error);

enum class GraphSettingsRead {
  Missing,  // no file: the set is as it was
  Read,     // the lines read are in the set (a short file sets what it holds)
  Refused,  // the set is as it was; `error` says why
};

// Reads the file `name` of the store's folder (its memory when the store holds it) into the
// set. A short file sets the fields it holds; lines after the sixth curve block are ignored.
// The curve count is held to 1..6. A line that is not an integer ends the reading there, as
// the end of the file does. The set is changed only when every curve then names fields inside
// its tables: for the reactions set (reactions = true) an X field (hinge) of 0 or 1, codes
// -3..2; otherwise the vectors 1..500 of CurveFieldsFit; a file naming anything else is
// refused whole, so the window keeps its curves (the reason in `language`).
GraphSettingsRead ReadGraphSettings(ZAV& set, const SeriesStore& store, const std::string& name, bool reactions,
                                    int language, std::string& error);
