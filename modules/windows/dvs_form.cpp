/*
 * Moves engine-chamber diagrams between the controls of a window and the document. DvsToPanel
 * shows one diagram, PanelToDvs reads the controls back, and the save, print, copy, scan and
 * transfer commands call PanelToDvs first and stop if it fails, so they work on what was last
 * typed. The diagrams and their count belong to the ModelDocument; the index of the shown diagram,
 * the cycle time and the base file name live in ProgramState::DvsForm. Lengths and angles are
 * multiplied by a unit factor when shown and divided by it when read. BindModel has to supply a
 * document before any of these commands does anything.
 */
#include "modules/windows/dvs_form.h"

#include <algorithm>
#include <cmath>

#include <QString>

#include "engine/solve_context.h"
#include "model/clamp_count.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "modules/calc/chamber_file.h"
#include "modules/calc/chamber_force.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::ChooseModuleFile;
using modwin::FitButton;
using modwin::IntOf;
using modwin::IntText;
using modwin::LabelledEdit;
using modwin::LabelOf;
using modwin::MakeNavigator;
using modwin::MakeNote;
using modwin::MakeTopBar;
using modwin::OpenOrCreateModuleFile;
using modwin::PlaceBottom;
using modwin::PlaceDiagramNavigator;
using modwin::PlaceLabel;
using modwin::PlaceTopBar;
using modwin::ReadQuietly;
using modwin::RealOf;
using modwin::RealText;
using modwin::RunCommand;
using modwin::SaveModuleFile;
using modwin::ShowModuleOutcome;
using modwin::WidthOfButtons;

namespace {

// Captions and masks alternate, separated by bars, so an added file type needs both parts.
constexpr const char* kChamberFilter = "Параметры рабочих камер ДВС (*.dvs)|*.dvs|Все файлы (*.*)|*.*";
// Tells the user what the transfer expects: a kinematic model already built, a crank rotation that
// is a multiple of 360 degrees, and timing angles no smaller than the crank step between
// neighbouring positions. A start at a dead centre is only advised. The runs of spaces set the
// sentences apart within one string.
constexpr const char* kChamberNote =
    "Внимание!!!         Перед выполнением переброски данных, необходимо построить кинематическую модель.    "
    "                                                    Угол поворота кривошипа должен быть кратен 360 градусам."
    "         Углы фаз газораспределения должны быть не меньше разницы углов кривошипа между соседними "
    "положениями.           Желательно, чтобы начальный угол поворота кривошипа соответствовал ВМТ или НМТ.";

// Where the controls are made; Layout places them from the room their texts need.
constexpr int kChamberLeftEdit = 300;
constexpr int kChamberRight = 460;
constexpr int kChamberRightEdit = 750;
constexpr int kChamberRow = 28;

}  // namespace

