#pragma once
// What the text report writers share besides CFormat (model/c_format.h: printf-style texts in
// the C locale, widths counted in characters) and Utf8Length (model/cp1251.h).
#include <string>
#include <string_view>

#include "model/c_format.h"
#include "model/cp1251.h"

// The em dash of the tables' rules (byte 0x97 of a report file).
inline const std::string kDash = "—";

// n copies of a text.
std::string Repeat(std::string_view piece, int n);

// The report file's bytes of a UTF-8 text: Windows-1251, every "\n" as CR LF.
std::string ReportFileBytes(std::string_view utf8);
