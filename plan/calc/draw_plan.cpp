#include "plan/calc/draw_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "plan/calc/model_symbols.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

using TrackPoint = PlanTrackPoint;

TrackPoint FromRecord(const unsigned char* buf) {
  TrackRecord rec;
  std::memcpy(&rec, buf, sizeof rec);
  TrackPoint p;
  for (int i = 0; i < 3; ++i) {
    p.end[i] = rec.Y[i];
    p.brk[i] = rec.X[i];
  }
  p.change = rec.X[3];
  return p;
}

std::string TrackFile(const Point_K& track) { return SeriesPathFromField(track.FileName, sizeof track.FileName); }

// Record k of a track file, read through the sources' store without changing the track
// record: from the cache when the whole file is there, else from the file; when it cannot be
// read (or there is no store) the values the record holds stand.
TrackPoint ReadTrackPoint(SeriesStore* store, const Point_K& track, int k, int positionCount, PlanTrackCache& cache) {
  if (store) {
    const uint64_t generation = store->TrackFilesGeneration();
    if (cache.store != store || cache.generation != generation) {
      cache.entries.clear();
      cache.store = store;
      cache.generation = generation;
    }
    const std::string file = TrackFile(track);
    auto [it, added] = cache.entries.try_emplace(&track);
    PlanTrackCache::Entry& entry = it->second;
    if (added || entry.file != file) {
      entry.file = file;
      entry.values.clear();
      const int n = std::clamp(positionCount, 1, MaxPositionCount);
      std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * TrackRecordSize);
      if (SeriesFileRead(*store, &track, file, 0, bytes.data(), bytes.size())) {
        entry.values.resize(static_cast<std::size_t>(n) * PlanTrackCache::kValues);
        for (int i = 0; i < n; ++i) {
          const TrackPoint p = FromRecord(bytes.data() + static_cast<std::size_t>(i) * TrackRecordSize);
          double* v = entry.values.data() + static_cast<std::size_t>(i) * PlanTrackCache::kValues;
          std::copy(p.end, p.end + 3, v);
          std::copy(p.brk, p.brk + 3, v + 3);
          v[6] = p.change;
        }
      }
    }
    if (k >= 0 && static_cast<std::size_t>(k) * PlanTrackCache::kValues < entry.values.size()) {
      const double* v = entry.values.data() + static_cast<std::size_t>(k) * PlanTrackCache::kValues;
      TrackPoint p;
      std::copy(v, v + 3, p.end);
      std::copy(v + 3, v + 6, p.brk);
      p.change = v[6];
      return p;
    }
    unsigned char buf[TrackRecordSize];
    if (SeriesRecordRead(*store, &track, file, k, buf, sizeof buf)) return FromRecord(buf);
  }
  TrackPoint p;
  for (int i = 0; i < 3; ++i) {
    p.end[i] = track.Channels[i].CurY;
    p.brk[i] = track.Channels[i].CurX;
  }
  p.change = track.Channels[3].CurX;
  return p;
}

bool IsVectorNumber(long long v) { return v >= 0 && v <= MaxVectorNumber; }

// Reports a number found outside its table, once per kind and number for the life of the state.
void ReportOnce(const PlanSources& sources, PlanDrawState& state, int kind, long long number,
                const std::string& text) {
  const long long key = (static_cast<long long>(kind) << 40) ^ (number & 0xFFFFFFFFFFLL);
  if (!state.ReportedBadNumbers.insert(key).second) return;
  if (sources.report) sources.report(text);
}

struct View {
  double R[3][3];
  int clip[4];
  double ox, oy, scale;
  int code, spatial;
};

