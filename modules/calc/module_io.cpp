/*
 * Checks module inputs and moves whole files between memory and either the disk or the series
 * store. The checks return an empty text for good input, which callers test before changing
 * anything. Printouts are converted and written straight to a path, while record files pass
 * through the store as raw bytes; failures come back as a message naming the file without its
 * folder.
 */
#include "modules/calc/module_io.h"

#include <cstring>

#include "model/cp1251.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/series.h"
#include "model/vector_record.h"

namespace fs = std::filesystem;

std::string CheckForceNumber(int forceNo, bool intoNextRecordToo) {
  // A force also written into the next record needs that record to exist, so the last number is
  // then excluded: of four records, 1-3 remain.
  const int last = intoNextRecordToo ? kLoadRecordCount - 1 : kLoadRecordCount;
  if (forceNo >= 1 && forceNo <= last) return {};
  return ModuleText(intoNextRecordToo ? ModuleMessage::ForceNumberPair : ModuleMessage::ForceNumber, forceNo, last);
}

std::string CheckVectorNumbers(std::initializer_list<int32_t> vectors) {
  // Stops at the first number outside the table, so the message names that one only.
  for (int32_t v : vectors)
    if (!InVectorTable(v)) return ModuleText(ModuleMessage::VectorNumber, v, kMaxVectorNumber);
  return {};
}

std::string CheckPositionCount(int positions, int minimum) {
  if (positions >= minimum && positions <= kMaxPositionCount) return {};
  return ModuleText(ModuleMessage::PositionCount, positions, minimum, kMaxPositionCount);
}

std::string ChosenFileBaseName(std::string_view chosenPath, std::size_t maxChars) {
  const std::size_t slash = chosenPath.rfind('/');
  std::string_view name = slash == std::string_view::npos ? chosenPath : chosenPath.substr(slash + 1);
  // Searched in the name alone, so a dot in a folder is ignored. "/m.x/a.b.dv1" gives "a.b", and
  // ".dv1" gives an empty name.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  // Cut by characters, never inside a UTF-8 sequence.
  std::size_t chars = 0, end = 0;
  while (end < name.size()) {
    std::size_t next = end + 1;
    while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
    // Tested before `end` moves, so `end` rests on a character boundary; a limit of 0 gives an
    // empty name.
    if (chars == maxChars) break;
    ++chars;
    end = next;
  }
  return std::string(name.substr(0, end));
}

bool WriteModuleTextFile(const fs::path& path, std::string_view utf8, std::string& error) {
  std::string text;
  text.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Expects bare "\n" in the text: one already preceded by a CR would come out with two.
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::string bytes = Utf8ToCp1251(text);
  if (!WriteRawBlock(path.string(), bytes.data(), bytes.size())) {
    error = ModuleText(ModuleMessage::FileNotWritten, path.filename().string());
    return false;
  }
  return true;
}

bool WriteModuleRecordFile(SeriesStore& store, const std::string& name, const void* data, std::size_t size,
                           std::string& error) {
  if (!WriteStoreFile(store, name, std::string(static_cast<const char*>(data), size))) {
    error = ModuleText(ModuleMessage::FileNotWritten, fs::path(name).filename().string());
    return false;
  }
  return true;
}

RecordFileRead ReadModuleRecordFile(const SeriesStore& store, const std::string& name, void* data, std::size_t size,
                                    std::string& error) {
  const std::string shown = fs::path(name).filename().string();
  // Existence is asked first so that a missing file can be told from one that cannot be read.
  if (!store.FileExists(name)) {
    error = ModuleText(ModuleMessage::FileMissing, shown);
    return RecordFileRead::Missing;
  }
  std::string bytes;
  if (!store.FileBytes(name, bytes)) {
    error = ModuleText(ModuleMessage::FileNotOpened, shown);
    return RecordFileRead::Failed;
  }
  // Compared before the copy, which is the only write to `data`; this keeps the caller's record
  // intact on failure and the copy within its bounds.
  if (bytes.size() != size) {
    error = ModuleText(ModuleMessage::FileWrongSize, shown, std::to_string(bytes.size()), size);
    return RecordFileRead::WrongSize;
  }
  std::memcpy(data, bytes.data(), size);
  return RecordFileRead::Ok;
}

// With a capacity of 4, a count of 0 gives 1 and 7 gives 4, so the result can be used as a loop
// bound over the records.
int32_t ClampRecordCount(int32_t count, int32_t capacity) {
  if (count < 1) return 1;
  return count > capacity ? capacity : count;
}
