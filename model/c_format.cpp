#include "model/c_format.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "model/cp1251.h"

namespace {

using Kind = CFormatArg::Kind;

// The calling thread formats in the "C" locale while the scope lasts: snprintf then writes
// "." whatever the process locale. uselocale changes the locale of this thread only.
class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t old_;
};

// One conversion as the format spells it, its '*' fields resolved.
struct Directive {
  std::string flags;  // "-+ 0#" as written; '-' also for a negative '*' width
  bool left = false, alt = false;
  int width = 0;
  int precision = -1;  // -1: none given
  int narrow = 0;      // 1: h (short), 2: hh (char)
  char conversion = 0;
};

// The printf directive of a parsed one, with the length modifier of the value passed.
std::string PrintfDirective(const Directive& s, const char* length, char conversion, int precision) {
  std::string directive = "%" + s.flags;
  if (s.width > 0) directive += std::to_string(s.width);
  if (precision >= 0) directive += "." + std::to_string(precision);
  directive += length;
  directive += conversion;
  return directive;
}

template <class T>
void Print(std::string& out, const std::string& directive, T value) {
  char small[256];
  const int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n <= 0) return;
  const std::size_t length = static_cast<std::size_t>(n);
  if (length < sizeof small) {
    out.append(small, length);
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + length + 1);
  std::snprintf(out.data() + at, length + 1, directive.c_str(), value);
  out.resize(at + length);
}

// ---- what no printf does: arguments of their own type, texts counted in characters -------

long long SignedOf(const CFormatArg& a, int narrow) {
  long long v = a.bits == 32 ? static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(a.bitsValue)))
                             : static_cast<long long>(a.bitsValue);
  if (narrow == 1) v = static_cast<short>(v);
  if (narrow == 2) v = static_cast<signed char>(v);
  return v;
}

unsigned long long UnsignedOf(const CFormatArg& a, int narrow) {
  unsigned long long v = a.bits == 32 ? static_cast<uint32_t>(a.bitsValue) : a.bitsValue;
  if (narrow == 1) v = static_cast<unsigned short>(v);
  if (narrow == 2) v = static_cast<unsigned char>(v);
  return v;
}

// A real where an integer is wanted: truncated toward zero, NaN as 0, beyond the range the
// nearest end of it.
long long Truncated(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}

// An integer argument as 64 bits of the kind its value has (a real truncated).
CFormatArg AsInteger(const CFormatArg& a) {
  if (a.kind != Kind::Real) return a;
  CFormatArg i;
  i.kind = Kind::Signed;
  i.bits = 64;
  i.bitsValue = static_cast<unsigned long long>(Truncated(a.real));
  return i;
}

// The first `count` characters of a UTF-8 text.
std::string_view FirstChars(std::string_view text, int count) {
  std::size_t end = 0;
  int n = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (n == count) break;
      ++n;
    }
    ++end;
  }
  return text.substr(0, end);
}

// A text padded to the width in characters, as snprintf pads its Windows-1251 bytes (with
// blanks, also under the '0' flag).
void AppendText(std::string& out, const Directive& directive, std::string_view text) {
  const int chars = Utf8Length(text);
  const std::size_t pad = directive.width > chars ? static_cast<std::size_t>(directive.width - chars) : 0;
  if (!directive.left) out.append(pad, ' ');
  out += text;
  if (directive.left) out.append(pad, ' ');
}

// ---- the conversions ---------------------------------------------------------------------

// Digits of an integer padded with blanks to the width, as printf writes them without flags
// other than '-' and without a precision (the reports' tables write millions of them).
template <class T>
void AppendPlainInteger(std::string& out, const Directive& directive, T value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::size_t length = static_cast<std::size_t>(end - digits);
  const std::size_t pad = directive.width > 0 && static_cast<std::size_t>(directive.width) > length
                              ? static_cast<std::size_t>(directive.width) - length
                              : 0;
  if (!directive.left) out.append(pad, ' ');
  out.append(digits, length);
  if (directive.left) out.append(pad, ' ');
}