View ViewOf(const MODEL& model) {
  const PLAN_POL& plan = model.PlanOptions;
  View v{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v.R[i][j] = plan.ViewRotation[i][j];
  for (int i = 0; i < 4; ++i) v.clip[i] = plan.DrawRect[i];
  v.ox = plan.ViewOrigin[0];
  v.oy = plan.ViewOrigin[1];
  v.scale = plan.Scale;
  v.code = plan.GridAxes;
  v.spatial = model.Tip_Mod;
  return v;
}

void SetPens(Canvas& canvas, Canvas& second, Color pen) {
  canvas.SetPenColor(pen);
  second.SetPenColor(pen);
  canvas.SetFontColor(pen);
  second.SetFontColor(pen);
}

void SetBrushes(Canvas& canvas, Canvas& second, Color brush) {
  canvas.SetBrushColor(brush);
  second.SetBrushColor(brush);
}

// Letter of parameter 0 r, 1 alpha, 2 beta; "" for anything else.
std::string ParamLetter(int param, int language) {
  return param >= 0 && param <= 2 ? LangText(language, 230900 + param) : std::string();
}

int ClampCount(int value, int capacity) { return std::clamp(value, 0, capacity); }

// Whether DrawPlanIfSelected draws position p.
bool PositionDrawn(const PLAN_POL& plan, int p) {
  return plan.PositionsMode == 0 || (p >= 0 && p < PlanPositionFlagCount && plan.PositionSelected[p] != 0);
}

// Draws the vector's number beside its line, plain or as r with the number as subscript and
// a small arrow over it.
void DrawVectorLabel(int v, int x, int y, const int clip[4], Canvas& canvas, const PlanSettings& settings,
                     PlanDrawState& state) {
  canvas.SetFontColor(state.PlanPenColour);
  state.PlanText = std::to_string(v);
  if (settings.SimpleVectorLabels == 1) {
    const int size = state.PlanFontSize - 4;
    DrawDesignation(canvas, x, y, state.PlanText, true, "", "", size, size);
    return;
  }
  const CanvasPoint end =
      DrawDesignation(canvas, x, y, "r", true, "", state.PlanText, state.PlanFontSize, state.PlanSubFontSize);
  const int lift = state.PlanFontSize / 5;
  DrawClippedLine(5, end.x - 16, end.y + lift, end.x - 6, end.y + lift, clip, canvas);
}

}  // namespace

PlanTrackPoint ReadPlanTrack(const PlanSources& sources, PlanDrawState& state, int vector, int position,
                             int positionCount) {
  if (!sources.vectorTracks || !IsVectorNumber(vector)) return {};
  return ReadTrackPoint(sources.series, sources.vectorTracks[vector], position, positionCount, state.Tracks);
}

Color PaletteColour(const ColorTableData& table, int32_t& rows, int column, int index) {
  if (index < 0) index = 0;
  if (rows <= 0) {
    rows = 1;
    return kColorBlack;
  }
  if (rows > kColorTableCapacity) rows = kColorTableCapacity;
  if (index >= rows) index %= rows;
  return static_cast<Color>(table[static_cast<std::size_t>(index)][column == 0 ? 0 : 1]);
}

void DrawContourBreak(const MODEL& model, int contour, int vector, int gridCode, int colourMode,
                      int fontSize, double /*endX*/, double /*endY*/, double& startX, double& startY,
                      Canvas& canvas, const PlanSettings& settings, const PlanSources& sources,
                      PlanDrawState& state, int note) {
  if (!IsVectorNumber(vector) || !sources.vectorTracks) return;
  const View view = ViewOf(model);
  const TrackPoint tp =
      ReadTrackPoint(sources.series, sources.vectorTracks[vector], model.CurrentPosition, model.PositionCount, state.Tracks);
  const int lang = settings.Language;

  state.PlanPenColour = canvas.PenColor();
  state.PlanFontColour = canvas.FontColor();
  canvas.SetPenColor(kColorBlack);
  canvas.SetFontColor(kColorBlack);
  canvas.SetFontSize(fontSize - 5);

  // The note's two lines, below the notes of the contours that broke before it here.
  const int noteTop = view.clip[2] + (note > 0 ? note : 0) * (2 * fontSize + 12);
  state.PlanText = LangText(lang, 230610) + std::to_string(contour) + LangText(lang, 230611);
  if (note >= 0) canvas.TextOut(view.clip[0] + 10, noteTop + 2, state.PlanText);
  if (sources.status) sources.status(1, state.PlanText);

  const double d = tp.change;
  if (d != 0) {
    const bool longer = d > 0;
    state.PlanText = LangText(lang, longer ? 230612 : 230614) + std::to_string(vector) + LangText(lang, 230613) +
                     FormatG(std::fabs(d) * LengthUnitFactor(model.Units)) + " " + LengthUnitName(model.Units);
    if (longer)
      state.LastBreakIncrease = d;
    else
      state.LastBreakDecrease = d;
    if (note >= 0) canvas.TextOut(view.clip[0] + 20, noteTop + fontSize + 8, state.PlanText);
    if (sources.status) sources.status(2, state.PlanText);
  }

  canvas.SetPenStyle(PenStyle::Dash);
  canvas.SetPenWidth(1);
  double qx = 0, qy = 0;
  ProjectModelPoint(gridCode, view.spatial, PenStyle::Dash, 1, view.ox, view.oy, tp.brk[0], tp.brk[1], tp.brk[2],
                    view.scale, view.R, qx, qy, view.clip, canvas);
  if (colourMode == 0 && model.PlanOptions.ColourByPosition == 0) canvas.SetFontColor(kColorBlack);
  DrawClippedLine(0, qx, qy, startX, startY, view.clip, canvas);
  startX = qx;
  startY = qy;
  canvas.SetPenColor(state.PlanPenColour);
  canvas.SetFontColor(state.PlanFontColour);
}