// Makes the controls, connects their handlers and calls Layout last. The coordinates given here
// are provisional, but the object names are not: Layout and DvsToPanel find some labels by name.
TDVS_form::TDVS_form(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame, "Параметры рабочих камер ДВС"), state_(state) {
  setObjectName(QStringLiteral("TDVS_form"));
  // Raised while the window exists; both OnClose and Esc_argClick lower it again.
  state_.DVSFormOpen = 1;
  SetBorderIcons(false, true, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.DVSFormOpen = 0; };

  MakeTopBar(this, "Создать/Открыть файл", "Label2", Button1, Label2, Save_arg);
  MakeNavigator(this, "DiagramIndex", Edit1, decrease_tek, DiagramIndex, increase_tek);
  Button5 = Named(new PushButton(this, "Скопировать параметры во все диаграммы"), "Button5");

  RadioGroup1 = Named(new RadioGroup(this, "Тип двигателя:"), "RadioGroup1");
  RadioGroup1->SetItems({"2-х тактный", "4-х тактный"});
  RadioGroup1->SetHorizontal(true);
  RadioGroup2 = Named(new RadioGroup(this, "Формирование диаграммы по:"), "RadioGroup2");
  RadioGroup2->SetItems({"ходу поршня", "высоте рабочей камеры", "объему формируемому векторами"});

  // Receives the labels that get no member of their own. Layout reaches them again through
  // LabelOf, and DvsToPanel looks up two of them by object name.
  Label* l = nullptr;
  int y = 222;
  Edit2 = LabelledEdit(this, "Edit2", l, "Номер силы в ВЕЛТ-е", 8, kChamberLeftEdit, y, 80);
  Edit3 = LabelledEdit(this, "Edit3", l, "№ вектора - кривошипа", 8, kChamberLeftEdit, y += kChamberRow, 80);
  Edit4 = LabelledEdit(this, "Edit4", l, "№ вектора - поршня", 8, kChamberLeftEdit, y += kChamberRow, 80);
  Edit20 = LabelledEdit(this, "Edit20", Label20, "№ вектора(встречн.поршень/гильза)", 8, kChamberLeftEdit,
                        y += kChamberRow, 80);
  CheckBox1 = Named(new CheckBox(this, "подвижный поршень/цилиндр (Две силы подряд)"), "CheckBox1");
  CheckBox1->SetBounds(8, y += kChamberRow, 440, 22);
  y += 36;
  Edit17 = LabelledEdit(this, "Edit17", l, "Рабочий объем, куб.см           V =", 8, kChamberLeftEdit, y, 80);
  Button3 = Named(new PushButton(this, "->V"), "Button3");
  Button3->SetBounds(kChamberLeftEdit + 86, y - 2, 56, 26);
  // Shares the row of Edit17 and is hidden together with its label. It still takes part in the
  // exchange: DvsToPanel writes Power into it and PanelToDvs reads it back, so it must always hold
  // a number or every read of the panel fails.
  Edit18 = LabelledEdit(this, "Edit18", Label18, "Мощность двигателя, кВт        Р =", 8, kChamberLeftEdit, y, 80);
  Edit18->hide();
  Label18->hide();
  Edit19 =
      LabelledEdit(this, "Edit19", l, "Частота вращения, об/мин      n = ", 8, kChamberLeftEdit, y += kChamberRow, 80);
  Edit5 = LabelledEdit(this, "Edit5", Label5, " Диаметр  поршня, м", 8, kChamberLeftEdit, y += kChamberRow, 80);
  Button4 = Named(new PushButton(this, "->d"), "Button4");
  Button4->SetBounds(kChamberLeftEdit + 86, y - 2, 56, 26);
  Button2 = Named(new PushButton(this, "->d,v,P"), "Button2");
  Button2->SetBounds(kChamberLeftEdit + 86, y + kChamberRow - 2, 56, 26);

  y = 80;
  Edit6 = LabelledEdit(this, "Edit6", l, "Степень сжатия:", kChamberRight, kChamberRightEdit, y, 100);
  Label7 = Named(new Label(this, " Фаза впуска, град "), "Label7");
  PlaceLabel(Label7, kChamberRight, y += kChamberRow);
  Edit7 = LabelledEdit(this, "Edit7", Label8, " угол до НМТ ", kChamberRight + 16, 580, y += 22, 80);
  Edit8 = LabelledEdit(this, "Edit8", Label9, " угол после НМТ ", 666, 770, y, 80);
  Label10 = Named(new Label(this, " Фаза выпуска, град "), "Label10");
  PlaceLabel(Label10, kChamberRight, y += kChamberRow);
  Edit9 = LabelledEdit(this, "Edit9", Label11, " угол до НМТ ", kChamberRight + 16, 580, y += 22, 80);
  Edit10 = LabelledEdit(this, "Edit10", Label12, " угол после НМТ ", 666, 770, y, 80);
  Edit11 = LabelledEdit(this, "Edit11", l, " Фаза опережения зажигания, град ", kChamberRight, kChamberRightEdit,
                        y += 34, 100);
  Edit12 =
      LabelledEdit(this, "Edit12", l, " Фаза сгорания, град", kChamberRight, kChamberRightEdit, y += kChamberRow, 100);
  CheckBox2 = Named(new CheckBox(this, "учёт сжатия/расширения в процессе сгорания"), "CheckBox2");
  CheckBox2->SetBounds(kChamberRight, y += kChamberRow, 390, 22);
  Edit13 = LabelledEdit(this, "Edit13", l, "Коэффициент прироста давления", kChamberRight, kChamberRightEdit,
                        y += kChamberRow, 100);
  Edit21 = LabelledEdit(this, "Edit21", l, "Степень сжатия турбонадува", kChamberRight, kChamberRightEdit,
                        y += kChamberRow, 100);
  Edit14 = LabelledEdit(this, "Edit14", l, "Начальное давление раб.среды, Па", kChamberRight, kChamberRightEdit,
                        y += kChamberRow, 100);
  // Kept only in a local pointer; Layout finds it again by the name "Label14a", so the two places
  // have to change together.
  auto* pressureNote = Named(new Label(this, "( по умолчанию =101000 Па(Н/м  ) или 1атм)"), "Label14a");
  PlaceLabel(pressureNote, kChamberRight + 16, y += 24);
  Edit15 =
      LabelledEdit(this, "Edit15", l, "Коэффициент адиабаты повыш.", kChamberRight, kChamberRightEdit, y += 26, 100);
  Edit16 = LabelledEdit(this, "Edit16", l, "Коэффициент адиабаты пониж.", kChamberRight, kChamberRightEdit,
                        y += kChamberRow, 100);

  Label22 = MakeNote(this, "Label22", kChamberNote);
  btnPrinterSetup = Named(new SpeedButton(this, "Записать в файл dvs.rep"), "btnPrinterSetup");
  btnPrinterSetup->SetHint("Печать");
  DVS_VELT = Named(new PushButton(this, "Выполнить переброску данных в модель ВЕЛТ-а"), "DVS_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");

  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit2->OnExit = [this] { Edit2Exit(); };
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  btnPrinterSetup->OnClick = [this] { btnPrinterSetupClick(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  DVS_VELT->OnClick = [this] { DVS_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  // Has to follow the creation of all controls, because Layout measures and moves every one of
  // them.
  Layout();
}

TDVS_form::~TDVS_form() = default;

// Every control placed from the room its texts need: two columns of labelled edits, the
// opposed-vector controls under the left one, the note and the buttons under them. The
// window stays within the work area of the main window at its opening size: nothing juts
// out of the left column beside the right one (the stroke commands stand in a row under
// their edits, the copy command under the basis, the wide opposed-piston box below the
// right column's end), and the four timing angles stand two to a row.
void TDVS_form::Layout() {
  // The timing edits are narrower than the others so that two labelled pairs fit in one row.
  constexpr int m = 8, h = 26, row = 28, gap = 16, timingEdit = 56;
  PlaceDiagramNavigator(Edit1, decrease_tek, DiagramIndex, increase_tek, 44);

  // The left column: the two radio groups and the copy command, the numbers of the force
  // and the vectors, the working volume, speed and bore, and the stroke commands.
  int y = 80;
  // The left column runs down from 80: the second group at 140, the copy command at 248, the first
  // edit at 284 and the bore at 432, which puts the stroke commands at 460.
  RadioGroup1->SetBounds(m, y, RadioGroup1->WidthForItems(), 54);
  RadioGroup2->SetBounds(m, y += 60, RadioGroup2->WidthForItems(), 100);
  int leftRight = FitButton(Button5, m, y += 108, h);
  y += 36;
  // Sets only the vertical position of the edit and keeps its x; AlignEdits settles the horizontal
  // one for a whole column afterwards. The label sits two pixels lower to line up with the text in
  // the edit.
  auto place = [](Edit* e, int left, int top) {
    PlaceLabel(LabelOf(e), left, top + 2);
    e->move(e->x(), top);
  };
  place(Edit2, m, y);
  place(Edit3, m, y += row);
  place(Edit4, m, y += row);
  place(Edit17, m, y += 36);
  place(Edit18, m, y);
  place(Edit19, m, y += row);
  place(Edit5, m, y += row);
  const int leftEdits = AlignEdits({Edit2, Edit3, Edit4, Edit17, Edit18, Edit19, Edit5}, 150);
  // "->V", "->d" and "->d,v,P" in a row under the bore, ending where the edits end.
  const int commandsTop = y + row;
  // The first pass sizes the buttons from x = 0 just to learn the width of the row; the second
  // moves them into place. With widths 56, 56 and 70, x ends at 200, so the row is 194 wide, and
  // with edits ending at 300 it starts at 106 and ends at 300 as well.
  int x = 0;
  for (QWidget* b : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button2)})
    x = FitButton(b, x, commandsTop, h, 56) + 6;
  // If the row is wider than the column of edits, it starts at the margin and juts out to the
  // right instead.
  x = std::max(m, leftEdits - (x - 6));
  for (QWidget* b : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4), static_cast<QWidget*>(Button2)}) {
    b->move(x, commandsTop);
    x += b->width() + 6;
  }
  // Takes the widest of the copy command, the edits, the command row and both radio groups, since
  // the right column starts one gap beyond this edge.
  leftRight = std::max({leftRight, leftEdits, x - 6});
  for (QWidget* w : {static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(RadioGroup2)})
    leftRight = std::max(leftRight, w->x() + w->width());
  const int leftBottom = commandsTop + h;

  // The right column: the ratio, the valve timing, ignition, combustion and the
  // thermodynamic constants.
  const int rx = leftRight + gap;
  y = 80;
  place(Edit6, rx, y);
  PlaceLabel(Label7, rx, y += row);
  // Each label of a timing row as wide as the widest of its two texts (by bottom or top
  // dead centre).
  auto widest = [](Label* l, const char* a, const char* b) {
    // Both wordings are measured because DvsToPanel swaps the captions when the engine type
    // changes, and that path does not run Layout again.
    return std::max(WidthForText(l, QString::fromUtf8(a)), WidthForText(l, QString::fromUtf8(b))) + 4;
  };
  const int before = widest(Label8, " угол до НМТ ", " угол до ВМТ ");
  const int after = widest(Label9, " угол после НМТ ", " угол после ВМТ ");
  // Places two label and edit pairs in one row and returns the right edge of the second edit. With
  // rx = 400, before = 90 and after = 110, the edits stand at 506 and 682 and the row ends at 738.
  auto timingRow = [&](Label* l1, Edit* e1, Label* l2, Edit* e2, int top) {
    l1->SetBounds(rx + 16, top + 2, before, 20);
    e1->setGeometry(l1->x() + before, top, timingEdit, e1->height());
    l2->SetBounds(e1->x() + timingEdit + 10, top + 2, after, 20);
    e2->setGeometry(l2->x() + after, top, timingEdit, e2->height());
    return e2->x() + timingEdit;
  };
  int rightEdge = timingRow(Label8, Edit7, Label9, Edit8, y += 22);
  PlaceLabel(Label10, rx, y += row);
  rightEdge = std::max(rightEdge, timingRow(Label11, Edit9, Label12, Edit10, y += 22));
  place(Edit11, rx, y += 34);
  place(Edit12, rx, y += row);
  CheckBox2->SetBounds(rx, y += row, WidthForText(CheckBox2, CheckBox2->text()) + 4, 22);
  place(Edit13, rx, y += row);
  place(Edit21, rx, y += row);
  place(Edit14, rx, y += row);
  // The pointer is used directly, so the constructor must have created the label under exactly
  // this name.
  auto* pressureNote = findChild<Label*>(QStringLiteral("Label14a"));
  PlaceLabel(pressureNote, rx + 16, y += 24);
  place(Edit15, rx, y += 26);
  place(Edit16, rx, y += row);
  rightEdge =
      std::max(rightEdge, AlignEdits({Edit6, Edit11, Edit12, Edit13, Edit21, Edit14, Edit15, Edit16}, rx + 100));
  // The check box and the pressure note are not aligned with the edits, so their widths are taken
  // into account separately.
  rightEdge = std::max({rightEdge, CheckBox2->x() + CheckBox2->width(), pressureNote->x() + pressureNote->width()});
  const int rightBottom = Edit16->y() + Edit16->height();

  // The opposed piston or cylinder sleeve (shown with the chamber-height basis) under the
  // left column, its box no higher than the right column's end where it reaches across.
  place(Edit20, m, leftBottom + 10);
  // The edit is placed once to learn how far right it reaches and then again at its final height.
  // The second call leaves the x found here untouched.
  const int edit20Right = AlignEdits({Edit20}, leftEdits - Edit20->width());
  y = std::max(leftBottom + 10, edit20Right + gap > rx ? rightBottom + 6 : 0);
  place(Edit20, m, y);
  const int boxWidth = WidthForText(CheckBox1, CheckBox1->text()) + 4;
  // The same test for the check box, whose text is long: if it would come within a gap of the
  // right column it has to start below that column's end, otherwise one row under Edit20 is
  // enough.
  const int boxTop = std::max(y + row, m + boxWidth + gap > rx ? rightBottom + 6 : 0);
  CheckBox1->SetBounds(m, boxTop, boxWidth, 22);
  // The check box counts even while it is hidden, so its room is reserved and switching the
  // diagram basis needs no new layout.
  const int bottom = std::max(CheckBox1->y() + CheckBox1->height(), rightBottom);

  // The width is settled in steps: the contents first, then the row of bottom buttons, then the
  // top bar, which may change it again. PlaceBottom needs the final value to work out the height,
  // so it comes last.
  int width = std::max({rightEdge, Edit20->x() + Edit20->width(), CheckBox1->x() + CheckBox1->width()}) + m;
  width = std::max(width, WidthOfButtons({btnPrinterSetup, DVS_VELT, Esc_arg}) + 40);
  width = PlaceTopBar(Button1, Label2, Save_arg, width);
  const int height = PlaceBottom(Label22, {btnPrinterSetup, DVS_VELT}, Esc_arg, bottom + 14, width);
  SetClientSize(width, height);
}

