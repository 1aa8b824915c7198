#pragma once
// Byte images of records, for the tests of their file layouts.
#include <cstddef>
#include <cstring>
#include <vector>

namespace velt_test {

// The bytes of a record as it lies in memory: for a packed record, its file layout.
template <class Record>
std::vector<unsigned char> BytesOf(const Record& record) {
  std::vector<unsigned char> bytes(sizeof(Record));
  std::memcpy(bytes.data(), &record, sizeof(Record));
  return bytes;
}

// Writes the bytes of `value` into a byte image at `offset`.
template <class T>
void PutAt(std::vector<unsigned char>& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace velt_test