// Whether a directive has no flag but '-' and no precision.
bool Plain(const Directive& directive) {
  return directive.precision < 0 && directive.flags.find_first_not_of('-') == std::string::npos;
}

// %d %i %u with the narrowing of h and hh applied to the value, which goes as 64 bits.
void AppendInteger(std::string& out, const Directive& directive, const CFormatArg& arg) {
  const CFormatArg a = AsInteger(arg);
  if (Plain(directive)) {
    if (directive.conversion == 'u')
      AppendPlainInteger(out, directive, UnsignedOf(a, directive.narrow));
    else
      AppendPlainInteger(out, directive, SignedOf(a, directive.narrow));
    return;
  }
  if (directive.conversion == 'u')
    Print(out, PrintfDirective(directive, "ll", 'u', directive.precision), UnsignedOf(a, directive.narrow));
  else
    Print(out, PrintfDirective(directive, "ll", directive.conversion, directive.precision),
          SignedOf(a, directive.narrow));
}

void AppendReal(std::string& out, const Directive& directive, double value) {
  const char c = directive.conversion;
  if (directive.alt && (c == 'g' || c == 'G') && std::isfinite(value)) {
    // %#g as the C standard defines it, %#e or %#f by the exponent the value has once rounded
    // to P digits: the C library drops zeros when the rounding adds a digit ("1.e+06" for
    // 999999.5 where "1.00000e+06" is due).
    const int P = directive.precision < 0 ? 6 : directive.precision == 0 ? 1 : directive.precision;
    int X = 0;
    if (value != 0) {
      std::string e;
      Print(e, "%." + std::to_string(P - 1) + "e", std::fabs(value));
      X = std::atoi(e.c_str() + e.find('e') + 1);
    }
    const bool fixed = X < P && X >= -4;
    const char style = fixed ? (c == 'g' ? 'f' : 'F') : (c == 'g' ? 'e' : 'E');
    Print(out, PrintfDirective(directive, "", style, fixed ? P - 1 - X : P - 1), value);
    return;
  }
  Print(out, PrintfDirective(directive, "", c, directive.precision), value);
}

void AppendChar(std::string& out, const Directive& directive, const CFormatArg& arg) {
  if (arg.kind == Kind::Text) {
    AppendText(out, directive, FirstChars(arg.text, 1));
    return;
  }
  // One byte, one character, whatever its byte.
  if (Plain(directive)) {
    const std::size_t pad = directive.width > 1 ? static_cast<std::size_t>(directive.width) - 1 : 0;
    if (!directive.left) out.append(pad, ' ');
    out += static_cast<char>(static_cast<unsigned char>(AsInteger(arg).bitsValue));
    if (directive.left) out.append(pad, ' ');
    return;
  }
  Print(out, PrintfDirective(directive, "", 'c', -1),
        static_cast<int>(static_cast<unsigned char>(AsInteger(arg).bitsValue)));
}

void AppendString(std::string& out, const Directive& directive, const CFormatArg& arg) {
  if (arg.kind == Kind::Text) {
    AppendText(out, directive, directive.precision >= 0 ? FirstChars(arg.text, directive.precision) : arg.text);
    return;
  }
  // A number for %s: as %d, %u or %g writes it, then cut and padded as a text.
  std::string text;
  if (arg.kind == Kind::Real)
    Print(text, "%g", arg.real);
  else if (arg.kind == Kind::Unsigned)
    Print(text, "%llu", UnsignedOf(arg, 0));
  else
    Print(text, "%lld", SignedOf(arg, 0));
  AppendText(out, directive, directive.precision >= 0 ? FirstChars(text, directive.precision) : std::string_view(text));
}