// Returns a reference into the document's own array, so writing through it changes the document.
// The stored index is clamped in place to the capacity, not to ChamberCount. Callers check
// document_ first, since it is dereferenced here.
DVS& TDVS_form::Current() {
  ProgramState::EngineChambers& s = state_.DvsForm;
  s.current = std::clamp(s.current, 0, kChamberCapacity - 1);
  return document_->Chambers[s.current];
}

// Attaches the window to a document and starts at its first diagram. A null document is stored
// too, after which the handlers that need one return without doing anything.
void TDVS_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  // The host named in the request wins; otherwise the document's own is used, and without a
  // document there is none.
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  if (!document_) return;
  ProgramState::EngineChambers& s = state_.DvsForm;
  // Must be known before DvsToPanel, which derives the crank speed from it.
  s.cycleTime = ChamberCycleTime(*document_);
  s.current = 0;
  DvsToPanel();
  // Repeated here because the captions now carry the units of this model and may need a different
  // width than at construction.
  Layout();
}

// Shows the current diagram in all controls. It is not purely a display step: the crank speed is
// worked out anew and stored in the diagram before it is shown.
void TDVS_form::DvsToPanel() {
  if (!document_) return;
  ProgramState::EngineChambers& s = state_.DvsForm;
  DVS& d = Current();
  d.Speed = ChamberCrankSpeed(d, s.cycleTime);
  const ED_IZM& units = document_->Model.Units;
  // Factors from stored to displayed values. With a length factor of 1000, for example, a stored
  // diameter of 0.08 appears as 80, and PanelToDvs divides by the same factor to get 0.08 back.
  const double lf = LengthUnitFactor(units), af = AngleUnitFactor(units);
  const std::string& angle = AngleUnitText(units);

  Edit1->SetText(IntText(document_->ChamberCount));
  DiagramIndex->SetCaption(CFormat("%4d-я диаграмма", s.current + 1));
  // A type other than 0 or 1 selects no item, which lets PanelToDvs recognise it and leave it
  // alone.
  RadioGroup1->SetItemIndex(d.EngineType == 0 ? 0 : d.EngineType == 1 ? 1 : -1);
  const bool height = d.DiagramBasis != 0;
  RadioGroup2->SetItemIndex(height ? 1 : 0);
  // The opposed vector and the two-forces box apply only when the basis is not 0. Hidden, they
  // keep their contents and PanelToDvs still reads them.
  for (QWidget* w : {static_cast<QWidget*>(Label20), static_cast<QWidget*>(Edit20), static_cast<QWidget*>(CheckBox1)}) {
    w->setVisible(height);
    w->setEnabled(height);
  }
  Edit2->SetText(IntText(d.ForceNo));
  Edit3->SetText(IntText(d.CrankVector));
  Edit4->SetText(IntText(d.PistonVector));
  Edit20->SetText(IntText(d.OpposedVector));
  CheckBox1->SetChecked(d.TwoForces == 1);
  Edit17->SetText(RealText(d.Displacement));
  Edit18->SetText(RealText(d.Power));
  Edit19->SetText(RealText(d.Speed));
  Label5->SetCaption(CFormat(" Диаметр  поршня, %-s", LengthUnitText(units)));
  // Placed again at its own position because the new caption may need a different width; the other
  // labels with units are treated the same way.
  PlaceLabel(Label5, Label5->x(), Label5->y());
  Edit5->SetText(RealText(d.PistonDiameter * lf));
  Edit6->SetText(RealText(d.CompressionRatio));
  Label7->SetCaption(CFormat(" Фаза впуска, %-s ", angle));
  Label10->SetCaption(CFormat(" Фаза выпуска, %-s ", angle));
  PlaceLabel(Label7, Label7->x(), Label7->y());
  PlaceLabel(Label10, Label10->x(), Label10->y());
  // Type 1 words both intake and exhaust angles relative to top dead centre (ВМТ), any other type
  // relative to bottom dead centre (НМТ). Only the wording changes here, not the stored angles.
  const bool four = d.EngineType == 1;
  Label8->SetCaption(four ? " угол до ВМТ " : " угол до НМТ ");
  Label9->SetCaption(four ? " угол после ВМТ " : " угол после НМТ ");
  Label11->SetCaption(four ? " угол до ВМТ " : " угол до НМТ ");
  Label12->SetCaption(four ? " угол после ВМТ " : " угол после НМТ ");
  Edit7->SetText(RealText(d.IntakeBefore * af));
  Edit8->SetText(RealText(d.IntakeAfter * af));
  Edit9->SetText(RealText(d.ExhaustBefore * af));
  Edit10->SetText(RealText(d.ExhaustAfter * af));
  // The constructor did not keep this label or the next one, so they are looked up by name; if one
  // is not found, its caption is simply left as it was.
  if (auto* l11 = findChild<Label*>(QStringLiteral("Edit11_label"))) {
    l11->SetCaption(CFormat(" Фаза опережения зажигания, %-s ", angle));
    PlaceLabel(l11, l11->x(), l11->y());
  }
  if (auto* l12 = findChild<Label*>(QStringLiteral("Edit12_label"))) {
    l12->SetCaption(CFormat(" Фаза сгорания, %-s", angle));
    PlaceLabel(l12, l12->x(), l12->y());
  }
  Edit11->SetText(RealText(d.IgnitionAdvance * af));
  Edit12->SetText(RealText(d.CombustionPhase * af));
  // The flag is stored as a floating-point number; only exactly 1.0 ticks the box, and PanelToDvs
  // writes back exactly 1.0 or 0.0.
  CheckBox2->SetChecked(d.CombustionExpansion == 1.0);
  Edit13->SetText(RealText(d.PressureGrowth));
  Edit21->SetText(RealText(d.BoostRatio));
  Edit14->SetText(RealText(d.InitialPressure));
  Edit15->SetText(RealText(d.CompressionExponent));
  Edit16->SetText(RealText(d.ExpansionExponent));
}

