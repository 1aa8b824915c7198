#include "reports/text/report_format.h"

#include <locale.h>
#include <clocale>
#include <cstdio>

#include "model/cp1251.h"

namespace {

// The C locale for this thread while a number is formatted: a Russian desktop locale set by
// the GUI toolkit would otherwise give a decimal comma.
class CLocaleScope {
 public:
  CLocaleScope() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    old_ = uselocale(c);
  }
  ~CLocaleScope() { uselocale(old_); }

 private:
  locale_t old_;
};

std::string FirstChar(const std::string& s) {
  if (s.empty()) return {};
  std::size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

std::string Pad(std::string body, int width, bool left, bool zero) {
  const int len = Utf8Length(body);
  if (width <= len) return body;
  const std::string fill(width - len, zero && !left ? '0' : ' ');
  if (left) return body + std::string(width - len, ' ');
  if (zero && !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' '))
    return body.substr(0, 1) + fill + body.substr(1);
  return fill + body;
}

}  // namespace

int Utf8Length(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

std::string CFormat(std::string_view fmt, const std::vector<FmtArg>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::string flags;
    std::size_t j = i + 1;
    while (j < fmt.size() && std::string_view("-0+ #").find(fmt[j]) != std::string_view::npos) flags += fmt[j++];
    int width = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = width * 10 + (fmt[j++] - '0');
    int precision = -1;
    if (j < fmt.size() && fmt[j] == '.') {
      precision = 0;
      ++j;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') precision = precision * 10 + (fmt[j++] - '0');
    }
    if (j >= fmt.size()) break;
    const char conv = fmt[j];
    i = j;
    const bool left = flags.find('-') != std::string::npos;
    const bool zero = flags.find('0') != std::string::npos;
    const FmtArg* a = next < args.size() ? &args[next] : nullptr;
    ++next;
    std::string body;
    switch (conv) {
      case 's':
        if (a) body = a->kind == FmtArg::Text ? a->s : std::to_string(a->kind == FmtArg::Int ? a->i : (long long)a->d);
        if (precision >= 0) {
          std::string cut;
          int n = 0;
          for (std::size_t k = 0; k < body.size(); ++k) {
            if ((static_cast<unsigned char>(body[k]) & 0xC0) != 0x80 && n++ == precision) break;
            cut += body[k];
          }
          body = cut;
        }
        break;
      case 'c':
        if (a) body = a->kind == FmtArg::Text ? FirstChar(a->s) : std::string(1, static_cast<char>(a->i));
        break;
      case 'd':
      case 'i':
      case 'g':
      case 'e':
      case 'f':
      case 'G':
      case 'E': {
        if (!a) break;
        std::string conversion = "%" + flags;
        if (precision >= 0) conversion += "." + std::to_string(precision);
        char buf[512];
        CLocaleScope c;
        if (conv == 'd' || conv == 'i') {
          conversion += "lld";
          const long long v = a->kind == FmtArg::Int ? a->i : static_cast<long long>(a->d);
          std::snprintf(buf, sizeof buf, conversion.c_str(), v);
        } else {
          conversion += conv;
          const double v = a->kind == FmtArg::Real ? a->d : static_cast<double>(a->i);
          std::snprintf(buf, sizeof buf, conversion.c_str(), v);
        }
        body = buf;
        break;
      }
      default:
        body = std::string("%") + conv;
    }
    out += Pad(body, width, left, zero && conv != 's' && conv != 'c');
  }
  return out;
}

std::string ReportFileBytes(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Utf8ToCp1251(crlf);
}