// ---- the format ------------------------------------------------------------------------

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '0' || c == '#'; }
bool IsRealConversion(char c) { return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G'; }
bool IsConversion(char c) { return c == 'd' || c == 'i' || c == 'u' || c == 'c' || c == 's' || IsRealConversion(c); }

// Digits of a width or precision, at most CFormatMaxField.
int ReadField(std::string_view format, std::size_t& i) {
  int value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = std::min(value * 10 + (format[i] - '0'), CFormatMaxField);
    ++i;
  }
  return value;
}

// A '*' argument: an integer (a real truncated), within +-CFormatMaxField; `given` is false
// for a text or a missing argument.
int StarValue(const CFormatArg* arg, bool& given) {
  given = arg != nullptr && arg->kind != Kind::Text;
  if (!given) return 0;
  const long long v = SignedOf(AsInteger(*arg), 0);
  return static_cast<int>(std::clamp<long long>(v, -CFormatMaxField, CFormatMaxField));
}

}  // namespace

std::string CFormatList(std::string_view format, std::span<const CFormatArg> args) {
  // Only the C library's conversions of reals read the locale: the scope is taken before the
  // first of them.
  std::optional<CLocaleScope> cLocale;
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  std::size_t next = 0;
  auto take = [&]() -> const CFormatArg* { return next < args.size() ? &args[next++] : (++next, nullptr); };

  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      // The text up to the next directive as it is.
      const std::size_t end = std::min(format.find('%', i), format.size());
      out.append(format.substr(i, end - i));
      i = end - 1;
      continue;
    }
    const std::size_t start = i++;
    Directive directive;
    std::size_t flagsEnd = i;
    while (flagsEnd < format.size() && IsFlag(format[flagsEnd])) ++flagsEnd;
    if (flagsEnd > i) directive.flags.assign(format.substr(i, flagsEnd - i));
    i = flagsEnd;
    if (i < format.size() && format[i] == '*') {
      ++i;
      bool given = false;
      const int w = StarValue(take(), given);
      if (w < 0) directive.flags += '-';
      directive.width = w < 0 ? -w : w;
    } else {
      directive.width = ReadField(format, i);
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        ++i;
        bool given = false;
        const int p = StarValue(take(), given);
        directive.precision = given && p >= 0 ? p : -1;
      } else {
        directive.precision = ReadField(format, i);
      }
    }
    // Length modifiers: every argument carries its own type, so only the narrowing of h and
    // hh is kept.
    for (; i < format.size(); ++i) {
      const char m = format[i];
      if (m == 'h')
        directive.narrow = std::min(directive.narrow + 1, 2);
      else if (m != 'l' && m != 'L' && m != 'j' && m != 'z' && m != 't' && m != 'q')
        break;
    }
    if (i >= format.size()) break;  // the format ends inside the conversion
    directive.conversion = format[i];
    directive.left = directive.flags.find('-') != std::string::npos;
    directive.alt = directive.flags.find('#') != std::string::npos;
    if (directive.conversion == '%') {
      out += '%';
      continue;
    }
    if (!IsConversion(directive.conversion)) {
      out.append(format.substr(start, i + 1 - start));
      continue;
    }
    const CFormatArg* arg = take();
    const bool number = directive.conversion != 'c' && directive.conversion != 's';
    const bool real = IsRealConversion(directive.conversion);
    if (!cLocale && arg != nullptr && (real || (directive.conversion == 's' && arg->kind == Kind::Real)))
      cLocale.emplace();
    if (arg == nullptr || (number && arg->kind == Kind::Text)) {
      AppendText(out, directive, "?");
      continue;
    }
    switch (directive.conversion) {
      case 'c':
        AppendChar(out, directive, *arg);
        break;
      case 's':
        AppendString(out, directive, *arg);
        break;
      case 'd':
      case 'i':
      case 'u':
        AppendInteger(out, directive, *arg);
        break;
      default:
        AppendReal(out, directive,
                   arg->kind == Kind::Real     ? arg->real
                   : arg->kind == Kind::Signed ? static_cast<double>(SignedOf(*arg, 0))
                                               : static_cast<double>(UnsignedOf(*arg, 0)));
    }
  }
  return out;
}