// Fills a local copy from the controls and stores it in one go at the end. A conversion that
// throws on the way leaves both the count and the diagram as they were.
void TDVS_form::PanelToDvs() {
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  const double lf = LengthUnitFactor(units), af = AngleUnitFactor(units);
  // Everything is read first, so a field without a number stores nothing.
  const int count = ClampCount(IntOf(Edit1, state_.LangEnglish), kChamberCapacity);
  // Starting from the stored diagram rather than an empty one preserves the fields that have no
  // control, such as the reserved ones.
  DVS d = Current();
  // A type no item shows (one read from a file) is kept.
  if (RadioGroup1->ItemIndex() >= 0) d.EngineType = RadioGroup1->ItemIndex();
  d.DiagramBasis = RadioGroup2->ItemIndex() == 1 ? 1 : 0;
  d.ForceNo = IntOf(Edit2, state_.LangEnglish);
  d.CrankVector = IntOf(Edit3, state_.LangEnglish);
  d.PistonVector = IntOf(Edit4, state_.LangEnglish);
  d.OpposedVector = IntOf(Edit20, state_.LangEnglish);
  d.TwoForces = CheckBox1->Checked() ? 1 : 0;
  d.Displacement = RealOf(Edit17, state_.LangEnglish);
  d.Power = RealOf(Edit18, state_.LangEnglish);
  d.Speed = RealOf(Edit19, state_.LangEnglish);
  // Undoes the display factor, so the document keeps its own units whatever the model shows; the
  // angles below are divided in the same way.
  d.PistonDiameter = RealOf(Edit5, state_.LangEnglish) / lf;
  d.CompressionRatio = RealOf(Edit6, state_.LangEnglish);
  d.IntakeBefore = RealOf(Edit7, state_.LangEnglish) / af;
  d.IntakeAfter = RealOf(Edit8, state_.LangEnglish) / af;
  d.ExhaustBefore = RealOf(Edit9, state_.LangEnglish) / af;
  d.ExhaustAfter = RealOf(Edit10, state_.LangEnglish) / af;
  d.IgnitionAdvance = RealOf(Edit11, state_.LangEnglish) / af;
  d.CombustionPhase = RealOf(Edit12, state_.LangEnglish) / af;
  d.CombustionExpansion = CheckBox2->Checked() ? 1.0 : 0.0;
  d.PressureGrowth = RealOf(Edit13, state_.LangEnglish);
  d.BoostRatio = RealOf(Edit21, state_.LangEnglish);
  d.InitialPressure = RealOf(Edit14, state_.LangEnglish);
  d.CompressionExponent = RealOf(Edit15, state_.LangEnglish);
  d.ExpansionExponent = RealOf(Edit16, state_.LangEnglish);
  // Zero, negative and vanishingly small ratios become 1, and the edit is corrected to match. An
  // entry of 0 or -2 gives 1, while 0.5 is kept.
  if (d.BoostRatio < 1e-9) {
    d.BoostRatio = 1.0;
    Edit21->SetText("1");
  }
  // The first change to the document; every field has been converted by now.
  document_->ChamberCount = count;
  Current() = d;
}

