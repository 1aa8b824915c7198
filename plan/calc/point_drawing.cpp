/*
 * Draws a user point by walking its track records in order from position 0, projecting each one
 * and joining it to the one before. At the current position the walk also draws the label and the
 * velocity and acceleration arrows. ReadChannels supplies the nine values of each record, and
 * DrawPointMarker draws the star in whatever pen colour is set at that moment. The previous pixel
 * and the flag for a star already drawn carry over from record to record, so the order of the walk
 * matters.
 */
#include "plan/calc/point_drawing.h"

#include <cmath>
#include <cstring>
#include <string>

#include "model/series.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"

namespace {

// The nine channels of record k: X, Y, Z, Vx, Vy, Vz, Wx, Wy, Wz.
void ReadChannels(SeriesStore* store, const Point_K& point, int k, double values[kTrackChannelCount]) {
  // The fallback is filled in first: with no store, or when the read fails, the nine values stay
  // at the channels' CurY, so such a record is drawn at the point's present place.
  for (int c = 0; c < kTrackChannelCount; ++c) values[c] = point.Channels[c].CurY;
  if (!store) return;
  TrackRecord record;
  if (!SeriesRecordRead(*store, &point, SeriesPathFromField(point.FileName, sizeof point.FileName), k, &record,
                        sizeof record))
    return;
  for (int c = 0; c < kTrackChannelCount; ++c) {
    double y = 0;
    // Relies on the nine doubles lying 8 bytes apart from Y on: channel 3, Vx, is read 24 bytes
    // past Y. Copying the bytes makes no demand on their alignment.
    std::memcpy(&y, reinterpret_cast<const unsigned char*>(&record) + offsetof(TrackRecord, Y) + 8 * c, sizeof y);
    values[c] = y;
  }
}

}  // namespace

void DrawPointMarker(double x, double y, const PLAN_POL& plan, Canvas& canvas) {
  int clip[4];
  for (int i = 0; i < 4; ++i) clip[i] = plan.DrawRect[i];
  DrawClippedLine(0, x - 2, y, x + 2, y, clip, canvas);
  DrawClippedLine(0, x, y + 2, x, y - 2, clip, canvas);
  DrawClippedLine(0, x - 2, y - 2, x + 2, y + 2, clip, canvas);
  DrawClippedLine(0, x - 2, y + 2, x + 2, y - 2, clip, canvas);
}

