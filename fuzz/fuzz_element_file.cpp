// Reads arbitrary bytes as the element file "<model name>.f_w" of the elements window, as they
// come and laid over a file of 200 default elements (so whole files are read too). A file
// that is not whole records, or is larger than 200 of them, leaves the table untouched; a
// file read fills that many elements, each named "<i>.fw" with curve fields that index no
// table past its end, and writes back and reads again as the same elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "model/field_world.h"
#include "model/series.h"

namespace {

bool Same(const ElementTable& a, const ElementTable& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The folder is reached through the model's store, as the elements window reads and writes it.
void Try(SeriesStore& store, const uint8_t* data, std::size_t size) {
  const std::string name = ElementFileName("m");
  if (!fuzz_support::WriteInput(store.PathOf(name), data, size)) return;
  static ElementTable table, before, back;
  table = ElementTable();
  before = table;
  std::string error;
  const ElementFileRead read = ReadElementFile(store, name, table, error);
  if (read == ElementFileRead::Missing) std::abort();
  if (read == ElementFileRead::Refused) {
    if (!Same(table, before) || error.empty() || error.size() > 600) std::abort();
    if (size % kElementRecordSize == 0 && size <= std::size_t(kElementFileSize)) std::abort();
    return;
  }
  if (size % kElementRecordSize != 0 || size > std::size_t(kElementFileSize)) std::abort();
  for (int i = 0; i < kElementCountMax; ++i) {
    const Field_World& e = table.Elements[i];
    if (e.FileHandle != 0 || GetFixedText(e.FileName) != ElementSeriesName(i) || !CurveFieldsFit(e.Curve)) std::abort();
  }
  const std::size_t count = size / kElementRecordSize;
  for (std::size_t i = count; i < std::size_t(kElementCountMax); ++i)
    if (std::memcmp(&table.Elements[i], &before.Elements[i], kElementRecordSize) != 0) std::abort();

  const std::string copy = ElementFileName("w");
  if (!WriteElementFile(store, copy, table, 0, error)) return;
  back = ElementTable();
  if (ReadElementFile(store, copy, back, error) != ElementFileRead::Read || !Same(back, table)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SeriesStore store(fuzz_support::Folder("velt_fuzz_elements"));
  Try(store, data, size);
  static const ElementTable defaults;
  const std::vector<unsigned char> whole = fuzz_support::LaidOver(&defaults, sizeof defaults, data, size);
  Try(store, whole.data(), whole.size());
  return 0;
}