// The count applies at once; the panel is read and shown again when every field holds a
// number, and otherwise left as typed for the command that reads it to report.
void TDVS_form::Edit1Exit() {
  if (!document_) return;
  // The outer guard covers the count field itself: if it holds no number, nothing is changed.
  ReadQuietly([this] {
    const int typed = IntOf(Edit1, state_.LangEnglish);
    // Guarded separately, so that a bad entry in some other field does not keep the new count from
    // being applied below.
    const bool read = ReadQuietly([this] { PanelToDvs(); });
    document_->ChamberCount = ClampCount(typed, kChamberCapacity);
    ProgramState::EngineChambers& s = state_.DvsForm;
    // The text is corrected here directly, because the panel is not shown again when another field
    // could not be read.
    if (typed > kChamberCapacity) {
      Edit1->SetText(IntText(kChamberCapacity));
      s.current = std::min(s.current, kChamberCapacity - 1);
    }
    if (read) DvsToPanel();
  });
}

void TDVS_form::Edit2Exit() {
  // Only the exact text "0" is replaced. Nothing is stored here; the number reaches the diagram
  // with the next read of the panel.
  if (Edit2->Text() == "0") Edit2->SetText("1");
}

// A choice of the radio groups is stored at once; the panel is read first and shown again
// when every field holds a number (otherwise left as typed).
void TDVS_form::RadioGroup1Click() {
  if (!document_) return;
  const bool read = ReadQuietly([this] { PanelToDvs(); });
  // Stored even when the read failed, so the choice is not lost because of a bad number elsewhere.
  // Showing the panel again then switches the dead-centre wording.
  Current().EngineType = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  if (read) DvsToPanel();
}

