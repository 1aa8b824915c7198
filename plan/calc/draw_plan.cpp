#include "plan/calc/draw_plan.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "model/clamp_count.h"
#include "model/contour_start.h"
#include "model/labels.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "plan/calc/model_symbols.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "platform/lines_canvas.h"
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
      const int n = std::clamp(positionCount, 1, kMaxPositionCount);
      std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * kTrackRecordSize);
      if (SeriesFileRead(*store, &track, file, 0, bytes.data(), bytes.size())) {
        entry.values.resize(static_cast<std::size_t>(n) * PlanTrackCache::kValues);
        for (int i = 0; i < n; ++i) {
          const TrackPoint p = FromRecord(bytes.data() + static_cast<std::size_t>(i) * kTrackRecordSize);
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
    unsigned char buf[kTrackRecordSize];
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

// Reports a number found outside its table, once per kind and number for the life of the state.
void ReportOnce(const PlanSources& sources, PlanDrawState& state, int kind, long long number, const std::string& text) {
  const long long key = (static_cast<long long>(kind) << 40) ^ (number & 0xFFFFFFFFFFLL);
  if (!state.ReportedBadNumbers.insert(key).second) return;
  if (sources.report) sources.report(text);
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

// Draws the vector's number beside its line, plain or as r with the number as subscript and
// a small arrow over it; with a layout whole within the clip rectangle and clear of the labels
// and lines it holds. Returns where the label's text ends, as the structural scheme's label does.
CanvasPoint DrawVectorLabel(int v, int x, int y, const int clip[4], Canvas& canvas, const PlanSettings& settings,
                            PlanDrawState& state, LabelLayout* labels) {
  canvas.SetFontColor(state.PlanPenColour);
  state.PlanText = std::to_string(v);
  CanvasPoint end{x, y};
  const auto label = [&](Canvas& c, CanvasPoint at) {
    if (settings.SimpleVectorLabels == 1) {
      const int size = state.PlanFontSize - 4;
      end = DrawDesignation(c, at, {state.PlanText, true, "", "", size, size});
      return;
    }
    end = DrawDesignation(c, at, {"r", true, "", state.PlanText, state.PlanFontSize, state.PlanSubFontSize});
    const int lift = state.PlanFontSize / 5;
    DrawClippedLine(5, end.x - 16, end.y + lift, end.x - 6, end.y + lift, clip, c);
  };
  PlaceLabel(canvas, {x, y}, RectOfClip(clip), label, labels);
  return end;
}

}  // namespace

PlanTrackPoint ReadPlanTrack(const PlanSources& sources, PlanDrawState& state, int vector, int position,
                             int positionCount) {
  if (!sources.vectorTracks || !InVectorTable(vector)) return {};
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

int DrawContourBreak(const MODEL& model, const ContourBreak& broken, ScreenPoint& start, Canvas& canvas,
                     const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state) {
  const int vector = broken.vector, fontSize = broken.fontSize, note = broken.note;
  if (!InVectorTable(vector) || !sources.vectorTracks) return note;
  const PlanProjection view = ProjectionOf(model.PlanOptions, model.Tip_Mod);
  const TrackPoint tp = ReadTrackPoint(sources.series, sources.vectorTracks[vector], model.CurrentPosition,
                                       model.PositionCount, state.Tracks);
  const int lang = settings.Language;

  state.PlanPenColour = canvas.PenColor();
  state.PlanFontColour = canvas.FontColor();
  canvas.SetPenColor(kColorBlack);
  canvas.SetFontColor(kColorBlack);
  canvas.SetFontSize(fontSize - 5);

  // The note's two texts, below the notes of the contours that broke before it here, each
  // wrapped within the drawing rectangle rather than cut at its edge.
  int noteBottom = note + 2;
  const auto write = [&](int indent) {
    const int left = view.clip[0] + indent, room = view.clip[1] - 5 - left;
    for (const std::string& line : WrappedLines(state.PlanText, std::max(room, 1), canvas)) {
      canvas.TextOut(left, noteBottom, line);
      noteBottom += fontSize + 6;
    }
  };
  state.PlanText = LangText(lang, 230610) + std::to_string(broken.contour) + LangText(lang, 230611);
  if (note >= 0) write(10);
  if (sources.status) sources.status(1, state.PlanText);

  const double d = tp.change;
  if (d != 0) {
    const bool longer = d > 0;
    state.PlanText = LangText(lang, longer ? 230612 : 230614) + std::to_string(vector) + LangText(lang, 230613) +
                     FormatG(std::fabs(d) * LengthUnitFactor(model.Units)) + " " + LengthUnitName(model.Units, lang);
    if (longer)
      state.LastBreakIncrease = d;
    else
      state.LastBreakDecrease = d;
    if (note >= 0) write(20);
    if (sources.status) sources.status(2, state.PlanText);
  }

  canvas.SetPenStyle(PenStyle::Dash);
  canvas.SetPenWidth(1);
  const ScreenPoint q = ProjectModelPoint(view, {broken.gridCode}, tp.brk[0], tp.brk[1], tp.brk[2], canvas);
  if (broken.colorMode == 0 && model.PlanOptions.ColourByPosition == 0) canvas.SetFontColor(kColorBlack);
  DrawClippedLine(0, q.x, q.y, start.x, start.y, view.clip, canvas);
  start = q;
  canvas.SetPenColor(state.PlanPenColour);
  canvas.SetFontColor(state.PlanFontColour);
  return std::max(noteBottom - 2, note + 2 * fontSize + 12);
}

void DrawVectorLinks(const MODEL& model, const Vector* vectors, int vector, LinkLines& lines, Canvas& canvas,
                     int language) {
  const int x = lines.x, y = lines.y, mainSize = lines.mainSize, subSize = lines.subSize, lineStep = lines.lineStep;
  int& lineCounter = lines.lineCounter;
  int& height = lines.height;
  if (lines.show == 0) {
    height = lineStep + 26;
    return;
  }
  if (!InVectorTable(vector)) return;
  const Vector& vec = vectors[vector];
  const int params = 3;
  int lastLine = -1;
  for (int i = 0; i < params; ++i) {
    const int source = vec.LinkSourceParam[i];
    if (source == kLinkParamNone) continue;
    const int type = vec.LinkType[i];
    const double coef = vec.LinkCoef[i];
    const int lx = x + 5, ly = y + 6 + lineCounter * lineStep;
    lastLine = lineCounter;
    ++lineCounter;

    CanvasPoint end = DrawDesignation(canvas, {lx, ly},
                                      {ParamLetter(i, language), true, "", std::to_string(vector), mainSize, subSize});
    auto plain = [&](const std::string& main, const std::string& super) {
      end = DrawDesignation(canvas, {end.x, end.y}, {main, false, super, "", mainSize, subSize});
    };
    plain("=", "");
    const std::string sourceLetter = ParamLetter(source, language);
    end = DrawDesignation(canvas, {end.x, end.y},
                          {sourceLetter, true, "", std::to_string(vec.LinkSource[i]), mainSize, subSize});

    std::string value;
    if (i == 0)
      value = FormatByQuantity(model.Units, 0, LengthUnitFactor(model.Units) * coef);
    else if (type == 3 || type == 4 || type == 5)
      value = FormatByQuantity(model.Units, 1, coef);
    else
      value = FormatByQuantity(model.Units, 1, AngleUnitFactor(model.Units) * coef);
    switch (type) {
      case 0:
      case 1: {
        const LinkTerm term = LinkTermOf(type, value);
        plain(term.op + term.value, "");
        break;
      }
      case 2:
        plain("*" + value, "");
        break;
      case 3:
        plain("/" + value, "");
        break;
      case 4:
        plain("", value);
        break;
      case 5:
        plain("(i=" + value + ")", "");
        break;
      case 6:
        plain(" add " + value, "");
        break;
      case 7:
        plain(" rem " + value, "");
        break;
      case 8:
        plain(" sim " + value, "");
        break;
      default:
        plain(sourceLetter + value, "");
        break;
    }
  }
  if (lastLine >= 0 && height < (lastLine - 1) * lineStep + 8) height = (lastLine + 2) * lineStep + 2 * y + 14;
}

bool HasVectorLinks(const Vector& vector) {
  for (const int32_t source : vector.LinkSourceParam)
    if (source != kLinkParamNone) return true;
  return false;
}

void DrawVectorLinkLabel(const MODEL& model, const Vector* vectors, int vector, CanvasPoint at,
                         const CanvasRect& within, Canvas& canvas, int language, LabelLayout* layout) {
  const auto formulas = [&](Canvas& c, CanvasPoint from) {
    LinkLines lines{.show = 1, .x = from.x, .y = from.y, .mainSize = 12, .subSize = 7, .lineStep = kLinkLineStep};
    DrawVectorLinks(model, vectors, vector, lines, c, language);
  };
  DrawLabelWithin(canvas, at, within, formulas, layout);
}

void DrawContourLinks(const MODEL& model, const Vector* vectors, int contour, LinkLines& lines, Canvas& canvas,
                      int language) {
  if (contour < 0 || contour >= kModelContourCount) return;
  const CONTUR& C = model.Contours[contour];
  lines.lineCounter = 0;
  const int n = ClampCount(C.VectorCount, kContourVectorMax);
  for (int k = 0; k < n; ++k) DrawVectorLinks(model, vectors, C.Vectors[k], lines, canvas, language);
}

int LinkTableHeight(const MODEL& model, const Vector* vectors, int lineHeight, int& height) {
  height = 0;
  double sum = 0, groupMax = 0;
  const int params = model.Tip_Mod != 0 ? 3 : 2;
  const int count = ClampCount(model.ContourCount, kModelContourCount);
  int inGroup = 0;
  for (int j = 0; j < count; ++j) {
    const int c = model.ContourOrder[j];
    if (c >= 1 && c <= kMaxContourNumber) {
      const CONTUR& C = model.Contours[c];
      const int n = ClampCount(C.VectorCount, kContourVectorMax);
      for (int k = 0; k < n; ++k) {
        const int v = C.Vectors[k];
        if (!InVectorTable(v)) continue;
        for (int i = 0; i < params; ++i)
          if (vectors[v].LinkSourceParam[i] != kLinkParamNone) sum += 2 * lineHeight;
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

void DrawGearCircles(const MODEL& model, const Vector* vectors, int x, int y, int vector, int drawFlag,
                     Canvas& canvas) {
  if (!InVectorTable(vector)) return;
  const double S = model.PlanOptions.Scale;
  const Vector& v = vectors[vector];
  if (v.LinkType[1] == 5 && v.LinkSourceParam[1] != kLinkParamNone && InVectorTable(v.LinkSource[1]))
    DrawCircle(drawFlag, 1, x, y, std::fabs(vectors[v.LinkSource[1]].Value[0] * v.LinkCoef[1] * S), canvas);
  if (v.LinkSource[1] == 0) return;
  const int count = ClampCount(model.ContourCount, kModelContourCount);
  for (int j = 0; j < count; ++j) {
    const int c = model.ContourOrder[j];
    if (c < 1 || c > kMaxContourNumber) continue;
    const CONTUR& C = model.Contours[c];
    const int n = ClampCount(C.VectorCount, kContourVectorMax);
    for (int k = 0; k < n; ++k) {
      const int w = C.Vectors[k];
      if (!InVectorTable(w)) continue;
      if (vectors[w].LinkType[1] == 5 && vectors[w].LinkSource[1] == vector) {
        DrawCircle(drawFlag, 1, x, y, std::fabs(v.Value[0] * S), canvas);
        return;
      }
    }
  }
}

void DrawDiameterCircle(const MODEL& model, const Vector* vectors, int x, int y, int vector, int drawFlag,
                        Canvas& canvas) {
  if (!InVectorTable(vector)) return;
  const Vector& v = vectors[vector];
  if (v.LinkSourceParam[0] == 0 && v.LinkType[0] == 9)
    DrawCircle(drawFlag, 1, x, y, std::fabs(v.LinkCoef[0] * 0.5 * model.PlanOptions.Scale), canvas);
}

namespace {

// Everything one drawing of a position works with.
struct PositionPlan {
  const MODEL& model;
  const PlanDrawing& drawing;
  Canvas& canvas;
  Canvas& second;
  const PlanSettings& settings;
  const PlanSources& sources;
  PlanDrawState& state;
  PlanProjection view;
  int gridCode = 0;
  int position = 0;
  bool figure = false;
  int language = 0;
  // The pen of the scheme at this position (black or the position's colour), kept for the
  // contours: the points drawn before them leave the canvas in their own colours.
  Color schemePen = kColorBlack;
  // The break notes of this position, one under another from the top of the drawing rectangle
  // (the top of the next). A photo keeps the notes of the first position drawn on the layer whose
  // contours broke; the later ones would be written over them.
  int noteTop = 0;
  bool notesDue = false;
  // The labels of the position, each whole within the drawing rectangle and clear of those
  // before it and of the lines and notes of the drawing (the state's layout).
  LabelLayout* labels = nullptr;
  // The vectors whose loads are drawn: a vector that two contours list (a crank that drives
  // both loops) carries its forces, its weight and its reactions once, as the first contour
  // of the solving order names them.
  std::bitset<kVectorTableSize> loadsDrawn;

  PlanElementContext Context(int contour, int vector, int previous, int next) const {
    return PlanElementContext{model,         sources, settings, state,    canvas, second, drawing.planMode,
                              drawing.layer, contour, vector,   previous, next};
  }

  // The top of the next break note; -1 when this layer shows the notes of an earlier position.
  int NextNote() {
    if (!notesDue) return -1;
    state.BreakNoteLayers.insert(&canvas);
    return noteTop;
  }
};

// The contour being drawn and the screen points of the vector being drawn: its start and end.
struct ContourOnPlan {
  int number = 0;
  const CONTUR& record;
  int count = 0;
  ScreenPoint start;
  ScreenPoint end;
};

// The vector being drawn, its neighbours in the contour, its track at this position and its
// segment in pixels as it was projected (a vector of the structural scheme may move the start
// of the contour's next vector).
struct VectorOnPlan {
  int number = 0;
  int previous = 0;
  int next = 0;
  TrackPoint track;
  CanvasPoint from;
  CanvasPoint to;
};

// The plan's fonts, and at position 0 the pass's colour mode and break values afresh.
void StartPosition(PositionPlan& p) {
  const PLAN_POL& plan = p.model.PlanOptions;
  p.state.PlanFontSize = 18;
  p.state.PlanSubFontSize = 9;
  p.canvas.SetFontSize(p.state.PlanFontSize);
  if (p.position == 0) {
    p.state.LastBreakIncrease = p.state.LastBreakDecrease = 0;
    p.state.PlanColourMode = plan.ColourByPosition == 0 ? 0 : (plan.OverlayMode == 1 ? 2 : 1);
    p.state.StartPass();
  }
}

// Clearing: every position in movie mode, the first one in photo mode; then the axes.
void ClearLayers(PositionPlan& p) {
  const PLAN_POL& plan = p.model.PlanOptions;
  if (p.position != 0 && plan.OverlayMode != 1) return;
  const int* clip = p.view.clip;
  const Color empty = p.figure ? kColorWhite : kColorBlack;
  const Color ink = p.figure ? kColorBlack : kColorWhite;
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
  clear(p.canvas);
  p.state.BreakNoteLayers.erase(&p.canvas);
  if (p.position == 0) clear(p.second);
  ready(p.canvas);
  if (p.position == 0) ready(p.second);
  const PlanAxes axes{
      .gridCode = p.gridCode,
      .barbLength = 17,
      .penWidth = 1,
      .color = p.canvas.PenColor(),
      .extent = {plan.Extent[0], plan.Extent[1], plan.Extent[2], plan.Extent[3], plan.Extent[4], plan.Extent[5]}};
  DrawPlanAxes(p.view, axes, p.canvas);
}

// The figure's pen on white, or the mask's white on black; the plan's pen colour is kept.
void SetLayerColors(PositionPlan& p, Color figurePen) {
  if (p.figure) {
    SetPens(p.canvas, p.second, figurePen);
    SetBrushes(p.canvas, p.second, kColorWhite);
  } else {
    SetPens(p.canvas, p.second, kColorWhite);
    SetBrushes(p.canvas, p.second, kColorBlack);
  }
  p.state.PlanPenColour = p.canvas.PenColor();
}

// The colours of the scheme: the figure in black or the position's colour.
void SetSchemeColors(PositionPlan& p) {
  Color pen = kColorBlack;
  if (p.figure && p.state.PlanColourMode == 1 && p.sources.colors && p.sources.colorRows)
    pen = PaletteColour(*p.sources.colors, *p.sources.colorRows, 1, p.position);
  p.schemePen = pen;
  SetLayerColors(p, pen);
}

// The colours of contour j of the solving order: black, the contour's own colour or the
// position's colour of the scheme.
void SetContourColors(PositionPlan& p, int j) {
  Color pen = p.schemePen;
  if (p.figure && p.state.PlanColourMode == 0)
    pen = kColorBlack;
  else if (p.figure && p.state.PlanColourMode == 2 && p.sources.colors && p.sources.colorRows)
    pen = PaletteColour(*p.sources.colors, *p.sources.colorRows, 0, j);
  SetLayerColors(p, pen);
}

// The user points the selection names (0 all of them).
// Whether vector v stands in contours whose start nothing places and in no other contour:
// the solve gave it no place, and nothing on it is drawn.
bool VectorWithoutPlace(const MODEL& model, const ContourSet& unplaced, int v) {
  if (unplaced.none()) return false;
  bool inUnplaced = false;
  for (int j = 0; j < ClampCount(model.ContourCount, kModelContourCount); ++j) {
    const int c = model.ContourOrder[j];
    if (c < 1 || c > kMaxContourNumber) continue;
    const CONTUR& C = model.Contours[c];
    const int32_t* end = C.Vectors + ClampCount(C.VectorCount, kContourVectorMax);
    if (std::find(C.Vectors, end, v) == end) continue;
    if (!unplaced.test(std::size_t(c))) return false;
    inUnplaced = true;
  }
  return inUnplaced;
}

void DrawUserPoints(PositionPlan& p) {
  const PlanSources& sources = p.sources;
  if (!sources.points || !sources.drawers.drawPoint) return;
  const int points = ClampCount(p.settings.PointCount, kPlanPointSelectionSize);
  const int selections = sources.pointSelection ? ClampCount(sources.pointSelectionCount, kPlanPointSelectionSize) : 0;
  const ContourSet unplaced = UnplacedStartContours(p.model);
  for (int i = 0; i < points; ++i) {
    if (sources.points[i].Vector == 0 || VectorWithoutPlace(p.model, unplaced, sources.points[i].Vector)) continue;
    for (int e = 0; e < selections; ++e) {
      const int sel = sources.pointSelection[e];
      if (sel != i + 1 && sel != 0) continue;
      PlanElementContext ctx = p.Context(0, sources.points[i].Vector, 0, 0);
      sources.drawers.drawPoint(ctx, i);
    }
  }
}

// Whether vector v is drawn: every vector, or those of the active list.
bool VectorShown(const PositionPlan& p, int v) {
  if (p.model.PlanOptions.VectorsMode == 0) return true;
  const int activeCount =
      p.sources.activeVectors
          ? ClampCount(p.sources.activeVectorCount >= 0 ? p.sources.activeVectorCount : p.model.ActiveVectorCount,
                       kActiveVectorsSize)
          : 0;
  for (int a = 0; a < activeCount; ++a)
    if (p.sources.activeVectors[a] == v) return true;
  return false;
}

// The trajectories of the vector's end: a segment from the last point of every entry of the
// trajectory list that follows it, on the second canvas.
void ExtendTrajectories(PositionPlan& p, int v, ScreenPoint end) {
  const int trackCount = p.sources.trackVectors ? ClampCount(p.sources.trackVectorCount, kPlanTrackListSize) : 0;
  for (int e = 0; e < trackCount; ++e) {
    if (p.sources.trackVectors[e] != v || v == 0) continue;
    if (p.position != 0 && p.state.TrackStarted[e]) {
      DrawClippedLine(0, p.state.TrackLastX[e], p.state.TrackLastY[e], end.x, end.y, p.view.clip, p.second);
      if (p.state.TrackLinesOut)
        p.state.TrackLinesOut->push_back(
            {{p.state.TrackLastX[e], p.state.TrackLastY[e]}, {ToPixel(end.x), ToPixel(end.y)}});
    }
    p.state.TrackLastX[e] = ToPixel(end.x);
    p.state.TrackLastY[e] = ToPixel(end.y);
    p.state.TrackStarted[e] = true;
  }
}

// The vector itself: as a machine element of the structural scheme, or as an arrow with its
// trajectories and label; returns where its link formulas go: where the label's text ended,
// or the label's corner when no label was written.
CanvasPoint DrawVectorShape(PositionPlan& p, ContourOnPlan& contour, const VectorOnPlan& vec, int arrow) {
  const int v = vec.number;
  CanvasPoint label;
  if (p.settings.StructuralScheme != 0 && contour.record.TypeCode != 0) {
    if (p.sources.drawers.drawVector) {
      PlanElementContext ctx = p.Context(contour.number, v, vec.previous, vec.next);
      ctx.arrowSize = arrow;
      ctx.startX = contour.start.x, ctx.startY = contour.start.y, ctx.endX = contour.end.x, ctx.endY = contour.end.y;
      for (int i = 0; i < 3; ++i) ctx.endModel[i] = vec.track.end[i];
      p.sources.drawers.drawVector(ctx, contour.start.x, contour.start.y, label.x, label.y);
    }
    return label;
  }
  const ScreenPoint from = contour.start, to = contour.end;
  const bool scheme = p.settings.StructuralScheme != 0;
  const int cut = DrawClippedLine(scheme ? 0 : arrow, from.x, from.y, to.x, to.y, p.view.clip, p.canvas);
  if (v == p.state.DraftAnchorVector) {
    p.state.DraftAnchorX = ToPixel(to.x);
    p.state.DraftAnchorY = ToPixel(to.y);
  }
  ExtendTrajectories(p, v, to);
  label = VectorLabelPosition(-1, vec.from, vec.to, p.state.PlanFontSize, p.state.PlanSubFontSize, 0.5);
  if (!scheme && p.model.PlanOptions.NumberVectors != 0 && cut == 0)
    label = DrawVectorLabel(v, label.x, label.y, p.view.clip, p.canvas, p.settings, p.state, p.labels);
  return label;
}

// The symbols the settings ask for at the vector: the arguments on it, the unknowns of its
// contour, its link formulas, its gear and diameter circles.
void DrawVectorSymbols(PositionPlan& p, const ContourOnPlan& contour, const VectorOnPlan& vec, CanvasPoint label) {
  const MODEL& model = p.model;
  const PlanSettings& settings = p.settings;
  const CONTUR& C = contour.record;
  const int v = vec.number;
  const int x0 = vec.from.x, y0 = vec.from.y, x1 = vec.to.x, y1 = vec.to.y;
  const Vector* vectors = p.sources.vectors;
  if (settings.ShowArguments != 0) {
    const int args = ClampCount(model.ArgCount, kModelArgCount);
    for (int i = 0; i < args; ++i)
      if (model.Args[i].VectorNo == v)
        DrawArgSymbol(p.sources.series, model.Args[i],
                      {.number = v,
                       .position = p.position,
                       .count = model.PositionCount,
                       .box = {x0, y0, x1, y1},
                       .textSize = p.state.PlanFontSize,
                       .indexSize = p.state.PlanSubFontSize,
                       .clip = p.view.clip,
                       .labels = p.labels},
                      p.canvas, p.language);
  }
  if (settings.ShowContourFunctions != 0) {
    int shift = 0;
    for (int i = 0; i < kUnknownSlotCount; ++i) {
      if (C.UnknownVector[i] != v) continue;
      if (i >= 1 && C.UnknownVector[i - 1] == v) ++shift;
      DrawParamMarker({v, shift, C.UnknownKind[i], contour.start, contour.end, p.state.PlanFontSize,
                       p.state.PlanSubFontSize, p.labels ? p.view.clip : nullptr, p.labels},
                      p.canvas, p.language);
    }
  }
  if (settings.ShowVectorLinks == 1 && vectors && HasVectorLinks(vectors[v])) {
    // The formulas keep clear of the vector's own line (one of the lines the layout holds) and
    // of its label, which formulas moved in from the picture's edge or running down over the
    // vector would otherwise cover.
    DrawVectorLinkLabel(model, vectors, v, label, RectOfClip(p.view.clip), p.canvas, p.language, p.labels);
  }
  if (settings.ShowGears != 0 && vectors) {
    DrawGearCircles(model, vectors, x0, y0, v, p.drawing.layer, p.canvas);
    DrawDiameterCircle(model, vectors, x0, y0, v, p.drawing.layer, p.canvas);
  }
}

// The loads acting on the vector: its forces, moments, weights and reactions.
void DrawVectorLoads(PositionPlan& p, const ContourOnPlan& contour, const VectorOnPlan& vec) {
  const MODEL& model = p.model;
  const PlanSettings& settings = p.settings;
  const PlanSources& sources = p.sources;
  const int* clip = p.view.clip;
  const int v = vec.number;
  p.state.ForceScaleRef = std::fabs((clip[1] - clip[0]) + (clip[3] - clip[2])) * 0.1;
  if (settings.ForceScaleOn == 1) p.state.ForceScaleRef = settings.ForceScale;
  PlanElementContext ctx = p.Context(contour.number, v, vec.previous, vec.next);
  ctx.startX = contour.start.x, ctx.startY = contour.start.y, ctx.endX = contour.end.x, ctx.endY = contour.end.y;
  for (int i = 0; i < 3; ++i) ctx.endModel[i] = vec.track.end[i];
  if (settings.ShowForces != 0 && sources.drawers.drawForce) {
    const int forces = ClampCount(model.Loads.ForceCount, kLoadRecordCount);
    for (int f = 0; f < forces; ++f) sources.drawers.drawForce(ctx, f);
  }
  if (settings.ShowMoments != 0 && sources.vectors) {
    const int moments = ClampCount(model.Loads.MomentCount, kLoadRecordCount);
    int stacking = 0;
    for (int m = 0; m < moments; ++m) {
      if (m > 0 && model.Loads.Moments[m].ApplVector == model.Loads.Moments[m - 1].ApplVector) stacking = m;
      const MomentMark mark{.index = m,
                            .vector = v,
                            .position = p.position,
                            .enlarge = stacking,
                            .start = {ToPixel(contour.start.x), ToPixel(contour.start.y)},
                            .end = {ToPixel(contour.end.x), ToPixel(contour.end.y)},
                            .textHeight = p.state.PlanFontSize,
                            .subSize = p.state.PlanSubFontSize,
                            .scale = p.view.scale,
                            .vectors = sources.vectors,
                            .units = &model.Units,
                            .clip = clip,
                            .color = settings.ColorMoments,
                            .labels = p.labels};
      DrawMomentRec(sources.series, model.Loads.Moments[m], mark, p.canvas);
    }
  }
  if (settings.ShowGravity != 0 && sources.drawers.drawGravity) sources.drawers.drawGravity(ctx);
  if (settings.ShowReactions != 0 && sources.drawers.drawReactions) sources.drawers.drawReactions(ctx);
}

// Vector k of the contour: its end projected from its track, the vector with its symbols and
// loads when it is shown, then the contour's break; the next vector starts at its end.
void DrawContourVector(PositionPlan& p, ContourOnPlan& contour, int k) {
  const CONTUR& C = contour.record;
  const int n = contour.count;
  const int planMode = p.drawing.planMode;
  VectorOnPlan vec;
  vec.number = C.Vectors[k];
  vec.previous = C.Vectors[k == 0 ? n - 1 : k - 1];
  vec.next = C.Vectors[k == n - 1 ? 0 : k + 1];
  const int v = vec.number;
  if (!InVectorTable(v)) {
    ReportOnce(p.sources, p.state, 3, v,
               LangText(p.language, ProgramMessage::PlanContourVectorOutside,
                        {std::to_string(contour.number), std::to_string(v)}));
    return;
  }

  const bool drawn = VectorShown(p, v);
  const int code = drawn ? p.gridCode : 0;
  if (p.sources.vectorTracks)
    vec.track =
        ReadTrackPoint(p.sources.series, p.sources.vectorTracks[v], p.position, p.model.PositionCount, p.state.Tracks);
  const TrackPoint& tp = vec.track;
  if (planMode != kPlanLoadsOnly) {
    contour.end = ProjectModelPoint(p.view, {code}, tp.end[0], tp.end[1], tp.end[2], p.canvas);
    p.canvas.SetPenStyle(PenStyle::Solid);
  }

  if (drawn) {
    const bool highlighted = contour.number == p.drawing.highlightContour;
    p.canvas.SetPenWidth(highlighted ? 3 : (p.state.PlanColourMode != 0 ? 2 : 1));
    if (planMode != kPlanLoadsOnly) {
      vec.from = {ToPixel(contour.start.x), ToPixel(contour.start.y)};
      vec.to = {ToPixel(contour.end.x), ToPixel(contour.end.y)};
      const CanvasPoint label = DrawVectorShape(p, contour, vec, highlighted ? 20 : 16);
      DrawVectorSymbols(p, contour, vec, label);
    }
    if (planMode > 1 && !p.loadsDrawn.test(std::size_t(v))) {
      p.loadsDrawn.set(std::size_t(v));
      DrawVectorLoads(p, contour, vec);
    }
  }

  // The next vector starts at this one's end, or where a broken contour needs it.
  contour.start = contour.end;
  if (tp.change != 0) {
    const int note = p.NextNote();
    const int bottom =
        DrawContourBreak(p.model, {contour.number, v, code, p.state.PlanColourMode, p.state.PlanFontSize, note},
                         contour.start, p.canvas, p.settings, p.sources, p.state);
    if (note >= 0) p.noteTop = bottom;
  }
  p.canvas.SetPenColor(p.state.PlanPenColour);
  p.canvas.SetFontColor(p.state.PlanPenColour);
}

// Contour j of the solving order, from its start (fixed, or the end of its start vector).
void DrawPlanContour(PositionPlan& p, int j) {
  const int c = p.model.ContourOrder[j];
  if (c < 1 || c > kMaxContourNumber) {
    ReportOnce(p.sources, p.state, 1, c,
               LangText(p.language, ProgramMessage::PlanOrderContourOutside, {std::to_string(c)}));
    return;
  }
  const CONTUR& C = p.model.Contours[c];

  double start[3] = {C.Start[0], C.Start[1], C.Start[2]};
  if (C.StartMode != 0) {
    if (!InVectorTable(C.StartVector)) {
      ReportOnce(p.sources, p.state, 2, C.StartVector,
                 LangText(p.language, ProgramMessage::PlanStartVectorOutside,
                          {std::to_string(c), std::to_string(C.StartVector)}));
      return;
    }
    // A contour the solve did not compute, since nothing before it places its start, has no
    // place on the plan: its tracks hold no position of this solve.
    if (C.Failure.Broken == kContourStartNotPlaced) {
      ReportOnce(p.sources, p.state, 4, c, UnplacedStartText(p.language, c, C.StartVector));
      return;
    }
    if (p.sources.vectorTracks) {
      const TrackPoint sp = ReadTrackPoint(p.sources.series, p.sources.vectorTracks[C.StartVector], p.position,
                                           p.model.PositionCount, p.state.Tracks);
      for (int i = 0; i < 3; ++i) start[i] += sp.end[i];
    }
  }

  SetContourColors(p, j);

  ContourOnPlan contour{.number = c,
                        .record = C,
                        .count = ClampCount(C.VectorCount, kContourVectorMax),
                        .start = ProjectModelPoint(p.view, {p.gridCode}, start[0], start[1], start[2], p.canvas),
                        .end = {}};
  p.canvas.SetPenStyle(PenStyle::Solid);
  p.second.SetPenStyle(PenStyle::Solid);
  contour.end = contour.start;
  for (int k = 0; k < contour.count; ++k) DrawContourVector(p, contour, k);
}

}  // namespace

bool PlanPositionDrawn(const PLAN_POL& plan, int position) {
  return plan.PositionsMode == 0 ||
         (position >= 0 && position < kPlanPositionFlagCount && plan.PositionSelected[position] != 0);
}

void DrawPlanIfSelected(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
                        const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state) {
  const int P = model.CurrentPosition;
  if (P == -1) return;
  if (P == 0) {
    state.StartPass();
    state.BreakNoteLayers.erase(&canvas);  // the windows empty their layers for position 0
  }
  if (PlanPositionDrawn(model.PlanOptions, P)) DrawPlan(model, drawing, canvas, second, settings, sources, state);
}

namespace {

// Whether a drawing of the plan writes labels that the layout places: the vectors' numbers, their
// arguments, unknowns and link formulas, the points' names, the loads'.
bool PlanWritesLabels(const MODEL& model, const PlanDrawing& drawing, const PlanSettings& settings,
                      const PlanSources& sources) {
  if (drawing.planMode > 1 || model.PlanOptions.NumberVectors != 0 || settings.StructuralScheme != 0) return true;
  if ((settings.ShowArguments != 0 && model.ArgCount > 0) || settings.ShowContourFunctions != 0) return true;
  if (settings.ShowVectorLinks == 1 && sources.vectors)
    for (int v = 1; v < kVectorTableSize; ++v)
      if (HasVectorLinks(sources.vectors[v])) return true;
  if (settings.ShowPointLabels != 0 && sources.points && sources.drawers.drawPoint) {
    const int points = ClampCount(settings.PointCount, kPlanPointSelectionSize);
    for (int i = 0; i < points; ++i)
      if (sources.points[i].Vector != 0) return true;
  }
  return false;
}

// What a drawing of a position moves on in the state (the trajectories' last points, the draft
// anchor, the break values, the texts and colours, the numbers reported), kept across a drawing
// that only finds the lines.
struct MovedState {
  explicit MovedState(const PlanDrawState& s)
      : text(s.PlanText),
        pen(s.PlanPenColour),
        font(s.PlanFontColour),
        colourMode(s.PlanColourMode),
        forceScale(s.ForceScaleRef),
        hodograph(s.HodographPoint),
        lastX(s.TrackLastX),
        lastY(s.TrackLastY),
        started(s.TrackStarted),
        anchor{s.DraftAnchorVector, s.DraftAnchorX, s.DraftAnchorY},
        increase(s.LastBreakIncrease),
        decrease(s.LastBreakDecrease),
        noteLayers(s.BreakNoteLayers),
        reported(s.ReportedBadNumbers) {}
  void PutBack(PlanDrawState& s) {
    s.PlanText = std::move(text), s.PlanPenColour = pen, s.PlanFontColour = font, s.PlanColourMode = colourMode;
    s.ForceScaleRef = forceScale, s.HodographPoint = hodograph;
    s.TrackLastX = lastX, s.TrackLastY = lastY, s.TrackStarted = started;
    s.DraftAnchorVector = anchor[0], s.DraftAnchorX = anchor[1], s.DraftAnchorY = anchor[2];
    s.LastBreakIncrease = increase, s.LastBreakDecrease = decrease;
    s.BreakNoteLayers = std::move(noteLayers), s.ReportedBadNumbers = std::move(reported);
  }
  std::string text;
  Color pen, font;
  int colourMode;
  double forceScale;
  CanvasPoint hodograph;
  std::array<int, kPlanTrackListSize> lastX, lastY;
  std::array<bool, kPlanTrackListSize> started;
  int anchor[3];
  double increase, decrease;
  std::set<const Canvas*> noteLayers;
  std::set<long long> reported;
};

void DrawPosition(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
                  const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state,
                  bool replayLabels = false);

// Draws the position first on a canvas that keeps its lines, its notes and the points its labels
// name, and draws nothing: the labels of the drawing keep clear of all of them, of what is drawn
// after them too. That drawing says nothing in the status bar and reports nothing, and what it
// moved on in the state is put back. A layer drawn in white ink (a mask) is found as the figure.
// True when the lines are those found for another layer of the position in this pass.
bool FindPlanLines(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, const PlanSettings& settings,
                   const PlanSources& sources, PlanDrawState& state) {
  PlanDrawState::FoundLines& found = state.LinesFound;
  if (state.LinesPass != 0 && found.pass == state.LinesPass && found.position == model.CurrentPosition &&
      found.planMode == drawing.planMode) {
    state.LinesKeepClear = found.lines, state.LabelledPoints = found.points, state.TextsKeepClear = found.texts;
    return true;
  }
  LinesCanvas lines(canvas, kColorWhite, canvas.Width(), canvas.Height());
  canvas.CopyStateTo(lines);
  PlanSources quiet = sources;
  quiet.status = nullptr;
  quiet.report = nullptr;
  MovedState kept(state);
  // The notes are written on the lines' canvas where they are on the canvas.
  if (state.BreakNoteLayers.contains(&canvas)) state.BreakNoteLayers.insert(&lines);
  PlanDrawing figure = drawing;
  if (figure.layer == 0) figure.layer = 1;
  state.LinesKeepClear.clear(), state.LabelledPoints.clear(), state.TextsKeepClear.clear();
  std::vector<CanvasSegment>* trackLines = std::exchange(state.TrackLinesOut, nullptr);
  DrawPosition(model, figure, lines, lines, settings, quiet, state);
  state.TrackLinesOut = trackLines;
  kept.PutBack(state);
  state.LinesKeepClear = lines.Segments();
  state.LabelledPoints = lines.Points();
  state.TextsKeepClear = lines.Texts();
  if (state.LinesPass != 0)
    found = {state.LinesPass, model.CurrentPosition, drawing.planMode, lines.Segments(), lines.Points(), lines.Texts()};
  return false;
}

}  // namespace

void DrawPlan(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
              const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state) {
  if (canvas.MeasuresOnly() || !PlanWritesLabels(model, drawing, settings, sources)) {
    DrawPosition(model, drawing, canvas, second, settings, sources, state);
    return;
  }
  // Another layer of the position drawn in this pass writes its labels where that one did.
  const bool again = FindPlanLines(model, drawing, canvas, settings, sources, state);
  DrawPosition(model, drawing, canvas, second, settings, sources, state, again);
  state.LinesKeepClear.clear(), state.LabelledPoints.clear(), state.TextsKeepClear.clear();
}

namespace {

void DrawPosition(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
                  const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state, bool replayLabels) {
  PositionPlan p{.model = model,
                 .drawing = drawing,
                 .canvas = canvas,
                 .second = second,
                 .settings = settings,
                 .sources = sources,
                 .state = state,
                 .view = ProjectionOf(model.PlanOptions, model.Tip_Mod),
                 .gridCode = model.PlanOptions.GridAxes,
                 .position = model.CurrentPosition,
                 .figure = drawing.layer != 0,
                 .language = settings.Language,
                 .noteTop = 0,
                 .notesDue = false,
                 .labels = &state.Labels,
                 .loadsDrawn = {}};

  p.noteTop = p.view.clip[2];
  StartPosition(p);
  if (replayLabels)
    state.Labels.ClearToReplay();
  else
    state.Labels.Clear();
  for (const CanvasRect& box : state.LabelsKeepClear) state.Labels.Take(box);
  for (const CanvasRect& box : state.TextsKeepClear) state.Labels.Take(box);
  state.Labels.TakeLines(state.LinesKeepClear);
  state.Labels.TakePoints(state.LabelledPoints);
  ClearLayers(p);
  SetSchemeColors(p);
  DrawUserPoints(p);

  p.notesDue = !state.BreakNoteLayers.contains(&canvas);
  const int contours = ClampCount(model.ContourCount, kModelContourCount);
  for (int j = 0; j < contours; ++j) DrawPlanContour(p, j);

  // The common centre before the pins: its labels keep to their places, where the pins' labels
  // may stand farther from their pin when the pin leaves them no room.
  if (drawing.planMode > 1 && settings.ShowGravity != 0 && sources.drawers.drawMassCentre) {
    PlanElementContext ctx = p.Context(0, 0, 0, 0);
    sources.drawers.drawMassCentre(ctx);
  }

  if (drawing.planMode > 1 && settings.ShowReactions != 0 && sources.drawers.drawPins) {
    PlanElementContext ctx = p.Context(0, 0, 0, 0);
    sources.drawers.drawPins(ctx);
  }
  canvas.SetPenColor(state.PlanPenColour);
  canvas.SetFontColor(state.PlanPenColour);
}

}  // namespace
