#include "model/c_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "model/cp1251.h"

namespace {

using Kind = CFormatArg::Kind;

// One conversion as the format spells it.
struct Spec {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;  // -1: none given
  int narrow = 0;      // 1: h (short), 2: hh (char)
  char conversion = 0;
};

// The text of one conversion before padding: a sign (or nothing), then the body. `zeros` says
// whether the '0' flag pads it (between the sign and the body), `chars` how many characters
// the body counts for the width.
struct Piece {
  char sign = 0;
  std::string_view body;
  bool zeros = false;
  int chars = 0;
};

void Append(std::string& out, const Spec& spec, const Piece& p) {
  const int length = p.chars + (p.sign != 0 ? 1 : 0);
  const int pad = spec.width > length ? spec.width - length : 0;
  if (spec.left) {
    if (p.sign != 0) out += p.sign;
    out += p.body;
    out.append(static_cast<std::size_t>(pad), ' ');
  } else if (p.zeros && spec.zero) {
    if (p.sign != 0) out += p.sign;
    out.append(static_cast<std::size_t>(pad), '0');
    out += p.body;
  } else {
    out.append(static_cast<std::size_t>(pad), ' ');
    if (p.sign != 0) out += p.sign;
    out += p.body;
  }
}

void AppendText(std::string& out, const Spec& spec, std::string_view text) {
  Append(out, spec, Piece{0, text, false, Utf8Length(text)});
}

// ---- integers --------------------------------------------------------------------------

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

void AppendInteger(std::string& out, const Spec& spec, bool negative, unsigned long long magnitude, bool withSign) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
  int length = static_cast<int>(r.ptr - digits);
  if (spec.precision == 0 && magnitude == 0) length = 0;
  const int zeros = spec.precision > length ? spec.precision - length : 0;
  std::string body;
  std::string_view view;
  if (zeros == 0) {
    view = std::string_view(digits, static_cast<std::size_t>(length));
  } else {
    body.assign(static_cast<std::size_t>(zeros), '0');
    body.append(digits, static_cast<std::size_t>(length));
    view = body;
  }
  Piece p;
  p.sign = negative ? '-' : withSign && spec.plus ? '+' : withSign && spec.space ? ' ' : 0;
  p.body = view;
  p.zeros = spec.precision < 0;
  p.chars = static_cast<int>(view.size());
  Append(out, spec, p);
}

void AppendSignedConversion(std::string& out, const Spec& spec, const CFormatArg& arg) {
  const CFormatArg a = AsInteger(arg);
  if (spec.conversion == 'u') {
    AppendInteger(out, spec, false, UnsignedOf(a, spec.narrow), false);
    return;
  }
  const long long v = SignedOf(a, spec.narrow);
  const unsigned long long magnitude =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  AppendInteger(out, spec, v < 0, magnitude, true);
}

// ---- reals -----------------------------------------------------------------------------

// Room for a number of `precision` digits after the point: at most 309 before it, the point,
// an exponent of five characters.
class NumberBuffer {
 public:
  explicit NumberBuffer(int precision) {
    const std::size_t need = static_cast<std::size_t>(precision) + 330;
    if (need > sizeof small_) large_.resize(need);
  }
  char* data() { return large_.empty() ? small_ : large_.data(); }
  std::size_t size() const { return large_.empty() ? sizeof small_ : large_.size(); }

 private:
  char small_[400];
  std::string large_;
};

// Writes `magnitude` (finite, not negative) into `buf` as to_chars does for `format`.
std::string_view Digits(NumberBuffer& buf, double magnitude, std::chars_format format, int precision) {
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, format, precision);
  if (r.ec != std::errc()) return {};
  return std::string_view(buf.data(), static_cast<std::size_t>(r.ptr - buf.data()));
}

// The decimal exponent of `magnitude` once rounded to `significant` digits.
int RoundedExponent(NumberBuffer& buf, double magnitude, int significant) {
  if (magnitude == 0) return 0;
  const std::string_view s = Digits(buf, magnitude, std::chars_format::scientific, significant - 1);
  const std::size_t e = s.find('e');
  int exponent = 0;
  if (e != std::string_view::npos) {
    const char* first = s.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, s.data() + s.size(), exponent);
  }
  return exponent;
}