void TDVS_form::RadioGroup2Click() {
  if (!document_) return;
  const int item = RadioGroup2->ItemIndex();
  const bool read = ReadQuietly([this] { PanelToDvs(); });
  Current().DiagramBasis = std::max(0, item);
  if (read) DvsToPanel();
}

void TDVS_form::decrease_tekClick() {
  if (!document_) return;
  ProgramState::EngineChambers& s = state_.DvsForm;
  // At the first diagram the click does nothing, not even read the panel.
  if (s.current <= 0) return;
  // The edits belong to the diagram still shown, so they must be stored before the index moves. If
  // a field holds no number, the window stays on this diagram with the text as typed.
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  --s.current;
  DvsToPanel();
}

void TDVS_form::increase_tekClick() {
  if (!document_) return;
  ProgramState::EngineChambers& s = state_.DvsForm;
  // The index is zero-based: with three diagrams the last step goes from 1 to 2, and a further
  // click is ignored.
  if (s.current >= document_->ChamberCount - 1) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  ++s.current;
  DvsToPanel();
}

// Opens a diagram file or creates it from the document's present diagrams. Unlike the other file
// commands it does not read the panel first, so values typed but not yet stored are replaced when
// the panel is shown again.
void TDVS_form::Button1Click() {
  if (!document_) return;
  const std::optional<std::string> chosen = ChooseModuleFile(kChamberFilter, *document_);
  // A cancelled dialog leaves the file name, the diagrams and the panel unchanged.
  if (!chosen) return;
  ProgramState::EngineChambers& s = state_.DvsForm;
  // Remembered in the program state, because saving and printing later build their file names from
  // it.
  s.baseName = ChosenFileBaseName(*chosen, 299);
  const std::string name = ChamberFileName(s.baseName);
  ModelDocument& doc = *document_;
  // The two callbacks are the reader, which fills the document's count and diagrams, and the
  // writer, which stores them under the chosen name.
  OpenOrCreateModuleFile(doc.Series(), name, s.baseName, host_,
                         {[&doc](const SeriesStore& store, const std::string& file, std::string& error) {
                            return ReadChamberFile(store, file, doc.ChamberCount, doc.Chambers, error);
                          },
                          [&doc](SeriesStore& store, const std::string& file) {
                            return WriteChamberFile(store, file, doc.ChamberCount, doc.Chambers);
                          }});
  Label2->SetCaption(CFormat("Открыт файл: %s.dvs", s.baseName));
  // The loaded set may hold fewer diagrams than the one before, so the view returns to the first.
  s.current = 0;
  DvsToPanel();
  btnPrinterSetup->SetCaption(CFormat("Записать в файл dvs%s.rep", s.baseName));
}

