// Draft mode and fragment zoom of the kinematic model editor. In the fragment tool two clicks
// span a frame that the view is then fitted to; in draft mode contours are drawn with the
// mouse: each band from point to point becomes a vector of the contour (its length and
// direction), either of a new contour appended to the solving list or inserted after the
// selected vector of the current one.
#include <algorithm>
#include <span>

#include "input/calc/kinem_model_edit.h"
#include "input/windows/kinem_mod.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "plan/calc/fit_plan_view.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/shared_plan_state.h"
#include "plan/calc/sprite.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

// Puts MouseMode back to 0, undoing what the second click of the fragment tool set. A right click
// with that tool active does the same but redraws through Button_ReViewClick, which also commits
// and reloads the panel.
void TKinem_Mod::Button1Click() {
  if (!doc_) return;
  Model().PlanOptions.MouseMode = 0;
  TrackRecomputeMarker = -1;
  RunPanelDraw(0);
}

// Switches the fragment tool on from no tool and off again. While a contour is being drawn
// (MouseTool 2) neither branch applies, so the drawing goes on undisturbed.
void TKinem_Mod::Button2Click() {
  if (!doc_) return;
  PLAN_POL& plan = Model().PlanOptions;
  if (MouseTool == 0) {
    MouseTool = 1;
    ClickCount = 0;
    // The frame begins as a single point, so the first mouse move has defined coordinates to
    // erase.
    const int cx = ToPixel(plan.FitCentreX), cy = ToPixel(plan.FitCentreY);
    SetBand(cx, cy, cx, cy);
  } else if (MouseTool == 1) {
    MouseTool = 0;
    ClickCount = 2;
  }
}

// Toggles draft mode, which here means the draft panel, the button's caption and the layout.
// Drawing itself starts later, with BitBtn1Click or BitBtn2Click.
void TKinem_Mod::Button3Click() {
  if (!doc_) return;
  if (DraftModeOn == 0) {
    Button3->SetCaption(LangText(Language(), 23211));
    PanDraw->setEnabled(true);
    PanDraw->show();
    DraftModeOn = 1;
  } else {
    Button3->SetCaption(LangText(Language(), 2321));
    PanDraw->setEnabled(false);
    PanDraw->hide();
    DraftModeOn = 0;
  }
  PlaceControls();
  RunPanelDraw(0);
}

// Both mouse tools keep their band in ZoomFrame: elements 0 and 1 are the start point, 2 and 3 the
// moving end, in pixels of the drawing.
void TKinem_Mod::SetBand(int x0, int y0, int x1, int y1) {
  int32_t* frame = Model().PlanOptions.ZoomFrame;
  frame[0] = x0;
  frame[1] = y0;
  frame[2] = x1;
  frame[3] = y1;
}

// Draws the frame from the coordinates now in ZoomFrame. Erasing must therefore come before new
// coordinates are stored, or the white lines would miss the old frame.
void TKinem_Mod::DrawFrame(bool erase) {
  ImageCanvas& canvas = aDrawBox->Picture();
  canvas.SetPenColor(erase ? kColorWhite : kColorBlack);
  canvas.SetPenWidth(1);
  canvas.SetPenStyle(PenStyle::Solid);
  const int32_t* f = Model().PlanOptions.ZoomFrame;
  const int frame[4] = {f[0], f[1], f[2], f[3]};
  DrawZoomFrame(ClickCount, frame, canvas);
}

