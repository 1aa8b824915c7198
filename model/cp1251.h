#pragma once
// Windows-1251 codec: text in records and text files is 8-bit Windows-1251, text in
// memory is UTF-8. Every conversion between the two goes through these routines.
#include <cstddef>
#include <string>
#include <string_view>

// Converts UTF-8 to Windows-1251. A character that has no Windows-1251 byte becomes '?';
// a malformed UTF-8 sequence becomes '?' as well.
std::string Utf8ToCp1251(std::string_view utf8);
// The same, appended to `out`: the writers of large texts convert piece by piece in place.
void AppendUtf8AsCp1251(std::string& out, std::string_view utf8);

// Whether every byte is ASCII: the same text in UTF-8 and in Windows-1251.
bool IsAscii(std::string_view bytes);

// Converts Windows-1251 to UTF-8. Byte 0x98 has no character and becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// The UTF-8 byte-order mark a text editor may put at the start of a text file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether the bytes are well-formed UTF-8: no stray continuation byte, no sequence cut short,
// no overlong form, no surrogate and nothing past U+10FFFF. Plain ASCII is.
bool IsUtf8(std::string_view bytes);

// The UTF-8 text of the bytes of a text file, as the program or a text editor saved it: after a
// UTF-8 byte-order mark the bytes that follow it; bytes that are well-formed UTF-8 as they are;
// anything else as Windows-1251, the program's own encoding. A Russian text in Windows-1251 is
// never well-formed UTF-8 (two letters in a row are no UTF-8 sequence); a Windows-1251 text
// whose every letter outside ASCII stands alone before one of the symbols 0x80-0xBF is, and is
// taken for UTF-8.
std::string TextFileToUtf8(std::string_view bytes);

// Appends the UTF-8 bytes of a character below U+10000 (every character of Windows-1251 and
// of the program's own letter tables).
void AppendUtf8(std::string& out, char32_t cp);

// Number of characters (code points) of a UTF-8 text: the bytes it takes in Windows-1251.
int Utf8Length(std::string_view utf8);

// Fixed-size zero-terminated text fields of records. SetFixedText stores the UTF-8 text
// in Windows-1251, cut to capacity-1 bytes, and zero-fills the rest of the field;
// GetFixedText reads up to the first zero (or the whole field when there is none).
void SetFixedText(char* field, std::size_t capacity, std::string_view utf8);
std::string GetFixedText(const char* field, std::size_t capacity);

template <std::size_t N>
inline void SetFixedText(char (&field)[N], std::string_view utf8) {
  SetFixedText(field, N, utf8);
}
template <std::size_t N>
inline std::string GetFixedText(const char (&field)[N]) {
  return GetFixedText(field, N);
}