// Writes all diagrams, not just the one shown, under the base name last chosen.
void TDVS_form::Save_argClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  const std::string& base = state_.DvsForm.baseName;
  ModelDocument& doc = *document_;
  // Saving has nothing to read, hence the null reader in the pair of callbacks.
  const bool saved = SaveModuleFile(doc.Series(), ChamberFileName(base), base, host_,
                                    {nullptr, [&doc](SeriesStore& store, const std::string& file) {
                                       return WriteChamberFile(store, file, doc.ChamberCount, doc.Chambers);
                                     }});
  if (saved) Label2->SetCaption(CFormat("Записан файл: %s.dvs", base));
}

// Writes the printout for all diagrams straight to a path of the document. Success is silent; a
// failure is reported only if there is a host to show it.
void TDVS_form::btnPrinterSetupClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  ModelDocument& doc = *document_;
  const std::string name = ChamberPrintoutName(state_.DvsForm.baseName);
  const ModuleOutcome written = WriteChamberPrintout(doc.PathOf(name), doc.ChamberCount, doc.Chambers, doc.Model.Units);
  if (!written.ok() && host_) host_->Message(written.message);
}

// Overwrites the other diagrams within the count with the shown one, including force and vector
// numbers, so those usually have to be set again for each diagram. With three diagrams and the
// second shown, the first and third are replaced.
void TDVS_form::Button5Click() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  const DVS& from = Current();
  for (int i = 0; i < document_->ChamberCount; ++i) {
    if (i == state_.DvsForm.current) continue;
    DVS& to = document_->Chambers[i];
    // The reserved values belong to each target diagram, so they are saved before the
    // whole-structure assignment and put back after it.
    const int32_t r28 = to.Reserved28;
    const double r88 = to.Reserved88, r176 = to.Reserved176;
    to = from;
    to.Reserved28 = r28;
    to.Reserved88 = r88;
    to.Reserved176 = r176;
  }
}