void TKinem_Mod::aDrawBoxMouseMove(int x, int y) {
  if (!doc_) return;
  PLAN_POL& plan = Model().PlanOptions;
  // The last position is kept for BitBtn1Click, which starts the band of an appended contour
  // there.
  LastMouseX = x;
  LastMouseY = y;
  Label19->SetCaption("X=" + std::to_string(x) + "_Xo=" + std::to_string(ToPixel(plan.ViewOrigin[0])));
  Label21->SetCaption("Y=" + std::to_string(y) + "_Yo=" + std::to_string(ToPixel(plan.ViewOrigin[1])));
  if (MouseTool == 1) {
    DrawFrame(true);
    // Until the first click the mouse carries the first corner along; after it, the opposite one.
    const int corner = ClickCount == 0 ? 0 : 2;
    plan.ZoomFrame[corner] = x;
    plan.ZoomFrame[corner + 1] = y;
    DrawFrame(false);
    aDrawBox->Repaint();
    return;
  }
  // A draft band exists only after the first click, so earlier moves change no vector.
  if (MouseTool != 2 || ClickCount == 0) return;
  plan.ZoomFrame[2] = x;
  plan.ZoomFrame[3] = y;
  CONTUR& c = Contour();
  if (DraftVectorIndex < 0 || DraftVectorIndex >= ClampCount(c.VectorCount, kContourVectorMax)) return;
  const int v = c.Vectors[DraftVectorIndex];
  if (!InVectorTable(v)) return;
  const bool reverse = DraftAction == kDraftAdding && DraftVectorIndex >= DraftReverseFrom(c, Model().Tip_Mod);
  double r = 0, alpha = 0;
  // When the band yields no vector, the record keeps the values of the previous move.
  if (!DraftBandVector({plan.ZoomFrame[0], plan.ZoomFrame[1], x, y}, plan.Scale, DraftAction, reverse, r, alpha))
    return;
  Table()[v].Value[0] = r;
  Table()[v].Value[1] = alpha;
  IvcToGridT();
  RunPanelDraw(0);
  // The draft index counts from 0 and grid row 0 is the header, so vector index 2 is selected as
  // row 3.
  SelectIvcRow(DraftVectorIndex + 1);
}

// Starts a band of zero length and sets the last mouse position to the same point, so that both
// agree before the next move arrives.
void TKinem_Mod::StartDraftAt(int x, int y) {
  SetBand(x, y, x, y);
  LastMouseX = x;
  LastMouseY = y;
}

// Advances the active mouse tool by one click. A left click counts up ClickCount, and its meaning
// depends on MouseTool and DraftAction; any other button ends the tool and the draft action.
// BitBtn1Click and BitBtn2Click also call it directly to supply a click the user need not make.
void TKinem_Mod::aDrawBoxMouseDown(bool left, int x, int y) {
  if (!doc_) return;
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  if (!left) {
    if (MouseTool == 1) {
      plan.MouseMode = 0;
      MouseTool = 0;
      TrackRecomputeMarker = -1;
      Button_ReViewClick();
    } else if (MouseTool == 2) {
      ClickCount = 0;
    }
    if (DraftAction == kDraftCreating) {
      EndDraftCreate();
    } else if (DraftAction == kDraftAdding) {
      BitBtn2->SetCaption(LangText(Language(), 2324));
      DraftAction = MouseTool = ClickCount = 0;
    }
    return;
  }
  if (MouseTool == 1) {
    ClickCount += 1;
    // The second click completes the frame. MouseMode is set before the drawing so that the
    // drawing finds it, and the tool is switched off so that later moves leave the frame alone.
    if (ClickCount >= 2) {
      ClickCount = 0;
      plan.MouseMode = 1;
      MouseTool = 0;
      TrackRecomputeMarker = -1;
      RunPanelDraw(1);
      Button_ReViewClick();
    }
    return;
  }
  if (MouseTool != 2) return;
  ClickCount += 1;
  CONTUR& c = Contour();
  if (ClickCount == 1) {
    if (DraftAction == kDraftCreating) {
      // Written as a negated comparison so that a scale that is not a number also gives the start
      // point 0, 0 and is never divided by.
      if (CurrentContour == 0 || !(plan.Scale > 1e-12)) {
        c.Start[0] = 0;
        c.Start[1] = 0;
      } else {
        // Turns the pixel into model coordinates. With the origin at pixel (100, 200) and a scale
        // of 2, a click at (150, 120) gives x = 25 and y = 40; y is subtracted from the origin
        // because pixel rows grow downwards.
        c.Start[0] = (x - plan.ViewOrigin[0]) / plan.Scale;
        c.Start[1] = (plan.ViewOrigin[1] - y) / plan.Scale;
      }
      plan.ZoomFrame[0] = x;
      plan.ZoomFrame[1] = y;
    }
    return;
  }
  // An unused vector's record may still hold values, so the three parameters are cleared before
  // the band fills them.
  auto zeroDrawn = [&] {
    if (DraftVectorIndex < 0 || DraftVectorIndex >= ClampCount(c.VectorCount, kContourVectorMax)) return;
    const int v = c.Vectors[DraftVectorIndex];
    if (!InVectorTable(v)) return;
    for (int k = 0; k < 3; ++k) Table()[v].Value[k] = 0;
  };
  if (DraftAction == kDraftCreating) {
    // After each point the band's start equals its end, so a second click on the same spot adds no
    // vector.
    if (plan.ZoomFrame[0] == plan.ZoomFrame[2] && plan.ZoomFrame[1] == plan.ZoomFrame[3]) return;
    if (ClampCount(c.VectorCount, kContourVectorMax) < kContourVectorMax - 1) {
      // The free number is looked up before the count grows, so the stale entry in the new slot is
      // not yet part of the contour.
      const int unused = FindUnusedVector(m);
      c.VectorCount = ClampCount(c.VectorCount, kContourVectorMax) + 1;
      DraftVectorIndex = c.VectorCount - 1;
      c.Vectors[DraftVectorIndex] = unused;
    }
    zeroDrawn();
    IvcToGridT();
    // The point just clicked becomes the start of the next band, which chains the vectors.
    plan.ZoomFrame[0] = plan.ZoomFrame[2];
    plan.ZoomFrame[1] = plan.ZoomFrame[3];
  } else if (DraftAction == kDraftAdding) {
    const int n = ClampCount(c.VectorCount, kContourVectorMax);
    if (n < kContourVectorMax - 1 && DraftVectorIndex >= 0 && DraftVectorIndex < n) {
      const int unused = FindUnusedVector(m);
      // Copies from the end so that no entry is overwritten before it has moved. With 4 vectors
      // and draft index 1, entry 3 goes to 4 and entry 2 to 3; slot 2 then takes the new vector.
      for (int k = n; k > DraftVectorIndex + 1; --k) c.Vectors[k] = c.Vectors[k - 1];
      c.VectorCount = n + 1;
      // The anchor vector must be set before the drawing and the anchor's pixel read after it,
      // because the new band starts at that pixel.
      SharedPlanState(*doc_).DraftAnchorVector = c.Vectors[DraftVectorIndex];
      RunPanelDraw(0);
      DraftVectorIndex += 1;
      c.Vectors[DraftVectorIndex] = unused;
      const PlanDrawState& state = SharedPlanState(*doc_);
      StartDraftAt(state.DraftAnchorX, state.DraftAnchorY);
      MovePointerTo(aDrawBox, state.DraftAnchorX, state.DraftAnchorY);
    }
    zeroDrawn();
    IvcToGridT();
  }
}

