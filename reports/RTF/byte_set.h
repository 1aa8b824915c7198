#pragma once
// A set of bytes known at compile time, for the loops of the merge and of the report's scan
// that copy or pass over every byte outside it.
#include <string_view>

class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (const char c : bytes) has_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Has(char c) const { return has_[static_cast<unsigned char>(c)]; }

 private:
  bool has_[256] = {};
};
