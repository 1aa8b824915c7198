#include "model/field_world.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

ElementTable::ElementTable() { PrepareElements(*this); }

std::string ElementFileName(const std::string& modelName) { return modelName + ".f_w"; }

std::string ElementSeriesName(int element) { return std::to_string(element) + ".fw"; }

void PrepareElements(ElementTable& table) {
  for (int i = 0; i < ElementCountMax; ++i) {
    Field_World& e = table.Elements[i];
    e.FileHandle = 0;
    SetFixedText(e.FileName, ElementSeriesName(i));
    FitCurveFields(e.Curve);
  }
}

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
  if (size > std::uintmax_t(ElementFileSize) || size % ElementRecordSize != 0) {
    error = LangText(0, ProgramMessage::ElementFileSize,
                     {name, std::to_string(size), std::to_string(ElementRecordSize), std::to_string(ElementFileSize)});
    return ElementFileRead::Refused;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
      in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    error = LangText(0, ProgramMessage::FileReadError, {name});
    return ElementFileRead::Refused;
  }
  const int count = static_cast<int>(size / ElementRecordSize);
  for (int i = 0; i < count; ++i)
    std::memcpy(static_cast<void*>(&table.Elements[i]), bytes.data() + std::size_t(i) * ElementRecordSize,
                ElementRecordSize);
  PrepareElements(table);
  return ElementFileRead::Read;
}

bool WriteElementFile(const fs::path& path, const ElementTable& table, std::string& error) {
  std::vector<char> bytes(ElementFileSize);
  for (int i = 0; i < ElementCountMax; ++i) {
    Field_World e = table.Elements[i];
    e.FileHandle = 0;
    std::memcpy(bytes.data() + std::size_t(i) * ElementRecordSize, static_cast<const void*>(&e), ElementRecordSize);
  }
  return WriteFileReplacing(path, bytes.data(), bytes.size(), &error);
}
