/*
 * Repeats text pieces and encodes report text as file bytes.
 */
#include "reports/text/report_format.h"

std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

std::string ReportFileBytes(std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Expects bare "\n": an existing CR LF would become CR CR LF.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return Utf8ToCp1251(crlf);
}