void DrawVectorLinks(const MODEL& model, const Vector* vectors, int show, int x, int y, int vector,
                     int& lineCounter, int mainSize, int subSize, int lineStep, int& height,
                     Canvas& canvas, int language) {
  if (show == 0) {
    height = lineStep + 26;
    return;
  }
  if (!IsVectorNumber(vector)) return;
  const Vector& vec = vectors[vector];
  const int params = 3;
  int lastLine = -1;
  for (int i = 0; i < params; ++i) {
    const int source = vec.LinkSourceParam[i];
    if (source == LinkParamNone) continue;
    const int type = vec.LinkType[i];
    const double coef = vec.LinkCoef[i];
    const int lx = x + 5, ly = y + 6 + lineCounter * lineStep;
    lastLine = lineCounter;
    ++lineCounter;

    CanvasPoint end = DrawDesignation(canvas, lx, ly, ParamLetter(i, language), true, "", std::to_string(vector),
                                      mainSize, subSize);
    auto plain = [&](const std::string& main, const std::string& super) {
      end = DrawDesignation(canvas, end.x, end.y, main, false, super, "", mainSize, subSize);
    };
    plain("=", "");
    const std::string sourceLetter = ParamLetter(source, language);
    end = DrawDesignation(canvas, end.x, end.y, sourceLetter, true, "", std::to_string(vec.LinkSource[i]), mainSize,
                          subSize);

    std::string value;
    if (i == 0)
      value = FormatByQuantity(model.Units, 0, LengthUnitFactor(model.Units) * coef);
    else if (type == 3 || type == 4 || type == 5)
      value = FormatByQuantity(model.Units, 1, coef);
    else
      value = FormatByQuantity(model.Units, 1, AngleUnitFactor(model.Units) * coef);
    switch (type) {
      case 0: plain("+" + value, ""); break;
      case 1: plain("-" + value, ""); break;
      case 2: plain("*" + value, ""); break;
      case 3: plain("/" + value, ""); break;
      case 4: plain("", value); break;
      case 5: plain("(i=" + value + ")", ""); break;
      case 6: plain(" add " + value, ""); break;
      case 7: plain(" rem " + value, ""); break;
      case 8: plain(" sim " + value, ""); break;
      default: plain(sourceLetter + value, ""); break;
    }
  }
  if (lastLine >= 0 && height < (lastLine - 1) * lineStep + 8) height = (lastLine + 2) * lineStep + 2 * y + 14;
}

void DrawContourLinks(const MODEL& model, const Vector* vectors, int show, int x, int y,
                      int contour, int mainSize, int subSize, int lineStep, int& height,
                      Canvas& canvas, int language) {
  if (contour < 0 || contour >= ModelContourCount) return;
  const CONTUR& C = model.Contours[contour];
  int counter = 0;
  const int n = ClampCount(C.VectorCount, ContourVectorMax);
  for (int k = 0; k < n; ++k)
    DrawVectorLinks(model, vectors, show, x, y, C.Vectors[k], counter, mainSize, subSize, lineStep, height,
                    canvas, language);
}

