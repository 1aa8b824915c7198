#pragma once
// Writing pictures as 24-bit Windows bitmaps, the form the program's reports and other
// programs read.
#include <string>

class QImage;

// Writes the image as an uncompressed 24-bit bottom-up BMP at 96 dpi (Qt's BMP writer), and
// replaces the file only when the picture is whole (WholeFileWriter, model/file_set.h): a
// failed write keeps the old file. A
// failed create, write or close returns false with the one message of a picture not saved in
// error: its path and the system's reason, in `language`.
bool WriteBmp24(const QImage& image, const std::string& path, int language, std::string* error = nullptr);
