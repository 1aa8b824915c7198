/*
 * Translates text between UTF-8 and single Windows-1251 bytes. One table of the upper 128 bytes
 * serves both directions: decoding indexes it by byte, encoding searches it by code point.
 * Encoding goes on past malformed input with a '?', while the separate UTF-8 check is strict,
 * since the text file reader relies on it to choose the encoding. The fixed record fields pass
 * through the same two conversions.
 */
#include "model/cp1251.h"

#include <algorithm>

#include <cstdint>
#include <cstring>

namespace {

// Unicode code points of bytes 0x80-0xFF; 0 marks 0x98, which has no character.
constexpr char32_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The Cyrillic letters U+0410 to U+044F lie in one run at bytes 0xC0 to 0xFF, so plain arithmetic
// places them: U+0430 gives 0xC0 + 0x20 = 0xE0. Other characters outside ASCII are searched in the
// table, where U+20AC at index 8 gives 0x88.
char EncodeOne(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

// Splits the code point into groups of six bits, lowest group last: U+0416 gives 0xD0 0x96 and
// U+2116 gives 0xE2 0x84 0x96. There is no four-byte form, so `cp` must stay below U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsAscii(std::string_view bytes) {
  // The cast matters where char is signed: there a byte from 0x80 up would be negative and pass
  // the comparison.
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Utf8ToCp1251(std::string_view in) {
  std::string out;
  AppendUtf8AsCp1251(out, in);
  return out;
}

void AppendUtf8AsCp1251(std::string& out, std::string_view in) {
  if (IsAscii(in)) {
    out += in;
    return;
  }
  // No input byte yields more than one output byte, so the input size is enough. Text already in
  // `out` is left to the string's own growth.
  if (out.empty()) out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    // A length of 0 means a stray continuation byte or a lead byte from 0xF8 up. The size test
    // comes before the loop, so the loop never reads past the end.
    bool ok = len > 0 && i + len <= in.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += EncodeOne(cp);
    i += len;
  }
}

std::string Cp1251ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() * 2);
  for (char ch : in) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else if (kHigh[b - 0x80] == 0)
      AppendUtf8(out, 0xFFFD);
    else
      AppendUtf8(out, kHigh[b - 0x80]);
  }
  return out;
}

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the length and the range of the second byte (which rules out the
    // overlong forms, the surrogates and code points past U+10FFFF).
    std::size_t len = 0;
    // Most lead bytes allow the full continuation range; four narrow it. 0xE0 0x9F would encode a
    // value below U+0800, 0xED 0xA0 the surrogate U+D800, 0xF0 0x8F a value below U+10000, and
    // 0xF4 0x90 the value U+110000.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // Must precede the read of the second byte. `i` is below the size here, so the subtraction
    // cannot wrap.
    if (bytes.size() - i < len) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < lo || second > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

std::string TextFileToUtf8(std::string_view bytes) {
  // The mark is tested first because it is itself well-formed UTF-8: the next test would accept it
  // and leave it in the text.
  if (bytes.starts_with(kUtf8ByteOrderMark)) return std::string(bytes.substr(kUtf8ByteOrderMark.size()));
  if (IsUtf8(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);
}

// Counts the bytes that are not continuation bytes, so the four bytes of U+2116 followed by "5"
// count as 2.
int Utf8Length(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void SetFixedText(char* field, std::size_t capacity, std::string_view utf8) {
  if (capacity == 0) return;
  const std::string enc = Utf8ToCp1251(utf8);
  // The cut is made after the conversion, where one character is one byte, so it cannot split a
  // character. At least one byte remains for the terminating zero: with capacity 256, a text of
  // 300 characters keeps 255.
  const std::size_t n = enc.size() < capacity - 1 ? enc.size() : capacity - 1;
  std::memcpy(field, enc.data(), n);
  std::memset(field + n, 0, capacity - n);
}

std::string GetFixedText(const char* field, std::size_t capacity) {
  std::size_t n = 0;
  while (n < capacity && field[n] != 0) ++n;
  return Cp1251ToUtf8(std::string_view(field, n));
}