// Finishes a drawn contour: it gets type 1, and each unknown slot is pointed at the last vector,
// slot j with kind j. The vector count stays as it is, so the last vector remains with its present
// values.
void TKinem_Mod::EndDraftCreate() {
  CONTUR& c = Contour();
  BitBtn1->SetCaption(LangText(Language(), 2323));
  BitBtn2->SetCaption(LangText(Language(), 2324));
  c.TypeCode = 1;
  const int n = ClampCount(c.VectorCount, kContourVectorMax);
  const int last = n > 0 ? c.Vectors[n - 1] : 0;
  for (int j = 0; j < kUnknownSlotCount; ++j) {
    c.UnknownVector[j] = last;
    c.UnknownKind[j] = j;
  }
  DraftAction = MouseTool = ClickCount = 0;
  ModToPanel();
  IvcToGridT();
  RunPanelDraw(0);
}

void TKinem_Mod::BitBtn1Click() {
  if (!doc_) return;
  if (DraftAction != 0) {
    EndDraftCreate();
    return;
  }
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  const int count = ClampCount(m.ContourCount, kModelContourCount);
  // A model with one contour of one vector counts as not yet begun: that contour is reused instead
  // of a second one being appended.
  const bool fresh =
      count == 1 && m.Contours[std::clamp(m.ContourOrder[0], 0, kModelContourCount - 1)].VectorCount == 1;
  if (!fresh) {
    // Contour numbers end at 49 and the list at 50 entries: no contour is appended past them.
    const NewContourRefusal refusal = CheckNewContour(m);
    if (refusal != NewContourRefusal::None) {
      Refuse(LangText(Language(), refusal == NewContourRefusal::ListFull ? ProgramMessage::DraftContourListFull
                                                                         : ProgramMessage::DraftLastContour49));
      return;
    }
  }
  BitBtn1->SetCaption(LangText(Language(), 23231));
  DraftAction = kDraftCreating;
  MouseTool = 2;
  ClickCount = 0;
  // The model's position and the text in Edit6 are set together because RunPanelDraw reads one or
  // the other, depending on its mode.
  m.CurrentPosition = 0;
  Edit6->SetText("0");
  SetBand(0, 0, 0, 0);
  CurrentContourIndex = count - 1;
  if (fresh) {
    const int w = aDrawBox->width(), h = aDrawBox->height();
    // Counting one click in advance makes the call at the end of this method act as the second
    // click, so drawing starts from the centre of the box without a click by the user.
    ClickCount = 1;
    plan.Extent[0] = 15;
    plan.Extent[1] = w - 15;
    plan.Extent[2] = 15;
    plan.Extent[3] = h - 15;
    StartDraftAt(w / 2, h / 2);
    plan.ZoomFrame[2] = w / 2 + w / 4;
    plan.ZoomFrame[3] = h / 2;
    plan.ScaleMode = 1;
    FitPlanView(plan, m.Tip_Mod);
  } else {
    SetBand(LastMouseX, LastMouseY, LastMouseX, LastMouseY);
    // The new number follows the last one in solving order. A list of 1, 2 gives number 3, stored
    // at index 2, and the count becomes 3.
    const int number = count > 0 ? m.ContourOrder[count - 1] + 1 : 1;
    const int first = FindUnusedVector(m);
    CurrentContourIndex += 1;
    m.ContourCount = count + 1;
    m.ContourOrder[CurrentContourIndex] = number;
    m.Contours[number].Vectors[0] = first;
  }
  DraftVectorIndex = 0;
  CurrentContour = m.ContourOrder[CurrentContourIndex];
  CONTUR& c = Contour();
  c.VectorCount = 1;
  c.TypeCode = 0;
  c.VariantCode = 1;  // a new contour starts on the first assembly variant
  for (int j = 0; j < kUnknownSlotCount; ++j) {
    c.UnknownVector[j] = 0;
    c.UnknownKind[j] = j;
  }
  List_contur->SetText(
      FormatIntList(std::span<const int32_t>(m.ContourOrder), 0, ClampCount(m.ContourCount, kModelContourCount)));
  Reload();
  SetButton6Caption();
  if (fresh) {
    MovePointerTo(aDrawBox, LastMouseX, LastMouseY);
    aDrawBoxMouseDown(true, LastMouseX, LastMouseY);
  }
}

