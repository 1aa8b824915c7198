/*
 * Lays a two-layer picture over a canvas in two raster copies and strokes the zoom frame.
 * InitSprite stores bare pointers, so both source canvases must outlive the last DrawSprite.
 */
#include "plan/calc/sprite.h"

void InitSprite(SpriteRec& sprite, Canvas& andSource, Canvas& paintSource, int width, int height) {
  sprite.andSource = &andSource;
  sprite.paintSource = &paintSource;
  sprite.andX = sprite.andY = sprite.paintX = sprite.paintY = 0;
  sprite.width = width;
  sprite.height = height;
}

void DrawSprite(const SpriteRec& sprite, Canvas& destination, int x, int y, int w, int h) {
  const CanvasRect dest{x, y, x + w, y + h};
  // The OR has to come first: it turns masked pixels white, and the AND then leaves the figure's
  // own value there. A channel of 0x20 becomes 0xFF, then 0xFF AND 0x40 gives 0x40.
  if (sprite.paintSource)
    destination.CopyRect(dest, *sprite.paintSource,
                         {sprite.paintX, sprite.paintY, sprite.paintX + sprite.width, sprite.paintY + sprite.height},
                         CopyMode::Or);
  if (sprite.andSource)
    destination.CopyRect(dest, *sprite.andSource,
                         {sprite.andX, sprite.andY, sprite.andX + sprite.width, sprite.andY + sprite.height},
                         CopyMode::And);
}

void DrawZoomFrame(int cornerFlag, const int frame[4], Canvas& canvas) {
  // Corner by corner, unlike the clip arrays, which hold left, right, top, bottom.
  const int x0 = frame[0], y0 = frame[1], x1 = frame[2], y1 = frame[3];
  if (cornerFlag == 0) {
    canvas.MoveTo(x0 - 3, y0);
    canvas.LineTo(x0 + 3, y0);
    canvas.MoveTo(x0, y0 - 3);
    canvas.LineTo(x0, y0 + 3);
    return;
  }
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y0);
  canvas.MoveTo(x1, y0);
  canvas.LineTo(x1, y1);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x0, y1);
  canvas.MoveTo(x0, y1);
  canvas.LineTo(x0, y0);
}
