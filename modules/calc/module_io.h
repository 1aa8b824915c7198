#pragma once
// What the calculation modules share: the outcome of a module operation, the texts of the
// module messages (CFormat patterns, model/c_format.h), and the whole-file reads and
// writes of the modules' record files and printouts. Files are written to a temporary
// name in the same folder and renamed over the old file, so a failed write never leaves
// half a file; records are read whole, and a file of another size is refused.
//
// A record file is the model's data: it is read and written through the document's series
// store (a name relative to the model folder, or a whole path), so a model opened read-only
// keeps it in memory. A printout is written for the user: it goes to the disk, and a write
// that fails (a read-only folder too) is reported.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/c_format.h"
#include "modules/calc/module_text.h"

class SeriesStore;

// Outcome of a module operation. `message` is the Russian text the module window shows
// (the module windows are Russian only); it is empty when everything was done.
struct ModuleOutcome {
  enum Kind {
    Done,       // done as asked
    Unchanged,  // nothing to do: the inputs ask for no change (nothing was changed)
    Refused,    // inputs out of range: nothing was changed
    Failed,     // a file could not be created, read or written, or a position computed
  };
  Kind kind = Done;
  std::string message;

  bool ok() const { return kind == Done; }
  static ModuleOutcome Success() { return {}; }
  static ModuleOutcome Refuse(std::string text) { return {Refused, std::move(text)}; }
  static ModuleOutcome Fail(std::string text) { return {Failed, std::move(text)}; }
};

// Runs `one(i)` (giving a ModuleOutcome) for the diagrams i = 0 .. count - 1, count taken
// within 0-capacity. Every diagram is run; the outcome is that of the first one that did not
// succeed, its message led by the diagram's number.
template <class Run>
ModuleOutcome RunEachDiagram(int count, int capacity, Run one);

// Checks shared by the modules that write into a model, each giving the Russian refusal
// or an empty text: a force number naming one of the four force records (one of the first
// three when the force is also written into the next record); vector numbers naming
// entries of the vector table (0-500); a position count from `minimum` to 721.
std::string CheckForceNumber(int forceNo, bool intoNextRecordToo);
std::string CheckVectorNumbers(std::initializer_list<int32_t> vectors);
std::string CheckPositionCount(int positions, int minimum);

// ---- messages ----------------------------------------------------------------------------

// The text of module message `id` with its conversions filled from `args`.
template <class... A>
std::string ModuleText(ModuleMessage id, A... args) {
  return CFormat(ModuleMessagePattern(id), args...);
}

// ---- files -----------------------------------------------------------------------------

// The base name of a file chosen in a file dialog: the characters after the last "/" and
// before the last "." that follows it (the whole remainder when there is none), cut to
// `maxChars` characters. It never holds a folder separator.
std::string ChosenFileBaseName(std::string_view chosenPath, std::size_t maxChars);

// Writes `utf8` as a text file on the disk (a printout): Windows-1251, every "\n" written as
// CR LF. Through a temporary name; false with a message in `error` when it could not be
// written.
bool WriteModuleTextFile(const std::filesystem::path& path, std::string_view utf8, std::string& error);

// Writes `size` raw bytes as the whole record file `name` of the store (WriteStoreFile:
// into memory when the store holds the file's folder there, else through a temporary name).
bool WriteModuleRecordFile(SeriesStore& store, const std::string& name, const void* data, std::size_t size,
                           std::string& error);

enum class RecordFileRead { Ok, Missing, WrongSize, Failed };

// Reads the record file `name` of the store, as the store's reads see it, into `data`: it
// must hold exactly `size` bytes. Anything but Ok leaves `data` as it was and puts the
// message in `error`.
RecordFileRead ReadModuleRecordFile(const SeriesStore& store, const std::string& name, void* data, std::size_t size,
                                    std::string& error);

// Keeps a count read from a record file within the records the file holds: below 1 it
// becomes 1, above `capacity` it becomes `capacity`.
int32_t ClampRecordCount(int32_t count, int32_t capacity);

// Reads a file of diagrams, `Image` being its bytes: an int32 `Count` of diagrams in use,
// then the diagram records. The count read is kept within 1-capacity; on anything but Ok
// the image is left as it was.
template <class Image>
RecordFileRead ReadDiagramFile(const SeriesStore& store, const std::string& name, Image& image, int32_t capacity,
                               std::string& error) {
  const RecordFileRead r = ReadModuleRecordFile(store, name, &image, sizeof image, error);
  if (r == RecordFileRead::Ok) image.Count = ClampRecordCount(image.Count, capacity);
  return r;
}

template <class Run>
ModuleOutcome RunEachDiagram(int count, int capacity, Run one) {
  if (count > capacity) count = capacity;
  ModuleOutcome result;
  for (int i = 0; i < count; ++i) {
    ModuleOutcome outcome = one(i);
    if (!outcome.ok() && result.ok()) {
      result.kind = outcome.kind;
      result.message = ModuleText(ModuleMessage::Diagram, i + 1, outcome.message);
    }
  }
  return result;
}
