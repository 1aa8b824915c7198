#pragma once
// A series file of n positions in a temporary folder, with chosen key positions, for the tests
// of the table rule, the generator and the CSV import.
#include <utility>
#include <vector>

#include "input/calc/key_positions.h"
#include "model/cp1251.h"
#include "model/series.h"
#include "tests/support/temp_folder.h"

namespace velt_test {

struct Key {
  int position;
  double value;
  friend bool operator==(const Key&, const Key&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Key& k) {
  return out << "{" << k.position << ", " << k.value << "}";
}

class SeriesFixture {
 public:
  // n positions; the records of `keys` are key positions, every other record a filled 0.
  explicit SeriesFixture(int n, const std::vector<Key>& keys = {}) : n_(n) {
    SetFixedText(arg_.FileName, "law.a0");
    ArgRecOpen(store_, arg_, SeriesCreate);
    for (int i = 0; i < n; ++i) series_.Write(i, 0, 0);
    for (const Key& k : keys) series_.Write(k.position, 1, k.value);
  }
  int n() const { return n_; }
  KeySeries& Series() { return series_; }
  SeriesStore& Store() { return store_; }
  Arg& Record() { return arg_; }
  const std::filesystem::path& Folder() const { return dir_.path(); }

  // The key records as they lie in the file.
  std::vector<Key> Keys() {
    std::vector<Key> keys;
    for (int i = 0; i < n_; ++i) {
      int32_t flag = 0;
      double value = 0;
      if (series_.Read(i, flag, value) && flag != 0) keys.push_back({i, value});
    }
    return keys;
  }
  double Value(int i) {
    int32_t flag = 0;
    double value = 0;
    series_.Read(i, flag, value);
    return value;
  }

 private:
  TempFolder dir_{"velt_series"};
  Arg arg_;
  SeriesStore store_{dir_.path()};
  ArgKeySeries series_{store_, arg_};
  int n_;
};

}  // namespace velt_test
