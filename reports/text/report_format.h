#pragma once
// printf-style formatting for the report writers, independent of the process locale: numbers
// always take '.' as the decimal point, and the field widths of texts count characters
// (UTF-8 code points), so a Cyrillic or Greek text pads as its Windows-1251 bytes would.
#include <string>
#include <string_view>
#include <vector>

struct FmtArg {
  enum Kind { Int, Real, Text } kind;
  long long i = 0;
  double d = 0;
  std::string s;
  FmtArg(int v) : kind(Int), i(v) {}
  FmtArg(long v) : kind(Int), i(v) {}
  FmtArg(long long v) : kind(Int), i(v) {}
  FmtArg(double v) : kind(Real), d(v) {}
  FmtArg(const char* v) : kind(Text), s(v) {}
  FmtArg(std::string v) : kind(Text), s(std::move(v)) {}
  FmtArg(std::string_view v) : kind(Text), s(v) {}
};

// Formats `fmt` with the conversions %d, %s, %c (a text argument: its first character; an
// integer: that byte), %g, %e, %f, each with the flags '-', '0', '+', ' ', a width and a
// precision, and "%%". A missing argument formats as empty; extra arguments are ignored.
std::string CFormat(std::string_view fmt, const std::vector<FmtArg>& args);

template <class... A>
std::string Fmt(std::string_view fmt, A&&... args) {
  return CFormat(fmt, std::vector<FmtArg>{FmtArg(std::forward<A>(args))...});
}

// Number of characters (code points) of a UTF-8 text.
int Utf8Length(std::string_view text);

// n copies of a text.
std::string Repeat(std::string_view piece, int n);

// The report file's bytes of a UTF-8 text: Windows-1251, every "\n" as CR LF.
std::string ReportFileBytes(std::string_view utf8);
