// Compares CFormat with the C library's snprintf. The input picks a format of up to eight
// conversions (flags, widths and precisions written or taken from '*' arguments, length
// modifiers) with literal text between them, and the value of each: integers of 32 and 64
// bits, reals from their raw bits or near ties of rounding, texts of Windows-1251 characters.
// The process runs in a locale with a decimal comma; the reference is snprintf in a "C"
// locale object. A text is given to CFormat in UTF-8 and to snprintf in Windows-1251, and
// the reference converted back, so widths and precisions must count characters.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include <locale.h>

#include "model/c_format.h"
#include "model/cp1251.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t Bits(int bytes) {
    uint64_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | Byte();
    return v;
  }
  // A value from lo to hi, from two bytes (four when the span needs them).
  int Range(int lo, int hi) {
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    return static_cast<int>(lo + static_cast<int64_t>(Bits(span > 65536 ? 4 : 2) % span));
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

template <class... A>
std::string Reference(const std::string& spec, A... args) {
  const locale_t old = uselocale(CLocale());
  const int n = std::snprintf(nullptr, 0, spec.c_str(), args...);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(out.data(), out.size() + 1, spec.c_str(), args...);
  uselocale(old);
  if (n < 0) std::abort();
  return out;
}

// snprintf with the '*' arguments the spec takes before the value.
template <class T>
std::string ReferenceStar(const std::string& spec, bool starWidth, int width, bool starPrecision, int precision,
                          T value) {
  if (starWidth && starPrecision) return Reference(spec, width, precision, value);
  if (starWidth) return Reference(spec, width, value);
  if (starPrecision) return Reference(spec, precision, value);
  return Reference(spec, value);
}

double RealOf(Input& in) {
  static const double special[] = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN(),
                                   DBL_MAX,
                                   -DBL_MAX,
                                   DBL_MIN,
                                   5e-324,
                                   0.5,
                                   999999.5,
                                   9.5,
                                   0.05};
  switch (in.Byte() % 4) {
    case 0: {
      const uint64_t bits = in.Bits(8);
      double v;
      std::memcpy(&v, &bits, sizeof v);
      return v;
    }
    case 1:
      return special[in.Byte() % std::size(special)];
    case 2:
      return (in.Range(-100000, 100000) + 0.5) / std::pow(10.0, in.Range(0, 8));  // near ties
    default:
      return in.Range(-32768, 32767) * std::pow(10.0, in.Range(-30, 30));
  }
}

// Windows-1251 text without a zero byte and without 0x98 (which has no character).
std::string TextOf(Input& in, bool nonEmpty) {
  const int length = (in.Byte() & 1) ? in.Range(0, 2000) : in.Range(0, 24);
  std::string text;
  for (int k = 0; k < length || (nonEmpty && text.empty()); ++k) {
    char c = static_cast<char>(in.Byte());
    if (c == 0) c = 'a';
    if (static_cast<unsigned char>(c) == 0x98) c = 'b';
    text += c;
  }
  return text;
}

struct Case {
  std::string format;
  std::vector<CFormatArg> args;
  std::string expected;
  std::deque<std::string> texts;  // the UTF-8 texts the arguments view
};

