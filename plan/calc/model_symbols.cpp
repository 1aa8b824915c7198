#include "plan/calc/model_symbols.h"

#include <cmath>
#include <cstring>

#include "model/series.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"

double SeriesValueAt(SeriesStore* store, const Arg& series, int i, double fallback) {
  unsigned char buf[SeriesRecordSize];
  if (!store || !SeriesRecordRead(*store, &series, SeriesPathFromField(series.FileName, sizeof series.FileName), i, buf,
                        sizeof buf))
    return fallback;
  double value = 0;
  std::memcpy(&value, buf + offsetof(SeriesRecord, Value), sizeof value);
  return value;
}

void DrawMomentRec(SeriesStore* store, const Moment& moment, int k, int vector, int position, int enlarge, int x1,
                   int y1, int x2, int y2, int h, int w, double scale, const Vector* vectors,
                   const ED_IZM& units, const int clip[4], Color colour, Canvas& canvas) {
  if (vector != moment.ApplVector || vector < 0 || vector > MaxVectorNumber) return;
  const double value = SeriesValueAt(store, moment, position, moment.Curve.CurY);
  const double r = vectors[vector].Value[0];
  const double alpha = vectors[vector].Value[1];

  int R = ToPixel(r * 0.4 * scale);
  if (h > R) R = h + 6;
  if (enlarge != 0) R += ToPixel(r * 0.07 * scale * (k * 0.7));

  canvas.SetPenColor(colour);
  canvas.SetFontColor(colour);
  canvas.SetPenWidth(2);
  canvas.SetPenStyle(PenStyle::Solid);

  const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const int px = ToPixel(cx + std::cos(alpha) * 2 * R), py = ToPixel(cy - std::sin(alpha) * 2 * R);
  // The value in the moment unit the user chose, as every other display of it.
  const std::string valueText = "=" + FormatByQuantity(units, 7, value * MomentUnitFactor(units));
  DrawArcArrow(value, {0.3, 0.2, 0.3, 0.04, -0.1}, "M", std::to_string(k + 1), valueText, h - 2, w, cx,
               cy, px, py, clip, canvas);
}

void DrawArgSymbol(SeriesStore* store, const Arg& series, int number, int position, int count, int left, int top,
                   int right, int bottom, int h, int l, const int clip[4], Canvas& canvas,
                   int language) {
  // Which way the argument moves; the last two positions look backward.
  const double here = SeriesValueAt(store, series, position, series.Curve.CurY);
  const double d = position < count - 2 ? SeriesValueAt(store, series, position + 1, here) - here
                                        : here - SeriesValueAt(store, series, position - 1, here);

  canvas.SetPenWidth(2);
  const int w = right - left, g = bottom - top;
  const int sw = ToPixel(0.2 * w), sh = ToPixel(0.2 * g);
  const int x = left + sw, y = top + sh - 45;
  const int lx = x + sw / 2, ly = y + sh / 2;

  switch (series.ParamKind) {
    case 0:
    case 9:
      DrawDesignation(canvas, lx, ly, "r", true, "", std::to_string(number), h - 2, l - 2);
      if (d > 0)
        DrawClippedLine(10, x, y + 35, x + sw, y + sh + 35, clip, canvas);
      else
        DrawClippedLine(10, x + sw, y + sh + 35, x, y + 35, clip, canvas);
      break;
    case 1:
    case 2:
    case 10:
      DrawArcArrow(d, {0.3, 0.3, 0.2, 0.1, -0.1}, LangText(language, series.ParamKind == 2 ? 230902 : 230901),
                   std::to_string(number), "", h - 2, l, left, top, right, bottom, clip, canvas);
      break;
    default:
      break;
  }
}
