/*
 * Turns values from a stored series into symbols drawn on a canvas. DrawMomentRec and
 * DrawArgSymbol both fetch their numbers through SeriesValueAt, which returns a fallback supplied
 * by its caller, so a missing store still yields a drawing. The sign of the moment, or the change
 * of the argument between neighbouring positions, then decides which way the arrow points. The
 * strokes come from DrawArcArrow and DrawClippedLine; pen settings made here stay on the canvas
 * afterwards.
 */
#include "plan/calc/model_symbols.h"

#include <cmath>
#include <cstring>

#include "model/series.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"

double SeriesValueAt(SeriesStore* store, const Arg& series, int i, double fallback) {
  unsigned char buf[kSeriesRecordSize];
  if (!store || !SeriesRecordRead(*store, &series, SeriesPathFromField(series.FileName, sizeof series.FileName), i, buf,
                                  sizeof buf))
    return fallback;
  double value = 0;
  // Copied as bytes because buf carries no alignment for a double, and reading it through a cast
  // pointer would break the aliasing rules.
  std::memcpy(&value, buf + offsetof(SeriesRecord, Value), sizeof value);
  return value;
}

void DrawMomentRec(SeriesStore* store, const Moment& moment, const MomentMark& mark, Canvas& canvas) {
  const int vector = mark.vector, k = mark.index, h = mark.textHeight;
  const double scale = mark.scale;
  const Vector* vectors = mark.vectors;
  // InVectorTable has to pass before vectors is indexed below.
  if (vector != moment.ApplVector || !InVectorTable(vector)) return;
  const double value = SeriesValueAt(store, moment, mark.position, moment.Curve.CurY);
  const double r = vectors[vector].Value[0];
  const double alpha = vectors[vector].Value[1];

  int R = ToPixel(r * 0.4 * scale);
  if (h > R) R = h + 6;
  // With r = 1 and scale = 100 the base R is 40; k = 2 then adds ToPixel(9.8) = 9, while k = 0
  // adds nothing.
  if (mark.enlarge != 0) R += ToPixel(r * 0.07 * scale * (k * 0.7));

  canvas.SetPenColor(mark.color);
  canvas.SetFontColor(mark.color);
  canvas.SetPenWidth(2);
  canvas.SetPenStyle(PenStyle::Solid);

  const int cx = (mark.start.x + mark.end.x) / 2, cy = (mark.start.y + mark.end.y) / 2;
  const int px = ToPixel(cx + std::cos(alpha) * 2 * R), py = ToPixel(cy - std::sin(alpha) * 2 * R);
  // The value in the moment unit the user chose, as every other display of it.
  const ED_IZM& units = *mark.units;
  const std::string valueText = "=" + FormatByQuantity(units, 7, value * MomentUnitFactor(units));
  // DrawArcArrow uses only the sign of value, so the unconverted number will do. Its radius factor
  // 0.2 on a distance of 2R gives an arc of about 0.4R.
  DrawArcArrow({.value = value,
                .shape = {0.3, 0.2, 0.3, 0.04, -0.1},
                .label = "M",
                .subscript = std::to_string(k + 1),
                .valueText = valueText,
                .labelSize = h - 2,
                .subscriptSize = mark.subSize,
                .centre = {static_cast<double>(cx), static_cast<double>(cy)},
                .toward = {static_cast<double>(px), static_cast<double>(py)},
                .clip = mark.clip,
                .labels = mark.labels},
               canvas);
}

void DrawArgSymbol(SeriesStore* store, const Arg& series, const ArgSymbol& symbol, Canvas& canvas, int language) {
  const int position = symbol.position, count = symbol.count, number = symbol.number;
  const int left = symbol.box.left, top = symbol.box.top, right = symbol.box.right, bottom = symbol.box.bottom;
  const int h = symbol.textSize, l = symbol.indexSize;
  const int* clip = symbol.clip;
  // Which way the argument moves; the last two positions look backward.
  const double here = SeriesValueAt(store, series, position, series.Curve.CurY);
  // With count = 10, position 7 is compared with 8, while 8 and 9 are compared with the position
  // before them. An unreadable neighbour falls back to here, so d is 0 and the arrow takes its d
  // <= 0 form.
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
      DrawDesignation(canvas, {lx, ly}, {"r", true, "", std::to_string(number), h - 2, l - 2});
      if (d > 0)
        DrawClippedLine(10, x, y + 35, x + sw, y + sh + 35, clip, canvas);
      else
        DrawClippedLine(10, x + sw, y + sh + 35, x, y + 35, clip, canvas);
      break;
    case 1:
    case 2:
    case 10:
      DrawArcArrow({.value = d,
                    .shape = {0.3, 0.3, 0.2, 0.1, -0.1},
                    .label = LangText(language, series.ParamKind == 2 ? 230902 : 230901),
                    .subscript = std::to_string(number),
                    .valueText = "",
                    .labelSize = h - 2,
                    .subscriptSize = l,
                    .centre = {static_cast<double>(left), static_cast<double>(top)},
                    .toward = {static_cast<double>(right), static_cast<double>(bottom)},
                    .clip = clip,
                    .labels = symbol.labels},
                   canvas);
      break;
    default:
      break;
  }
}