// Common frame of the three model-derived commands: store the panel, run the given scan on the
// live diagram, report, and show the diagram again. The scan takes the solve context and the
// diagram and returns a ModuleOutcome.
template <class Scan>
void TDVS_form::StrokeCommand(Scan scan) {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  // Built only after the panel has been stored, so the scan works from the vector numbers just
  // typed.
  SolveContext ctx(*document_);
  const ModuleOutcome outcome = scan(ctx, Current());
  // Only a failure is shown here: a scan that succeeded shows its result in the edits.
  ShowModuleOutcome(outcome, outcome.ok() ? nullptr : Label2, {}, host_, &ctx.Problems);
  // Runs after a failed scan as well, so the edits show whatever the diagram holds at that point.
  DvsToPanel();
}

void TDVS_form::Button2Click() {
  StrokeCommand([this](SolveContext& ctx, DVS& d) {
    // The call requires somewhere to put the stroke, but this command does not use it; its results
    // are passed on through d.
    double stroke = 0;
    return ScanPistonStroke(*document_, ctx, d, stroke);
  });
}

void TDVS_form::Button3Click() {
  StrokeCommand([this](SolveContext& ctx, DVS& d) { return SetDisplacementFromModel(*document_, ctx, d); });
}

void TDVS_form::Button4Click() {
  StrokeCommand([this](SolveContext& ctx, DVS& d) { return SetDiameterFromModel(*document_, ctx, d); });
}

// Hands the whole document, not just the shown diagram, to ApplyChamberForces. Label2 serves as
// the status line, first for the progress text and then for the outcome.
void TDVS_form::DVS_VELTClick() {
  if (!document_) return;
  Label2->SetCaption(" Производится переброска данных в ВЕЛТ ");
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  SolveContext ctx(*document_);
  const ModuleOutcome outcome = ApplyChamberForces(*document_, ctx);
  // Given the outcome whether or not it succeeded, before the user is shown the result.
  modwin::NoteTransfer(*document_, outcome);
  ShowModuleOutcome(outcome, Label2, " Произведена переброска данных в ВЕЛТ ", host_, &ctx.Problems);
}

// Does not read the panel, so this handler stores nothing that was typed. The constructor made the
// window closable only by itself, which is why it goes through CloseSelf.
void TDVS_form::Esc_argClick() {
  state_.DVSFormOpen = 0;
  CloseSelf();
}