void DrawPoint(SeriesStore* store, const Point_K& point, const PointView& view, const PLAN_POL& plan,
               const PlanSettings& settings, const ED_IZM& units, Canvas& canvas) {
  const PlanProjection projection = ProjectionOf(plan, view.spatial);
  const int* clip = projection.clip;
  const double ox = projection.originX, oy = projection.originY;

  // Track mode 1 walks the whole cycle; the other modes stop at the current position and include
  // it, so position 5 walks records 0 to 5.
  const int walked = settings.PointTrackMode == 1 ? view.positionCount : view.position + 1;
  const int legs = settings.ShowPointTracks != 0 && plan.GridAxes != 0 ? plan.GridAxes : 0;
  bool marked = false;
  int lastX = 0, lastY = 0;
  const std::string number = std::to_string(view.index + 1);

  for (int k = 0; k < walked; ++k) {
    double c[kTrackChannelCount];
    ReadChannels(store, point, k, c);
    const double X = view.origin[0] + c[ChannelX], Y = view.origin[1] + c[ChannelY], Z = view.origin[2] + c[ChannelZ];
    const ScreenPoint at = ProjectModelPoint(projection, {legs}, X, Y, Z, canvas);
    const double sx = at.x, sy = at.y;
    canvas.SetPenStyle(PenStyle::Solid);
    // The first record has no predecessor, so it serves as its own and its segment has no length.
    if (k == 0) lastX = ToPixel(sx), lastY = ToPixel(sy);
    if (settings.ShowPointTracks != 0) {
      canvas.SetPenColor(settings.ColorPointTracks);
      canvas.SetFontColor(settings.ColorPointTracks);
      // Stars are thinned by the step from the previous record, not from the last star: from x =
      // 100, a step to 104 gets a star and one to 103 does not, unless y moved enough. The segment
      // is drawn either way.
      if (k == 0 || std::abs(ToPixel(lastX - sx)) > 3 || std::abs(ToPixel(lastY - sy)) > 3) {
        DrawPointMarker(sx, sy, plan, canvas);
        marked = true;
      }
      DrawClippedLine(0, lastX, lastY, sx, sy, clip, canvas);
    }
    lastX = ToPixel(sx), lastY = ToPixel(sy);
    // In track mode 1 the walk goes on after the current position, so later segments are drawn
    // over its label and arrows.
    if (k != view.position) continue;

    // Sets the colour before the star, which has none of its own. The flag lasts for the whole
    // walk, so the label and both arrows add at most one star between them.
    auto begin = [&](Color color) {
      canvas.SetPenColor(color);
      canvas.SetFontColor(color);
      if (!marked) {
        DrawPointMarker(sx, sy, plan, canvas);
        marked = true;
      }
    };
    if (settings.ShowPointLabels != 0) {
      begin(settings.ColorPointLabels);
      // The label sits beside the point, at the end of a segment from the origin of the plan.
      const CanvasPoint label = VectorLabelPosition(-1, {ToPixel(ox), ToPixel(oy)}, {ToPixel(sx), ToPixel(sy)},
                                                    view.labelSize, view.subSize, 0.99);
      PlaceLabel(
          canvas, label, RectOfClip(clip),
          [&](Canvas& to, CanvasPoint at) {
            DrawDesignation(to, at, {"p", true, "", number, view.labelSize - 4, view.subSize - 2});
          },
          view.labels);
    }
    struct Step {
      int shown;
      Color color;
      int channel;
      double scale;
      int head, width;
      const char* letter;
      double fraction;
      int quantity;
      double factor;
    };
    // The differing fractions place the two labels at different parts of their arrows. The factor
    // converts the SI magnitude to the display unit, and the quantity selects its number format.
    const Step steps[2] = {
        {settings.ShowPointVelocities, settings.ColorPointVelocities, ChannelVx, settings.PointVelocityScale, 20, 6,
         "V", 0.6, 2, VelocityUnitFactor(units)},
        {settings.ShowPointAccelerations, settings.ColorPointAccelerations, ChannelWx, settings.PointAccelerationScale,
         15, 4, "W", 0.8, 3, AccelerationUnitFactor(units)},
    };
    for (const Step& s : steps) {
      if (s.shown == 0) continue;
      begin(s.color);
      const double vx = c[s.channel], vy = c[s.channel + 1], vz = c[s.channel + 2];
      // The vector is scaled and added in model space before projection, so the arrow follows the
      // view: 2 m/s at scale 0.1 ends 0.2 m from the point.
      const ScreenPoint tip =
          ProjectModelPoint(projection, {}, X + vx * s.scale, Y + vy * s.scale, Z + vz * s.scale, canvas);
      const double ex = tip.x, ey = tip.y;
      DrawBlockArrow({s.head, s.width}, sx, sy, ex, ey, clip, canvas);
      const CanvasPoint label = VectorLabelPosition(1, {ToPixel(sx), ToPixel(sy)}, {ToPixel(ex), ToPixel(ey)},
                                                    view.labelSize, view.subSize, s.fraction);
      // Taken from the unscaled components in space, so neither the arrow's scale nor the view
      // alters the number: (3, 4, 0) gives 5.
      const double magnitude = std::sqrt(vx * vx + vy * vy + vz * vz);
      const auto rate = [&](Canvas& to, CanvasPoint at) {
        int endX = 0, endY = 0;
        SymbolDrawing symbol;
        symbol.x = at.x;
        symbol.y = at.y;
        symbol.mainSize = view.labelSize - 4;
        symbol.subSize = symbol.superSize = view.subSize - 2;
        symbol.mainItalic = true;
        symbol.overbar = true;
        symbol.main = s.letter;
        symbol.sub = "p" + number;
        // DrawSymbol reports here where the symbol ended, and the value is written from that
        // place, so the symbol has to be drawn first.
        symbol.endX = &endX;
        symbol.endY = &endY;
        symbol.canvas = &to;
        DrawSymbol(symbol);
        DrawDesignation(to, {endX, endY},
                        {"=" + FormatByQuantity(units, s.quantity, magnitude * s.factor), true, "", "",
                         view.labelSize - 4, view.subSize - 2});
      };
      PlaceLabel(canvas, label, RectOfClip(clip), rate, view.labels);
    }
  }
}
