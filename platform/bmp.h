#pragma once
// Writing pictures as 24-bit Windows bitmaps, the form the program's reports and other
// programs read.
#include <string>

class QImage;

// Writes the image as an uncompressed 24-bit bottom-up BMP. A failed create, write or close
// returns false with a message in error.
bool WriteBmp24(const QImage& image, const std::string& path, int language, std::string* error = nullptr);
