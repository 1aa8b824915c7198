#pragma once
// Data lines marked "|DOS:" are in the DOS Cyrillic code page (866); the merge turns them
// into Windows-1251 with a table of its own.
#include <string>
#include <string_view>

// Converts code page 866 text to Windows-1251. Letters, "Ё", "ё", the Ukrainian and
// Belarusian letters and the signs that Windows-1251 has keep their meaning; box-drawing
// lines become "|", "-", "=" or "+", and a character Windows-1251 lacks becomes "?".
// Bytes below 128 stay as they are.
std::string Cp866ToCp1251(std::string_view text);