int LinkTableHeight(const MODEL& model, const Vector* vectors, int lineHeight, int& height) {
  height = 0;
  double sum = 0, groupMax = 0;
  const int params = model.Tip_Mod != 0 ? 3 : 2;
  const int count = ClampCount(model.ContourCount, ModelContourCount);
  int inGroup = 0;
  for (int j = 0; j < count; ++j) {
    const int c = model.ContourOrder[j];
    if (c >= 1 && c <= MaxContourNumber) {
      const CONTUR& C = model.Contours[c];
      const int n = ClampCount(C.VectorCount, ContourVectorMax);
      for (int k = 0; k < n; ++k) {
        const int v = C.Vectors[k];
        if (!IsVectorNumber(v)) continue;
        for (int i = 0; i < params; ++i)
          if (vectors[v].LinkSourceParam[i] != LinkParamNone) sum += 2 * lineHeight;
        groupMax = std::max(groupMax, sum);
      }
    }
    if (++inGroup == 5) {
      height += static_cast<int>(groupMax);
      sum = groupMax = 0;
      inGroup = 0;
    }
  }
  // A last row of fewer than five boxes needs its room too.
  if (inGroup > 0) height += static_cast<int>(groupMax);
  return model.ContourCount;
}

void DrawGearCircles(const MODEL& model, const Vector* vectors, int x, int y, int vector,
                     int drawFlag, Canvas& canvas) {
  if (!IsVectorNumber(vector)) return;
  const double S = model.PlanOptions.Scale;
  const Vector& v = vectors[vector];
  if (v.LinkType[1] == 5 && v.LinkSourceParam[1] != LinkParamNone && IsVectorNumber(v.LinkSource[1]))
    DrawCircle(drawFlag, 1, x, y, std::fabs(vectors[v.LinkSource[1]].Value[0] * v.LinkCoef[1] * S), canvas);
  if (v.LinkSource[1] == 0) return;
  const int count = ClampCount(model.ContourCount, ModelContourCount);
  for (int j = 0; j < count; ++j) {
    const int c = model.ContourOrder[j];
    if (c < 1 || c > MaxContourNumber) continue;
    const CONTUR& C = model.Contours[c];
    const int n = ClampCount(C.VectorCount, ContourVectorMax);
    for (int k = 0; k < n; ++k) {
      const int w = C.Vectors[k];
      if (!IsVectorNumber(w)) continue;
      if (vectors[w].LinkType[1] == 5 && vectors[w].LinkSource[1] == vector) {
        DrawCircle(drawFlag, 1, x, y, std::fabs(v.Value[0] * S), canvas);
        return;
      }
    }
  }
}

void DrawDiameterCircle(const MODEL& model, const Vector* vectors, int x, int y, int vector,
                        int drawFlag, Canvas& canvas) {
  if (!IsVectorNumber(vector)) return;
  const Vector& v = vectors[vector];
  if (v.LinkSourceParam[0] == 0 && v.LinkType[0] == 9)
    DrawCircle(drawFlag, 1, x, y, std::fabs(v.LinkCoef[0] * 0.5 * model.PlanOptions.Scale), canvas);
}

void DrawPlanIfSelected(const MODEL& model, int planMode, int highlightContour, int layer,
                        Canvas& canvas, Canvas& second, const PlanSettings& settings,
                        const PlanSources& sources, PlanDrawState& state) {
  const int P = model.CurrentPosition;
  if (P == -1) return;
  if (P == 0) {
    state.StartPass();
    state.BreakNoteLayers.erase(&canvas);  // the windows empty their layers for position 0
  }
  if (PositionDrawn(model.PlanOptions, P))
    DrawPlan(model, planMode, highlightContour, layer, canvas, second, settings, sources, state);
}

