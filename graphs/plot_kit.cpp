/*
 * Turns curve values into pixels and draws them on a canvas: axes with grid lines and labels, and
 * a curve one point per call. DrawAxis takes its spacing from NiceTickStep and its texts from
 * FormatTickLabel. DrawCurvePoint keeps its state in the Graf, where a call leaves the current
 * point as the previous one, so a curve's points must come in order, starting with index 0. Screen
 * y grows downwards, so y values are subtracted from their origin.
 */
#include "graphs/plot_kit.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "plan/plan_geometry.h"
#include "plan/sprite.h"

const std::array<Color, PaletteSize> CurvePalette = {
    0x000000, 0x008000, 0xFF0000, 0x000080, 0xFFFF00, 0x0000FF, 0x808080, 0x00FFFF, 0x800080,
    0xC0C0C0, 0x00FF00, 0x808000, 0x800000, 0xFF00FF, 0xC0C0C0, 0x008080, 0x808080,
};

// A counter outside 0..16 starts again at 0, so the index stays inside the palette. Counter 16
// gives the last colour and leaves 0 for the next call.
Color NextPaletteColor(int& counter) {
  if (counter < 0 || counter >= PaletteSize) counter = 0;
  const Color c = CurvePalette[static_cast<std::size_t>(counter)];
  if (++counter >= PaletteSize) counter = 0;
  return c;
}

double NiceTickStep(double span) {
  // The negated test turns away NaN as well as spans that are too small.
  if (!(span > 1e-7)) return -1;
  double step = 0;
  // Below 1 the step is a fifth of the largest power of ten, from 0.1 down, that is not above the
  // span: 0.5 gives p = 0.1 and a step of 0.02.
  if (span < 1) {
    double p = 1;
    do p /= 10;
    while (p > span);
    step = 0.2 * p;
  } else {
    double p = 1;
    do p *= 10;
    while (p < span);
    step = p / 10;
  }
  // A step of 1, from spans of 1 to 10, is kept. Other steps become a tenth of their first
  // multiple above the span: 50 starts with 10, the first multiple above it is 60, so the step is
  // 6. For 95 no multiple up to 90 is large enough, and 10 stays.
  if (step >= 0.1 && step <= 1.1) return step;
  for (int i = 1; i <= 9; ++i)
    if (i * step > span) return i * step / 10;
  return step;
}

std::string FormatTickLabel(double value, int width, int precision, bool leftAlign) {
  char buf[64];
  // to_chars ignores the locale, which keeps the decimal point a "."; a failed conversion gives
  // "0". Text longer than the width is left whole.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
  std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0");
  if (static_cast<int>(text.size()) < width) {
    const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
    text = leftAlign ? text + pad : pad + text;
  }
  return text;
}

