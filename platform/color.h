#pragma once
// Colours outside platform/ are plain 0x00BBGGRR integers, as they are stored in the model's
// files and records. Only platform/ turns them into Qt colours.
#include <cstdint>

using Color = std::uint32_t;

// Builds a 0x00BBGGRR colour from its red, green and blue parts (0-255 each).
constexpr Color MakeColor(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Color kColorBlack = MakeColor(0, 0, 0);
constexpr Color kColorWhite = MakeColor(255, 255, 255);
constexpr Color kColorRed = MakeColor(255, 0, 0);
constexpr Color kColorGreen = MakeColor(0, 128, 0);
constexpr Color kColorBlue = MakeColor(0, 0, 255);
constexpr Color kColorSilver = MakeColor(192, 192, 192);
constexpr Color kColorGray = MakeColor(128, 128, 128);