void AppendReal(std::string& out, const Spec& spec, double value) {
  const char c = spec.conversion;
  const bool upper = c == 'E' || c == 'F' || c == 'G';
  Piece p;
  p.sign = std::signbit(value) ? '-' : spec.plus ? '+' : spec.space ? ' ' : 0;
  if (!std::isfinite(value)) {
    // As the C library writes them; the '0' flag pads them with blanks.
    p.body = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    p.chars = 3;
    Append(out, spec, p);
    return;
  }
  const double magnitude = std::fabs(value);
  int precision = spec.precision < 0 ? 6 : spec.precision;
  std::string text;
  NumberBuffer buf(precision);
  if (c == 'f' || c == 'F') {
    text = Digits(buf, magnitude, std::chars_format::fixed, precision);
    if (spec.alt && precision == 0) text += '.';
  } else if (c == 'e' || c == 'E') {
    text = Digits(buf, magnitude, std::chars_format::scientific, precision);
    if (spec.alt && precision == 0) text.insert(1, 1, '.');
  } else {
    // %g: the style of %e when the exponent is below -4 or not below the precision, else
    // that of %f, with the precision counting significant digits.
    if (precision == 0) precision = 1;
    const int exponent = RoundedExponent(buf, magnitude, precision);
    const bool fixed = exponent >= -4 && exponent < precision;
    text = fixed ? Digits(buf, magnitude, std::chars_format::fixed, precision - 1 - exponent)
                 : Digits(buf, magnitude, std::chars_format::scientific, precision - 1);
    const std::size_t e = fixed ? text.size() : text.find('e');
    const std::size_t point = text.find('.');
    if (!spec.alt) {
      // Trailing zeros of the fraction go, and the point with them when nothing is left.
      if (point != std::string::npos && point < e) {
        std::size_t end = e;
        while (end > point + 1 && text[end - 1] == '0') --end;
        if (end == point + 1) --end;
        text.erase(end, e - end);
      }
    } else if (point == std::string::npos) {
      text.insert(fixed ? text.size() : 1, 1, '.');
    }
  }
  if (upper) std::replace(text.begin(), text.end(), 'e', 'E');
  p.body = text;
  p.zeros = true;
  p.chars = static_cast<int>(text.size());
  Append(out, spec, p);
}

// ---- texts -----------------------------------------------------------------------------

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

void AppendChar(std::string& out, const Spec& spec, const CFormatArg& arg) {
  if (arg.kind == Kind::Text) {
    AppendText(out, spec, FirstChars(arg.text, 1));
    return;
  }
  const char byte = static_cast<char>(static_cast<unsigned char>(AsInteger(arg).bitsValue));
  // One character whatever its byte.
  Append(out, spec, Piece{0, std::string_view(&byte, 1), false, 1});
}

void AppendString(std::string& out, const Spec& spec, const CFormatArg& arg) {
  if (arg.kind == Kind::Text) {
    AppendText(out, spec, spec.precision >= 0 ? FirstChars(arg.text, spec.precision) : arg.text);
    return;
  }
  // A number for %s: as %d or %g writes it, then cut and padded as a text.
  Spec number;
  number.conversion = arg.kind == Kind::Real ? 'g' : arg.kind == Kind::Unsigned ? 'u' : 'd';
  std::string text;
  if (arg.kind == Kind::Real)
    AppendReal(text, number, arg.real);
  else
    AppendSignedConversion(text, number, arg);
  AppendText(out, spec, spec.precision >= 0 ? FirstChars(text, spec.precision) : std::string_view(text));
}

// ---- the format ------------------------------------------------------------------------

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
  std::string out;
  out.reserve(format.size() + 8 * args.size());
  std::size_t next = 0;
  auto take = [&]() -> const CFormatArg* { return next < args.size() ? &args[next++] : (++next, nullptr); };

  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::size_t start = i++;
    Spec spec;
    for (; i < format.size(); ++i) {
      const char f = format[i];
      if (f == '-')
        spec.left = true;
      else if (f == '+')
        spec.plus = true;
      else if (f == ' ')
        spec.space = true;
      else if (f == '0')
        spec.zero = true;
      else if (f == '#')
        spec.alt = true;
      else
        break;
    }
    if (i < format.size() && format[i] == '*') {
      ++i;
      bool given = false;
      const int w = StarValue(take(), given);
      if (w < 0) spec.left = true;
      spec.width = w < 0 ? -w : w;
    } else {
      spec.width = ReadField(format, i);
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        ++i;
        bool given = false;
        const int p = StarValue(take(), given);
        spec.precision = given && p >= 0 ? p : -1;
      } else {
        spec.precision = ReadField(format, i);
      }
    }
    for (; i < format.size(); ++i) {
      const char m = format[i];
      if (m == 'h')
        spec.narrow = std::min(spec.narrow + 1, 2);
      else if (m != 'l' && m != 'L' && m != 'j' && m != 'z' && m != 't' && m != 'q')
        break;
    }
    if (i >= format.size()) break;  // the format ends inside the conversion
    spec.conversion = format[i];

    switch (spec.conversion) {
      case '%':
        out += '%';
        continue;
      case 'd':
      case 'i':
      case 'u':
      case 'c':
      case 's':
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
        break;
      default:
        out.append(format.substr(start, i + 1 - start));
        continue;
    }
    const CFormatArg* arg = take();
    const bool number = spec.conversion != 'c' && spec.conversion != 's';
    if (arg == nullptr || (number && arg->kind == Kind::Text)) {
      AppendText(out, spec, "?");
      continue;
    }
    switch (spec.conversion) {
      case 'c':
        AppendChar(out, spec, *arg);
        break;
      case 's':
        AppendString(out, spec, *arg);
        break;
      case 'd':
      case 'i':
      case 'u':
        AppendSignedConversion(out, spec, *arg);
        break;
      default:
        AppendReal(out, spec,
                   arg->kind == Kind::Real     ? arg->real
                   : arg->kind == Kind::Signed ? static_cast<double>(SignedOf(*arg, 0))
                                               : static_cast<double>(UnsignedOf(*arg, 0)));
    }
  }
  return out;
}