void DrawPlan(const MODEL& model, int planMode, int highlightContour, int layer, Canvas& canvas,
              Canvas& second, const PlanSettings& settings, const PlanSources& sources,
              PlanDrawState& state) {
  const PLAN_POL& plan = model.PlanOptions;
  const View view = ViewOf(model);
  const int* clip = view.clip;
  const int P = model.CurrentPosition;
  const bool figure = layer != 0;
  const int lang = settings.Language;

  state.PlanFontSize = 18;
  state.PlanSubFontSize = 9;
  canvas.SetFontSize(state.PlanFontSize);

  if (P == 0) {
    state.LastBreakIncrease = state.LastBreakDecrease = 0;
    state.PlanColourMode = plan.ColourByPosition == 0 ? 0 : (plan.OverlayMode == 1 ? 2 : 1);
    state.StartPass();
  }

  // Clearing: every position in movie mode, the first one in photo mode.
  if (P == 0 || plan.OverlayMode == 1) {
    const Color empty = figure ? kColorWhite : kColorBlack;
    const Color ink = figure ? kColorBlack : kColorWhite;
    auto clear = [&](Canvas& c) {
      c.SetPenColor(empty);
      c.SetFontColor(empty);
      c.SetBrushColor(empty);
      c.SetBrushStyle(BrushStyle::Solid);
      c.Rectangle(clip[0], clip[2], clip[1], clip[3]);
    };
    auto ready = [&](Canvas& c) {
      c.SetPenColor(ink);
      c.SetFontColor(ink);
      c.SetBrushColor(empty);
    };
    clear(canvas);
    state.BreakNoteLayers.erase(&canvas);
    if (P == 0) clear(second);
    ready(canvas);
    if (P == 0) ready(second);
    DrawPlanAxes(view.code, view.spatial, 17, 1, canvas.PenColor(), view.ox, view.oy, plan.Extent[0],
                 plan.Extent[1], plan.Extent[2], plan.Extent[3], plan.Extent[4], plan.Extent[5], view.scale,
                 view.R, clip, canvas);
  }

  // The colours of the scheme. The figure's pen is kept for the contours: the points drawn
  // before them leave the canvas in their own colours.
  Color schemePen = kColorBlack;
  if (figure) {
    if (state.PlanColourMode == 1 && sources.colors && sources.colorRows)
      schemePen = PaletteColour(*sources.colors, *sources.colorRows, 1, P);
    SetPens(canvas, second, schemePen);
    SetBrushes(canvas, second, kColorWhite);
  } else {
    SetPens(canvas, second, kColorWhite);
    SetBrushes(canvas, second, kColorBlack);
  }
  state.PlanPenColour = canvas.PenColor();

  auto context = [&](int contour, int vector, int previous, int next) {
    return PlanElementContext{model, sources, settings, state, canvas, second, planMode, layer, contour, vector,
                              previous, next};
  };

  // User points.
  if (sources.points && sources.drawers.drawPoint) {
    const int points = ClampCount(settings.PointCount, PlanPointSelectionSize);
    const int selections = sources.pointSelection ? ClampCount(sources.pointSelectionCount, PlanPointSelectionSize) : 0;
    for (int i = 0; i < points; ++i) {
      if (sources.points[i].Vector == 0) continue;
      for (int e = 0; e < selections; ++e) {
        const int sel = sources.pointSelection[e];
        if (sel != i + 1 && sel != 0) continue;
        PlanElementContext ctx = context(0, sources.points[i].Vector, 0, 0);
        sources.drawers.drawPoint(ctx, i);
      }
    }
  }

  const int contours = ClampCount(model.ContourCount, ModelContourCount);
  const int activeCount =
      sources.activeVectors
          ? ClampCount(sources.activeVectorCount >= 0 ? sources.activeVectorCount : model.ActiveVectorCount,
                       ActiveVectorsSize)
          : 0;
  const int trackCount = sources.trackVectors ? ClampCount(sources.trackVectorCount, PlanTrackListSize) : 0;
  const Point_K* tracks = sources.vectorTracks;
  const Vector* vectors = sources.vectors;
  // The break notes of this position, one under another. A photo keeps the notes of the
  // first position drawn on the layer whose contours broke; the later ones would be written
  // over them.
  int notes = 0;
  const bool notesDue = !state.BreakNoteLayers.contains(&canvas);
  auto nextNote = [&] {
    if (!notesDue) return -1;
    state.BreakNoteLayers.insert(&canvas);
    return notes++;
  };

  for (int j = 0; j < contours; ++j) {
    const int c = model.ContourOrder[j];
    if (c < 1 || c > MaxContourNumber) {
      ReportOnce(sources, state, 1, c,
                 LangText(lang, ProgramMessage::PlanOrderContourOutside, {std::to_string(c)}));
      continue;
    }
    const CONTUR& C = model.Contours[c];
    const int n = ClampCount(C.VectorCount, ContourVectorMax);

    double start[3] = {C.Start[0], C.Start[1], C.Start[2]};
    if (C.StartMode != 0) {
      if (!IsVectorNumber(C.StartVector)) {
        ReportOnce(sources, state, 2, C.StartVector,
                   LangText(lang, ProgramMessage::PlanStartVectorOutside,
                            {std::to_string(c), std::to_string(C.StartVector)}));
        continue;
      }
      if (tracks) {
        const TrackPoint sp = ReadTrackPoint(sources.series, tracks[C.StartVector], P, model.PositionCount, state.Tracks);
        for (int i = 0; i < 3; ++i) start[i] += sp.end[i];
      }
    }

    if (figure) {
      if (state.PlanColourMode == 0)
        SetPens(canvas, second, kColorBlack);
      else if (state.PlanColourMode == 2 && sources.colors && sources.colorRows)
        SetPens(canvas, second, PaletteColour(*sources.colors, *sources.colorRows, 0, j));
      else
        SetPens(canvas, second, schemePen);  // the position's colour
      SetBrushes(canvas, second, kColorWhite);
    } else {
      SetPens(canvas, second, kColorWhite);
      SetBrushes(canvas, second, kColorBlack);
    }
    state.PlanPenColour = canvas.PenColor();

    double p0x = 0, p0y = 0;
    ProjectModelPoint(view.code, view.spatial, PenStyle::Dash, 1, view.ox, view.oy, start[0], start[1], start[2],
                      view.scale, view.R, p0x, p0y, clip, canvas);
    canvas.SetPenStyle(PenStyle::Solid);
    second.SetPenStyle(PenStyle::Solid);
    double p1x = p0x, p1y = p0y;

    for (int k = 0; k < n; ++k) {
      const int v = C.Vectors[k];
      const int previous = C.Vectors[k == 0 ? n - 1 : k - 1];
      const int next = C.Vectors[k == n - 1 ? 0 : k + 1];
      if (!IsVectorNumber(v)) {
        ReportOnce(sources, state, 3, v,
                   LangText(lang, ProgramMessage::PlanContourVectorOutside, {std::to_string(c), std::to_string(v)}));
        continue;
      }

      bool drawn = plan.VectorsMode == 0;
      for (int a = 0; !drawn && a < activeCount; ++a) drawn = sources.activeVectors[a] == v;
      const int code = drawn ? view.code : 0;

      const TrackPoint tp = tracks ? ReadTrackPoint(sources.series, tracks[v], P, model.PositionCount, state.Tracks) : TrackPoint{};
      if (planMode != PlanLoadsOnly) {
        ProjectModelPoint(code, view.spatial, PenStyle::Dash, 1, view.ox, view.oy, tp.end[0], tp.end[1], tp.end[2],
                          view.scale, view.R, p1x, p1y, clip, canvas);
        canvas.SetPenStyle(PenStyle::Solid);
      }

      if (drawn) {
        canvas.SetPenWidth(c == highlightContour ? 3 : (state.PlanColourMode != 0 ? 2 : 1));
        if (planMode != PlanLoadsOnly) {
          const int arrow = c == highlightContour ? 20 : 16;
          const int x0 = ToPixel(p0x), y0 = ToPixel(p0y), x1 = ToPixel(p1x), y1 = ToPixel(p1y);
          int labelX = 0, labelY = 0;
          if (settings.StructuralScheme != 0 && C.TypeCode != 0) {
            if (sources.drawers.drawVector) {
              PlanElementContext ctx = context(c, v, previous, next);
              ctx.arrowSize = arrow;
              ctx.startX = p0x, ctx.startY = p0y, ctx.endX = p1x, ctx.endY = p1y;
              for (int i = 0; i < 3; ++i) ctx.endModel[i] = tp.end[i];
              sources.drawers.drawVector(ctx, p0x, p0y, labelX, labelY);
            }
          } else {
            const bool scheme = settings.StructuralScheme != 0;
            const int cut = DrawClippedLine(scheme ? 0 : arrow, p0x, p0y, p1x, p1y, clip, canvas);
            if (v == state.DraftAnchorVector) {
              state.DraftAnchorX = x1;
              state.DraftAnchorY = y1;
            }
            for (int e = 0; e < trackCount; ++e) {
              if (sources.trackVectors[e] != v || v == 0) continue;
              if (P != 0 && state.TrackStarted[e])
                DrawClippedLine(0, state.TrackLastX[e], state.TrackLastY[e], p1x, p1y, clip, second);
              state.TrackLastX[e] = x1;
              state.TrackLastY[e] = y1;
              state.TrackStarted[e] = true;
            }
            VectorLabelPosition(-1, x0, y0, x1, y1, state.PlanFontSize, state.PlanSubFontSize, 0.5, labelX, labelY);
            if (!scheme && plan.NumberVectors != 0 && cut == 0)
              DrawVectorLabel(v, labelX, labelY, clip, canvas, settings, state);
          }
          if (settings.ShowArguments != 0) {
            const int args = ClampCount(model.ArgCount, ModelArgCount);
            for (int i = 0; i < args; ++i)
              if (model.Args[i].VectorNo == v)
                DrawArgSymbol(sources.series, model.Args[i], v, P, model.PositionCount, x0, y0, x1, y1, state.PlanFontSize,
                              state.PlanSubFontSize, clip, canvas, lang);
          }
          if (settings.ShowContourFunctions != 0) {
            int shift = 0;
            for (int i = 0; i < UnknownSlotCount; ++i) {
              if (C.UnknownVector[i] != v) continue;
              if (i >= 1 && C.UnknownVector[i - 1] == v) ++shift;
              DrawParamMarker(v, shift, C.UnknownKind[i], p0x, p0y, p1x, p1y, state.PlanFontSize,
                              state.PlanSubFontSize, canvas, lang);
            }
          }
          if (settings.ShowVectorLinks == 1 && vectors) {
            int counter = 0, height = 0;
            DrawVectorLinks(model, vectors, 1, labelX, labelY, v, counter, 12, 7, 0, height, canvas, lang);
          }
          if (settings.ShowGears != 0 && vectors) {
            DrawGearCircles(model, vectors, x0, y0, v, layer, canvas);
            DrawDiameterCircle(model, vectors, x0, y0, v, layer, canvas);
          }
        }

        if (planMode > 1) {
          state.ForceScaleRef = std::fabs((clip[1] - clip[0]) + (clip[3] - clip[2])) * 0.1;
          if (settings.ForceScaleOn == 1) state.ForceScaleRef = settings.ForceScale;
          PlanElementContext ctx = context(c, v, previous, next);
          ctx.startX = p0x, ctx.startY = p0y, ctx.endX = p1x, ctx.endY = p1y;
          for (int i = 0; i < 3; ++i) ctx.endModel[i] = tp.end[i];
          if (settings.ShowForces != 0 && sources.drawers.drawForce) {
            const int forces = ClampCount(model.Loads.ForceCount, LoadRecordCount);
            for (int f = 0; f < forces; ++f) sources.drawers.drawForce(ctx, f);
          }
          if (settings.ShowMoments != 0 && vectors) {
            const int moments = ClampCount(model.Loads.MomentCount, LoadRecordCount);
            int stacking = 0;
            for (int m = 0; m < moments; ++m) {
              if (m > 0 && model.Loads.Moments[m].ApplVector == model.Loads.Moments[m - 1].ApplVector) stacking = m;
              DrawMomentRec(sources.series, model.Loads.Moments[m], m, v, P, stacking, ToPixel(p0x), ToPixel(p0y), ToPixel(p1x),
                            ToPixel(p1y), state.PlanFontSize, state.PlanSubFontSize, view.scale, vectors, model.Units,
                            clip, settings.ColorMoments, canvas);
            }
          }
          if (settings.ShowGravity != 0 && sources.drawers.drawGravity) sources.drawers.drawGravity(ctx);
          if (settings.ShowReactions != 0 && sources.drawers.drawReactions) sources.drawers.drawReactions(ctx);
        }
      }

      // The next vector starts at this one's end, or where a broken contour needs it.
      p0x = p1x;
      p0y = p1y;
      if (tp.change != 0)
        DrawContourBreak(model, c, v, code, state.PlanColourMode, state.PlanFontSize, p1x, p1y, p0x, p0y, canvas,
                         settings, sources, state, nextNote());
      canvas.SetPenColor(state.PlanPenColour);
      canvas.SetFontColor(state.PlanPenColour);
    }
  }

  if (planMode > 1 && settings.ShowGravity != 0 && sources.drawers.drawMassCentre) {
    PlanElementContext ctx = context(0, 0, 0, 0);
    sources.drawers.drawMassCentre(ctx);
  }
  canvas.SetPenColor(state.PlanPenColour);
  canvas.SetFontColor(state.PlanPenColour);
}
