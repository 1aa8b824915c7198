#pragma once
// printf-style formatting in the C locale: the one formatter behind every number the program
// writes into its files (text reports, the RTF report data, the modules' printouts, DXF) and
// behind the modules' messages. The conversions are the C library's snprintf, called with the
// calling thread in a "C" locale object (newlocale/uselocale: per thread, so any thread may
// format at any time), so a desktop with a decimal comma still gets "." in every file.
//
// The format is that of printf: %d %i %u %c %s %e %E %f %F %g %G and "%%", each with the flags
// '-', '+', ' ', '0', '#', a width and a precision (either may be '*', taken from the next
// argument: a negative width is a left-aligned one, a negative precision none). The length
// modifiers hh and h narrow an integer as printf does; l, ll, L, j, z and t are accepted and
// change nothing, since every argument carries its own type. For arguments of the kind its
// conversion expects, the text is byte for byte what snprintf gives in the "C" locale.
//
// What no printf does, and so CFormat keeps of its own:
// - The arguments are typed (CFormatArg), not a va_list: a pattern of the catalogue or of a
//   record can never read an argument as another type. A real for %d %i %u %c gives its value
//   truncated toward zero (0 for a NaN, the nearest end of the range beyond it), where
//   printf would read the wrong bytes; an integer for %e %f %g is taken as a real; a number
//   for %s is written as %d or %g would write it; a text for a number conversion, and a
//   conversion without its argument, give "?". A conversion letter outside the list is copied
//   as written and takes no argument; a format that ends inside a conversion drops it. Widths
//   and precisions above CFormatMaxField are taken as CFormatMaxField.
// - Texts are UTF-8 in memory and Windows-1251 in files: widths and %s precisions count
//   characters, not bytes, so "%-5s" pads a Cyrillic text as its Windows-1251 bytes would be
//   padded in the file; %c of a text argument gives its first character.
// - %#g keeps the precision's digits as the C standard says where the C library drops zeros
//   because rounding added a digit ("1.00000e+06" for 999999.5, not "1.e+06").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

inline constexpr int CFormatMaxField = 100000;

// One argument of CFormat: an integer (signed or not, with its width after the C default
// promotions: 32 or 64 bits), a real or a UTF-8 text.
struct CFormatArg {
  enum class Kind : unsigned char { Signed, Unsigned, Real, Text };
  Kind kind = Kind::Text;
  unsigned char bits = 64;
  unsigned long long bitsValue = 0;  // an integer's value as two's complement bits
  double real = 0;
  std::string_view text;

  template <class T>
  static CFormatArg Of(const T& value) {
    CFormatArg a;
    if constexpr (std::is_enum_v<T>) {
      return Of(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
      a.kind = Kind::Real;
      a.real = static_cast<double>(value);
    } else if constexpr (std::is_integral_v<T>) {
      // char, short and bool promote to int, as they do for printf.
      using Promoted = decltype(+value);
      a.kind = std::is_signed_v<Promoted> ? Kind::Signed : Kind::Unsigned;
      a.bits = sizeof(Promoted) > 4 ? 64 : 32;
      if constexpr (std::is_signed_v<Promoted>)
        a.bitsValue = static_cast<unsigned long long>(static_cast<long long>(value));
      else
        a.bitsValue = static_cast<unsigned long long>(value);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
      const char* p = value;
      a.text = p != nullptr ? std::string_view(p) : std::string_view("(null)");
    } else {
      a.text = std::string_view(value);
    }
    return a;
  }
};

// Formats `format` with `args` taken in order (see the top of this file).
std::string CFormatList(std::string_view format, std::span<const CFormatArg> args);

// The arguments are taken by value, so a field of a packed record may be passed as it is.
template <class... A>
std::string CFormat(std::string_view format, A... args) {
  if constexpr (sizeof...(A) == 0) {
    return CFormatList(format, {});
  } else {
    const CFormatArg list[] = {CFormatArg::Of(args)...};
    return CFormatList(format, list);
  }
}

// Formats into a fixed text field of a record as snprintf does into a buffer of the field's
// size: at most N - 1 bytes of the text, then a zero byte; the bytes after it are left as
// they were.
template <std::size_t N, class... A>
void CFormatInto(char (&field)[N], std::string_view format, A... args) {
  static_assert(N > 0);
  const std::string text = CFormat(format, args...);
  const std::size_t n = text.size() < N ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}