void AddConversion(Input& in, Case& c) {
  std::string spec = "%";
  const uint8_t flags = in.Byte();
  for (int k = 0; k < 5; ++k)
    if (flags & (1 << k)) spec += "-+ 0#"[k];
  const bool hash = flags & 16;

  const int widthMode = in.Byte() % 3;
  const bool starWidth = widthMode == 2;
  const int width = starWidth ? in.Range(-300, 300) : in.Range(1, 300);
  if (widthMode == 1) spec += std::to_string(width);
  if (starWidth) spec += '*';

  const int precisionMode = in.Byte() % 4;
  const bool starPrecision = precisionMode == 3;
  const int precision = starPrecision ? in.Range(-10, 400) : in.Range(0, 400);
  if (precisionMode == 1) spec += '.';
  if (precisionMode == 2) spec += "." + std::to_string(precision);
  if (starPrecision) spec += ".*";
  // The precision printf takes: -1 when none.
  const int effective = precisionMode == 0 ? -1 : precisionMode == 1 ? 0 : precision < 0 ? -1 : precision;

  if (starWidth) c.args.push_back(CFormatArg::Of(width));
  if (starPrecision) c.args.push_back(CFormatArg::Of(precision));

  static const char integers[] = "diu";
  static const char reals[] = "eEfFgG";
  const int kind = in.Byte() % 7;
  if (kind == 0) {  // int, perhaps narrowed by h or hh
    const char* modifier = in.Byte() % 3 == 0 ? "" : (in.Byte() & 1) ? "h" : "hh";
    spec += modifier;
    spec += integers[in.Byte() % 3];
    const int v = static_cast<int>(in.Bits(4));
    c.args.push_back(CFormatArg::Of(v));
    c.format += spec;
    c.expected += ReferenceStar(spec, starWidth, width, starPrecision, precision, v);
  } else if (kind == 1) {  // 64 bits, signed or not
    spec += "ll";
    spec += integers[in.Byte() % 3];
    const uint64_t bits = in.Bits(8);
    if (in.Byte() & 1) {
      const long long v = static_cast<long long>(bits);
      c.args.push_back(CFormatArg::Of(v));
      c.expected += ReferenceStar(spec, starWidth, width, starPrecision, precision, v);
    } else {
      const unsigned long long v = bits;
      c.args.push_back(CFormatArg::Of(v));
      c.expected += ReferenceStar(spec, starWidth, width, starPrecision, precision, v);
    }
    c.format += spec;
  } else if (kind == 2) {  // a byte
    spec += 'c';
    const int v = in.Byte();
    c.args.push_back(CFormatArg::Of(v));
    c.format += spec;
    c.expected += ReferenceStar(spec, starWidth, width, starPrecision, precision, v);
  } else if (kind == 3 || kind == 4) {  // a text, or its first character
    const bool whole = kind == 3;
    spec += whole ? 's' : 'c';
    const std::string bytes = TextOf(in, !whole);
    c.texts.push_back(Cp1251ToUtf8(bytes));
    c.args.push_back(CFormatArg::Of(c.texts.back()));
    c.format += spec;
    const std::string reference = whole ? ReferenceStar(spec, starWidth, width, starPrecision, precision, bytes.c_str())
                                        : ReferenceStar(spec, starWidth, width, starPrecision, precision,
                                                        static_cast<int>(static_cast<unsigned char>(bytes[0])));
    c.expected += Cp1251ToUtf8(reference);
  } else {  // a real
    const char conversion = reals[in.Byte() % 6];
    const double v = RealOf(in);
    c.args.push_back(CFormatArg::Of(v));
    c.format += spec + conversion;
    std::string reference = spec + conversion;
    bool rewritten = false;
    int p = effective;
    if (hash && (conversion == 'g' || conversion == 'G') && std::isfinite(v)) {
      // The C library loses zeros of %#g when rounding adds a digit ("1.e+06" for
      // 999999.5): take the style the C standard prescribes, %#e or %#f, from the
      // exponent the value has in style e.
      int P = p < 0 ? 6 : p == 0 ? 1 : p;
      int X = 0;
      if (v != 0) {
        const std::string e = Reference("%.*e", P - 1, std::fabs(v));
        X = std::atoi(e.c_str() + e.find('e') + 1);
      }
      const bool fixed = X < P && X >= -4;
      std::string base = "%";
      for (int k = 0; k < 5; ++k)
        if (flags & (1 << k)) base += "-+ 0#"[k];
      if (widthMode == 1) base += std::to_string(width);
      if (starWidth) base += '*';
      reference = base + ".*" + (fixed ? (conversion == 'g' ? 'f' : 'F') : (conversion == 'g' ? 'e' : 'E'));
      p = fixed ? P - 1 - X : P - 1;
      rewritten = true;
    }
    c.expected += rewritten ? ReferenceStar(reference, starWidth, width, true, p, v)
                            : ReferenceStar(reference, starWidth, width, starPrecision, precision, v);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool comma = [] {
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name)) return true;
    return false;
  }();
  (void)comma;

  Input in(data, size);
  Case c;
  const int conversions = in.Byte() % 9;
  for (int k = 0; k < conversions && !in.Empty(); ++k) {
    // Literal text first: printable characters, a "%%" now and then.
    const int literal = in.Byte() % 4;
    for (int j = 0; j < literal; ++j) {
      const char ch = static_cast<char>(' ' + in.Byte() % 95);
      if (ch == '%') {
        c.format += "%%";
        c.expected += '%';
      } else {
        c.format += ch;
        c.expected += ch;
      }
    }
    AddConversion(in, c);
  }
  const std::string got = CFormatList(c.format, c.args);
  if (got != c.expected) {
    std::fprintf(stderr, "format: %s\nCFormat : [%s]\nsnprintf: [%s]\n", c.format.c_str(), got.c_str(),
                 c.expected.c_str());
    std::abort();
  }
  return 0;
}