namespace {

void Line(Canvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// First k >= 1 worth visiting when the ticks from `zero` in steps of `pixelStep` only start to
// matter at `edge`: the ones before it are neither drawn nor needed, and skipping them keeps a
// far-off zero from costing a loop per pixel.
int FirstTick(double zero, double edge, double pixelStep) {
  // With the zero at -500, the edge at 100 and 50 pixels a step this gives 12 - 1 = 11, so the
  // visit starts at pixel 50, just short of the edge. The cap at 1e8 keeps the conversion to int
  // in range.
  const double k = std::floor(std::fabs(edge - zero) / pixelStep) - 1;
  return k > 1 ? static_cast<int>(std::min(k, 1e8)) : 1;
}

// Bounds the ticks one loop visits, drawn or not, so a loop ends even when its axis end is very
// far away.
constexpr int kMaxTicks = 10000;

}  // namespace

void DrawAxis(int gridCode, int ox, int oy, double xMin, double xMax, double yMin, double yMax, int zx,
              int zy, int xL, int xR, int yB, int yT, double xSpan, double ySpan, double xScale,
              double yScale, Canvas& canvas) {
  if (gridCode == 0) return;
  canvas.SetPenStyle(PenStyle::Dash);
  canvas.SetPenWidth(1);
  if (gridCode != 3 && gridCode != 5) return;

  const double xStep = NiceTickStep(xSpan);
  // Ticks need more than one pixel between them; the second test also drops the -1 that
  // NiceTickStep gives for a tiny span.
  if (xStep * xScale > 1 && xStep > 0) {
    const double px = xStep * xScale;
    // Ticks to the right of the zero. k starts at 1 or later, so the value 0 itself gets no tick,
    // and the loop stops a pixel short of xR, whose own mark and label come at the end.
    for (int k = zx < xL ? FirstTick(zx, xL, px) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = k * xStep;
      const int x = zx + ToPixel(value * xScale);
      if (x >= xR - 1) break;
      if (x > xL) {
        Line(canvas, x, yB, x, yT);
        canvas.TextOut(x - 4, oy + 6, FormatTickLabel(value, 10, 5, true));
      }
    }
    for (int k = zx > xR ? FirstTick(zx, xR, px) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = -k * xStep;
      const int x = zx + ToPixel(value * xScale);
      if (x <= xL + 1) break;
      if (x < xR) {
        Line(canvas, x, yB, x, yT);
        canvas.TextOut(x - 4, oy + 6, FormatTickLabel(value, 10, 5, true));
      }
    }
  }

  const double yStep = NiceTickStep(ySpan);
  if (yStep * yScale > 1 && yStep > 0) {
    const double py = yStep * yScale;
    // Ticks above the zero, towards smaller y. A zero below the axis (zy > yB) skips ahead to the
    // visible part.
    for (int k = zy > yB ? FirstTick(zy, yB, py) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = k * yStep;
      const int y = zy - ToPixel(value * yScale);
      if (y <= yT + 1) break;
      if (y < yB) {
        Line(canvas, xL, y, xR, y);
        canvas.TextOut(ox - 54, y + 2, FormatTickLabel(value, 10, 5, false));
      }
    }
    for (int k = zy < yT ? FirstTick(zy, yT, py) : 1, n = 0; n < kMaxTicks; ++k, ++n) {
      const double value = -k * yStep;
      const int y = zy - ToPixel(value * yScale);
      if (y >= yB - 1) break;
      if (y > yT) {
        Line(canvas, xL, y, xR, y);
        canvas.TextOut(ox - 54, y + 2, FormatTickLabel(value, 10, 5, false));
      }
    }
  }

  // The ends of the axes are marked even when no grid step was usable. Only the label of xMin is
  // left out, when it lies within 0.001 of zero.
  if (std::fabs(xMin) > 0.001) canvas.TextOut(xL - 4, oy + 6, FormatTickLabel(xMin, 10, 5, true));
  Line(canvas, xL, oy + 3, xL, oy - 3);
  canvas.TextOut(xR - 4, oy + 6, FormatTickLabel(xMax, 10, 5, true));
  Line(canvas, xR, oy + 3, xR, oy - 3);
  canvas.TextOut(ox - 54, yB + 2, FormatTickLabel(yMin, 10, 5, false));
  Line(canvas, ox + 3, yB, ox - 3, yB);
  canvas.TextOut(ox - 54, yT + 2, FormatTickLabel(yMax, 10, 5, false));
  Line(canvas, ox + 3, yT, ox - 3, yT);
}

void DrawMarkerBox(Graf& /*curve*/, Canvas& canvas, Color colour, int x, int y, int w, int h, int rightEdge,
                   int /*bottomEdge*/) {
  const int x0 = rightEdge - 10 - 2 * w;
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenColor(kColorBlack);
  canvas.SetBrushColor(kColorBlack);
  canvas.Rectangle(x0, 0, x0 + w, h);
  // Pen and brush keep this colour on return, so a caller that goes on drawing must set its own
  // again.
  canvas.SetPenColor(colour);
  canvas.SetBrushColor(colour);
  canvas.Rectangle(x0, 0, x0 + 2 * w, h);
  SpriteRec sprite;
  InitSprite(sprite, canvas, canvas, w, h);
  SetSpriteAndSource(sprite, canvas, x0, 0, w, h);
  SetSpritePaintSource(sprite, canvas, x0 + w, 0, w, h);
  DrawSprite(sprite, canvas, x, y, w, h);
}

void DrawCurvePoint(Graf& curve, int index, int gridCode, int viewStyle, int rightEdge, int bottomEdge,
                    Canvas& canvas) {
  if (index == 0) {
    curve.PrevX = curve.CurX;
    curve.PrevY = curve.CurY;
  }
  const double sx = curve.ScaleX, sy = curve.ScaleY, ox = curve.OriginX, oy = curve.OriginY;
  const double offX = curve.OffsetX, offY = curve.OffsetY;
  // The previous point is stored in curve units and converted with the present scales, so both
  // ends of the segment agree. Value 2 with offset 1, scale 10 and origin 100 lands at x = 130, or
  // at y = 70.
  const int xc = ToPixel((curve.CurX + offX) * sx + ox), yc = ToPixel(oy - (curve.CurY + offY) * sy);
  const int xp = ToPixel((curve.PrevX + offX) * sx + ox), yp = ToPixel(oy - (curve.PrevY + offY) * sy);
  // A move of at most one pixel on both axes counts as standing still; a small cross then replaces
  // the line, so the point still shows.
  const bool moved = std::abs(xc - xp) > 1 || std::abs(yc - yp) > 1;

  if (gridCode == 0) {
    canvas.SetPenStyle(PenStyle::Dash);
    canvas.SetPenWidth(1);
    Line(canvas, xc, ToPixel(oy), xc, yc);
    Line(canvas, ToPixel(ox), yc, xc, yc);
  }
  auto cross = [&](int d) {
    Line(canvas, xc - d, yc, xc + d, yc);
    Line(canvas, xc, yc - d, xc, yc + d);
  };
  switch (viewStyle) {
    case 0:
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(3);
      cross(2);
      break;
    case 1:
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(2);
      if (moved)
        Line(canvas, xp, yp, xc, yc);
      else
        cross(1);
      break;
    case 2: {
      // The order matters: the white square wipes the marker at the previous point, the line then
      // restores the curve there, and the new marker goes on top. The colour is saved first
      // because DrawMarkerBox changes the pen.
      const Color colour = canvas.PenColor();
      canvas.SetPenWidth(3);
      DrawMarkerBox(curve, canvas, kColorWhite, xp - 3, yp - 3, 6, 6, rightEdge, bottomEdge);
      canvas.SetPenStyle(PenStyle::Solid);
      canvas.SetPenWidth(3);
      canvas.SetPenColor(colour);
      if (moved)
        Line(canvas, xp, yp, xc, yc);
      else
        cross(2);
      DrawMarkerBox(curve, canvas, colour, xc - 3, yc - 3, 6, 6, rightEdge, bottomEdge);
      break;
    }
    default:
      break;
  }
  curve.PrevX = curve.CurX;
  curve.PrevY = curve.CurY;
}
