#pragma once
// The small pictures of the main window's tool buttons, drawn in code: a folder, a floppy, a
// linkage, a clock, a curve, a hodograph and so on, one per command. Each is drawn on a
// canvas of kButtonPictureWidth x kButtonPictureHeight filled with kButtonPictureKey, the
// colour that the button shows as transparent.
#include <string>

#include "platform/canvas.h"

constexpr int kButtonPictureWidth = 24;
constexpr int kButtonPictureHeight = 16;
constexpr Color kButtonPictureKey = MakeColor(255, 0, 255);

// Draws the picture of the tool button `name` ("Plan_pol0"); false (nothing drawn) for a name
// without one.
bool DrawButtonPicture(const std::string& name, Canvas& canvas);
