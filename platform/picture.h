#pragma once
// Loading a background picture from a file, for drawing code that knows only the canvas.
#include <string>

#include "platform/canvas.h"

// Loads a picture whose name contains ".jpg", ".JPG" or ".jpeg" as a JPEG, else one whose name
// contains ".bmp" as a bitmap, and returns 1. An image canvas takes the picture's size; any
// other canvas gets the picture stretched over it. Returns 0, with the reason in error, for
// an empty name, a file that cannot be opened, another name ending (".gif", upper-case
// ".BMP" or ".JPEG" included), a file that declares more than 16384 pixels on a side or one
// that does not decode (the reason in `language`); the canvas is left as it was.
int LoadPicture(const std::string& fileName, Canvas& image, int language, std::string* error = nullptr);
