#pragma once
// Laying a pair of layers over a picture: a mask (black where nothing is drawn, white under
// every line and text) is ORed onto the destination, then a figure (white where nothing is
// drawn, the lines in their colours) is ANDed onto it, so the destination shows through
// wherever nothing was drawn. Also the outline of the zoom frame the fragment tool drags.
#include "platform/canvas.h"

// The two sources of a composition and the areas copied from them. Owns nothing.
struct SpriteRec {
  Canvas* andSource = nullptr;    // the figure
  Canvas* paintSource = nullptr;  // the mask
  int andX = 0, andY = 0;
  int paintX = 0, paintY = 0;
  int width = 0, height = 0;
};

// Both sources, both origins (0, 0), the size.
void InitSprite(SpriteRec& sprite, Canvas& andSource, Canvas& paintSource, int width, int height);

// destination = (destination OR mask) AND figure over (x, y) - (x + w, y + h); the sources are
// stretched when w and h differ from the sprite's size.
void DrawSprite(const SpriteRec& sprite, Canvas& destination, int x, int y, int w, int h);

// The frame (x0, y0, x1, y1) as four lines, or with cornerFlag 0 only a cross of 3 pixels each
// way at its first corner. Pen colour, width and style are the caller's.
void DrawZoomFrame(int cornerFlag, const int frame[4], Canvas& canvas);
