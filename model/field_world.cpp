/*
 * Loads and saves the table of elements as raw memory images of its records. A read from disk and
 * a read from the store's memory meet in one parser, which checks the size, copies the records and
 * then prepares the table again, because handles and series names from a file are not used.
 * Writing builds the full image first and hands it to the store in one call.
 */
#include "model/field_world.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/series.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

ElementTable::ElementTable() { PrepareElements(*this); }

std::string ElementFileName(const std::string& modelName) { return modelName + ".f_w"; }

std::string ElementSeriesName(int element) { return std::to_string(element) + ".fw"; }

// Runs after construction and after every successful parse. The handle is cleared because a stored
// one means nothing in this run, and the name follows from the index, so element 7 gets "7.fw"
// whatever the file held.
void PrepareElements(ElementTable& table) {
  for (int i = 0; i < kElementCountMax; ++i) {
    Field_World& e = table.Elements[i];
    e.FileHandle = 0;
    SetFixedText(e.FileName, ElementSeriesName(i));
    FitCurveFields(e.Curve);
  }
}

namespace {

// The table from the bytes of an element file named `name`; see ReadElementFile.
ElementFileRead ParseElementFile(const std::string& name, const std::string& bytes, ElementTable& table,
                                 std::string& error) {
  const std::size_t size = bytes.size();
  // Checked before any copying, so a refusal leaves the table untouched. 1024 bytes are two
  // records; 1000 bytes are refused for the 488 left over. An empty file passes with a count of 0.
  if (size > std::size_t(kElementFileSize) || size % kElementRecordSize != 0) {
    error =
        LangText(0, ProgramMessage::kElementFileSize,
                 {name, std::to_string(size), std::to_string(kElementRecordSize), std::to_string(kElementFileSize)});
    return ElementFileRead::Refused;
  }
  const int count = static_cast<int>(size / kElementRecordSize);
  for (int i = 0; i < count; ++i)
    std::memcpy(static_cast<void*>(&table.Elements[i]), bytes.data() + std::size_t(i) * kElementRecordSize,
                kElementRecordSize);
  // Covers all the elements, including those past the end of a short file.
  PrepareElements(table);
  return ElementFileRead::Read;
}

// The 200 records of the table, handles written as 0.
std::string ElementFileBytes(const ElementTable& table) {
  std::string bytes(kElementFileSize, '\0');
  for (int i = 0; i < kElementCountMax; ++i) {
    // Works on a copy, so clearing the handle for the file leaves the one in the caller's table as
    // it is.
    Field_World e = table.Elements[i];
    e.FileHandle = 0;
    std::memcpy(bytes.data() + std::size_t(i) * kElementRecordSize, static_cast<const void*>(&e), kElementRecordSize);
  }
  return bytes;
}

}  // namespace

ElementFileRead ReadElementFile(const fs::path& path, ElementTable& table, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return ElementFileRead::Missing;
  const std::string name = path.filename().string();
  if (!fs::is_regular_file(path, ec)) {
    error = LangText(0, ProgramMessage::FileNotRegular, {name});
    return ElementFileRead::Refused;
  }
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = LangText(0, ProgramMessage::FileNotOpened, {name, SystemReason(0, ec)});
    return ElementFileRead::Refused;
  }
  // The parser makes the same test, but here it comes before the load, so an oversized file is not
  // read into memory.
  if (size > std::uintmax_t(kElementFileSize)) {
    error =
        LangText(0, ProgramMessage::kElementFileSize,
                 {name, std::to_string(size), std::to_string(kElementRecordSize), std::to_string(kElementFileSize)});
    return ElementFileRead::Refused;
  }
  std::string bytes;
  // Comparing with the size taken earlier also refuses a file whose length changed in between.
  if (!LoadWholeFile(path, bytes) || bytes.size() != size) {
    error = LangText(0, ProgramMessage::FileReadError, {name});
    return ElementFileRead::Refused;
  }
  return ParseElementFile(name, bytes, table, error);
}

ElementFileRead ReadElementFile(const SeriesStore& store, const std::string& name, ElementTable& table,
                                std::string& error) {
  // A folder on disk goes through the path overload with its file checks; bytes held in memory go
  // straight to the parser, which does its own size check.
  if (!store.InMemory(name)) return ReadElementFile(store.PathOf(name), table, error);
  std::string bytes;
  if (!store.FileBytes(name, bytes)) return ElementFileRead::Missing;
  return ParseElementFile(name, bytes, table, error);
}

bool WriteElementFile(SeriesStore& store, const std::string& name, const ElementTable& table, int language,
                      std::string& error) {
  return WriteStoreFile(store, name, ElementFileBytes(table), language, &error);
}
