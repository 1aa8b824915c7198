/*
 * Lays out a value table for the one time series of the bound model and converts between its
 * period and a speed. The overrides give the base class the series, scale, header and picture
 * name. Both button handlers call GridToArg before they read stored values, and "n -> t" finishes
 * with ArgToGrid to show the changed time.
 */
#include "input/windows/working_time_window.h"

#include "input/calc/kinem_model_edit.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"

namespace {

// Quantity code of times in FormatByQuantity.
constexpr int kTimeQuantity = 8;
// A period or speed not above this is taken as none.
constexpr double kSmallest = 1e-7;

}  // namespace

WorkingTimeWindow::WorkingTimeWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options,
                                     const WorkingTimeSettings& settings)
    : ValueTableWindow(frame, state, options), settings_(settings) {
  DG_ARG->setObjectName("DG_ARG_T");
  DG_ARG->setGeometry(6, 8, 200, 298);
  SpeedButton* rowButtons[] = {Add_arg, Del_arg, SB_Up, SB_Down};
  for (int i = 0; i < 4; ++i) rowButtons[i]->setGeometry(214, 8 + 34 * i, 33, 30);

  Label25 = new Label(Panel1);
  Label25->setObjectName("Label25");
  Label25->SetBounds(6, 314, 250, 18);
  Edit19 = new Edit(Panel1, "1");
  Edit19->setObjectName("Edit19");
  Edit19->SetBounds(6, 336, 100, 24);
  Button1 = new PushButton(Panel1, "t -> n");
  Button1->setObjectName("Button1");
  Button1->SetBounds(112, 336, 70, 24);
  Button1->OnClick = [this] { Button1Click(); };
  Button2 = new PushButton(Panel1, "n -> t");
  Button2->setObjectName("Button2");
  Button2->SetBounds(186, 336, 70, 24);
  Button2->OnClick = [this] { Button2Click(); };
  // PictureButton may be null, so its layout here and its caption in Local_Interface_01 are both
  // guarded.
  if (PictureButton) {
    PictureButton->setObjectName("Button3");
    PictureButton->SetBounds(6, 368, 250, 24);
  }
  Button_ReView->SetBounds(6, 400, 80, 24);
  Save_arg->SetBounds(90, 400, 80, 24);
  Esc_arg->SetBounds(174, 400, 82, 24);
  Local_Interface_01();
}

void WorkingTimeWindow::Local_Interface_01() {
  std::string caption = Text(22);
  // Id 0 counts as a suffix; a negative id means none.
  if (settings_.captionSuffixId >= 0) caption += Text(settings_.captionSuffixId);
  SetCaption(caption);
  Label25->SetCaption(Text(2201));
  Button2->setToolTip(QString::fromStdString(Text(2202)));
  Button1->setToolTip(QString::fromStdString(Text(2203)));
  if (PictureButton) PictureButton->SetCaption(Text(2115) + PictureName(0));
}

// The pointer leads into the model itself, not to a copy. The document is checked first, so
// BoundModel is not called without one.
Arg* WorkingTimeWindow::SeriesOf(int item) {
  if (!Document() || item != 0) return nullptr;
  return &BoundModel().TimeArg;
}

ValueScale WorkingTimeWindow::Scale() const { return ScaleOf(TimeUnitFactor(BoundModel().Units), kTimeQuantity); }

std::string WorkingTimeWindow::ValueHeader() const {
  const ED_IZM& units = BoundModel().Units;
  if (settings_.fixedHeader) return " Time, " + TimeUnitLabel(units, State().LangEnglish) + " ";
  return " time, " + TimeUnitName(units, State().LangEnglish);
}

std::string WorkingTimeWindow::PictureName(int) const { return "Time_peroid.bmp"; }

// Times 0.5 and 2.5 at the ends give 2. The result can be zero or negative, so callers compare it
// with kSmallest before dividing.
double WorkingTimeWindow::Period() { return StoredValue(Positions() - 1) - StoredValue(0); }

void WorkingTimeWindow::AfterLoad() {
  if (!settings_.showSpeed) return;
  const double P = Period();
  // A period of 2 shows 30. Without a usable period the field gets "0", which Button2Click
  // ignores.
  Edit19->SetText(P > kSmallest ? PlainNumberText(60 / P) : "0");
}

void WorkingTimeWindow::Button1Click() {
  Handle([this] {
    GridToArg();
    const double P = Period();
    // Unlike AfterLoad, a period that is too small leaves the field's text as it was.
    if (P > kSmallest) Edit19->SetText(PlainNumberText(60 / P));
  });
}

void WorkingTimeWindow::Button2Click() {
  Handle([this] {
    GridToArg();
    const double x = ParseNumber(Edit19->Text(), State().LangEnglish);
    if (x <= kSmallest) return;
    // One revolution takes 60 / x seconds from the time of the first position on.
    WriteValueOnly(Positions() - 1, StoredValue(0) + 60 / x);
    ArgToGrid();
    if (settings_.redrawAfterSpeed) RunPanelDraw(0);
  });
}