void TKinem_Mod::BitBtn2Click() {
  if (!doc_) return;
  if (DraftAction != 0) {
    BitBtn2->SetCaption(LangText(Language(), 2324));
    DraftAction = MouseTool = ClickCount = 0;
    return;
  }
  MODEL& m = Model();
  CONTUR& c = Contour();
  // A contour of 20 vectors takes no more: the action does not start, so no later click can
  // change a vector.
  if (ClampCount(c.VectorCount, kContourVectorMax) >= kContourVectorMax) {
    Refuse(LangText(Language(), ProgramMessage::DraftContourFull, {std::to_string(CurrentContour)}));
    return;
  }
  BitBtn2->SetCaption(LangText(Language(), 23241));
  DraftAction = kDraftAdding;
  MouseTool = 2;
  ClickCount = 0;
  // As in BitBtn1Click, the drawing and the model must both stand on position 0.
  m.CurrentPosition = 0;
  Edit6->SetText("0");
  const int i = std::clamp(DG_IVC->Row() - 1, 0, ClampCount(c.VectorCount, kContourVectorMax) - 1);
  // Stores typed cells before the grids are refilled below, which would otherwise overwrite them.
  Commit();
  PlanDrawState& state = SharedPlanState(*doc_);
  state.DraftAnchorVector = c.Vectors[i];
  RunPanelDraw(0);
  StartDraftAt(state.DraftAnchorX, state.DraftAnchorY);
  // ClickCount is still 0, so this only updates the coordinate labels and the last position; no
  // vector is changed.
  aDrawBoxMouseMove(state.DraftAnchorX, state.DraftAnchorY);
  MovePointerTo(aDrawBox, state.DraftAnchorX, state.DraftAnchorY);
  const int unused = FindUnusedVector(m);
  if (InsertContourVector(c, i, unused)) {
    DraftVectorIndex = i + 1;
    if (InVectorTable(unused))
      for (int k = 0; k < 3; ++k) Table()[unused].Value[k] = 0;
  }
  IvcToGridT();
  IvSvToGridT();
  IvLocalToGridT();
  IvTribologToGrid();
  // Stands in for the first click, so the inserted vector follows the mouse at once and the user's
  // next click inserts another one.
  aDrawBoxMouseDown(true, state.DraftAnchorX, state.DraftAnchorY);
}
