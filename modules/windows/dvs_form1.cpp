/*
 * Drives a window that edits an array of engine diagrams one at a time, runs EngineCycle on them
 * and shows four results. Diagrams[Current] is the working store and the edits are a view of it:
 * DvsToPanel copies it out and PanelToDvs copies it back. The save, print, compute and navigation
 * commands start with PanelToDvs inside RunCommand, so an unreadable field stops them with a
 * message. Leaving Edit1 or clicking the radio group reads quietly instead. The constructor
 * creates the controls and fixes their rows, then Layout settles columns and window size. Except
 * for closing, the handlers do nothing until BindModel supplies a document.
 */
#include "modules/windows/dvs_form1.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <QString>

#include "model/clamp_count.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::ChooseModuleFile;
using modwin::IntOf;
using modwin::IntText;
using modwin::LabelledEdit;
using modwin::LabelOf;
using modwin::MakeNavigator;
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

constexpr const char* kRefinedChamberFilter = "Параметры рабочих камер ДВС (*.dv1)|*.dv1|Все файлы (*.*)|*.*";
// The column positions here are provisional: Layout measures the labels and moves both columns
// afterwards.
constexpr int kRefinedLeftEdit = 290;
constexpr int kRefinedRight = 400;
constexpr int kRefinedRightEdit = 830;
// The row step is final, because Layout changes only the x of the edits and keeps the y given in
// the constructor.
constexpr int kRefinedRow = 27;

// The real fields of a diagram in the order of the edits 9 to 22.
double DVS1::*const kReals[] = {
    &DVS1::CrankLength,       &DVS1::RodLength,        &DVS1::RodMass,          &DVS1::RodCentre,
    &DVS1::RodInertia,        &DVS1::PistonMass,       &DVS1::CompressionRatio, &DVS1::CompressionExponent,
    &DVS1::ExpansionExponent, &DVS1::PressureIncrease, &DVS1::GasExchangePhase, &DVS1::IgnitionAdvance,
    &DVS1::InjectionDuration, &DVS1::InitialPressure,
};

}  // namespace

// Creates every control before calling Layout, which dereferences them all, and leaves the edits
// unfilled until BindModel runs.
TDVS_form1::TDVS_form1(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame, "Расчёт ДВС уточн."), state_(state) {
  setObjectName(QStringLiteral("TDVS_form1"));
  // The flag in the shared state follows the life of the window: set here, cleared by OnClose and
  // by Esc_argClick.
  state_.DVSForm1Open = 1;
  SetBorderIcons(false, true, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.DVSForm1Open = 0; };

  MakeTopBar(this, "Открыть файл", "Label2", Button1, Label2, Save_arg);

  MakeNavigator(this, "DiagramIndex", Edit1, decrease_tek, DiagramIndex, increase_tek);
  // Each LabelledEdit call overwrites l. The labels are not lost, since LabelOf finds each one
  // again through its edit.
  Label* l = nullptr;
  int y = 80;
  Edit0 = LabelledEdit(this, "Edit0", l, "Число расчётных положений, Nr =", 8, kRefinedLeftEdit, y, 90);
  RadioGroup1 = Named(new RadioGroup(this), "RadioGroup1");
  RadioGroup1->SetItems({"классический", "ротативный"});
  RadioGroup1->SetHorizontal(true);
  // y is advanced inside the argument lists, so the order of these statements is the order of the
  // rows: Edit0 at 80, the radio group at 110, Edit5 at 170 and so on down to Edit4 at 342.
  RadioGroup1->SetBounds(8, y += 30, 380, 40);
  Edit5 = LabelledEdit(this, "Edit5", l, "Номер силы", 8, kRefinedLeftEdit, y += 60, 90);
  Edit6 = LabelledEdit(this, "Edit6", l, "Номер вектора - кривошипа", 8, kRefinedLeftEdit, y += kRefinedRow, 90);
  Edit7 = LabelledEdit(this, "Edit7", l, "Номер вектора - шатуна", 8, kRefinedLeftEdit, y += kRefinedRow, 90);
  Edit8 = LabelledEdit(this, "Edit8", l, "Номер вектора - поршня", 8, kRefinedLeftEdit, y += kRefinedRow, 90);
  Edit2 =
      LabelledEdit(this, "Edit2", l, "Рабочий объем, см(куб)       V=", 8, kRefinedLeftEdit, y += kRefinedRow + 10, 90);
  Edit3 = LabelledEdit(this, "Edit3", l, "Мощность двигателя, кВт      Р=", 8, kRefinedLeftEdit, y += kRefinedRow, 90);
  Edit4 = LabelledEdit(this, "Edit4", l, "Частота вращения, об/мин     n=", 8, kRefinedLeftEdit, y += kRefinedRow, 90);

  const char* realLabels[] = {
      "Длина кривошипа, м  r=",
      "Длина шатуна, м  l=",
      "Масса шатуна, кг  Мш=",
      "Расстояние от оси вращения до ц.масс шатуна,м  l1=",
      "Момент инерции шатуна отн. центра масс, кг*м*м  Js=",
      "Масса поршня, кг  Мп=",
      "Cтепень сжатия (теоретическая)  e=",
      "Коэффициент адиабаты сжатия (1.36...1.41)  к1=",
      "Коэффициент адиабаты расширения (1.27...1.33)  к2=",
      "Коэффициент повышения давления (3...5)  к3=",
      "Фаза газообмена (100...130), град  fi1=",
      "Фаза опережения зажигания (10...20), град  fi2=",
      "Продолжительность впрыска (0...30), град  fi3=",
      "Относит. нач. удельное давление po*=po/pа (0.7...1.5)  Pа0=",
  };
  // The order must match realLabels here and kReals above, because all three are joined by index
  // alone. The same order is repeated in Layout, DvsToPanel and PanelToDvs; a field added in one
  // place has to be added in all of them.
  Edit** reals[] = {&Edit9,  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15,
                    &Edit16, &Edit17, &Edit18, &Edit19, &Edit20, &Edit21, &Edit22};
  int ry = 80;
  for (int i = 0; i < 14; ++i) {
    // Index 0 gives Edit9 and index 13 gives Edit22, so the object names agree with the members in
    // reals.
    const std::string name = "Edit" + std::to_string(9 + i);
    *reals[i] = LabelledEdit(this, name.c_str(), l, realLabels[i], kRefinedRight, kRefinedRightEdit, ry, 100);
    ry += kRefinedRow;
  }

  Label25 = Named(new Label(this, "P =          кВт,"), "Label25");
  Label28 = Named(new Label(this, "n=          об/мин "), "Label28");
  Label26 = Named(new Label(this, "Расчётный Mnc ="), "Label26");
  Label30 = Named(new Label(this, "Требуемый Mnc ="), "Label30");
  // The font has to be set before Layout, which sizes these labels from measured text.
  for (Label* r : {Label25, Label28, Label26, Label30}) r->SetFont(false, 12, true);
  btnPrinterSetup = Named(new SpeedButton(this, "Распечатать"), "btnPrinterSetup");
  btnPrinterSetup->SetHint("Печать");
  Button2 = Named(new PushButton(this, "Расчет"), "Button2");
  DVS_VELT = Named(new PushButton(this, "Выполнить переброску данных в модель ВЕЛТ-а"), "DVS_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");
  Layout();

  Edit1->OnExit = [this] { Edit1Exit(); };
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  btnPrinterSetup->OnClick = [this] { btnPrinterSetupClick(); };
  Button2->OnClick = [this] { Button2Click(); };
  DVS_VELT->OnClick = [this] { DVS_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

// Works from left to right and then downwards: the left column, the right column beside it, the
// row of results, the two button bars and finally the window size. Later steps use widths returned
// by earlier ones, so the order matters.
void TDVS_form1::Layout() {
  const int navRight = PlaceDiagramNavigator(Edit1, decrease_tek, DiagramIndex, increase_tek, 44);
  RadioGroup1->SetBounds(8, RadioGroup1->y(), RadioGroup1->WidthForItems(), 50);
  // The right edge of the left column is the furthest of three things: the navigator, the radio
  // group and the aligned edits.
  int left = std::max({navRight, RadioGroup1->x() + RadioGroup1->width(),
                       AlignEdits({Edit0, Edit5, Edit6, Edit7, Edit8, Edit2, Edit3, Edit4}, 200)});
  const int rx = left + 24;
  Edit* reals[] = {Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14, Edit15,
                   Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22};
  // The right-hand labels must be moved before AlignEdits is called on their edits, since it
  // derives the edit column from the x of each label.
  for (Edit* e : reals) PlaceLabel(LabelOf(e), rx, e->y() + 2);
  int width = AlignEdits({Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
                          Edit21, Edit22},
                         rx + 200) +
              8;
  // The four results side by side, each with room for its number.
  int y = std::max(Edit4->y(), Edit22->y()) + 40;
  int x = 8;
  // Sample texts with a ten-character number such as -8.888e+88, the field width of the %10.4g
  // used in Compute. Reserving that room now keeps the four results from running into each other
  // when real values arrive.
  const char* widest[] = {"P = -8.888e+88 кВт, ", "n= -8.888e+88 об/мин ", "Расчётный Mnc = -8.888e+88",
                          "Требуемый Mnc = -8.888e+88"};
  Label* results[] = {Label25, Label28, Label26, Label30};
  for (int i = 0; i < 4; ++i) {
    const int w = WidthForText(results[i], QString::fromUtf8(widest[i])) + 4;
    results[i]->SetBounds(x, y, w, 20);
    x += w + 12;
  }
  width = std::max({width, x, WidthOfButtons({btnPrinterSetup, Button2, DVS_VELT, Esc_arg}) + 40});
  // PlaceTopBar may return more than it was given, so the bottom row and the client size must use
  // the returned width.
  width = PlaceTopBar(Button1, Label2, Save_arg, width);
  // With the rows from the constructor, Edit22 stands at 80 + 13 * 27 = 431, the results at 471
  // and the buttons at 503. PlaceBottom then returns 503 + 28 + 8 = 539, which becomes the client
  // height.
  SetClientSize(width, PlaceBottom(nullptr, {btnPrinterSetup, Button2, DVS_VELT}, Esc_arg, y + 32, width));
}

// The host of the request takes precedence over the document's own. Without either, host_ stays
// null, which RunCommand and the file helpers accept.
void TDVS_form1::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  Current = 0;
  DvsToPanel();
}

void TDVS_form1::DvsToPanel() {
  if (!document_) return;
  // Current indexes a fixed array, so it is brought into range before the reference is taken.
  Current = std::clamp(Current, 0, kChamberCapacity - 1);
  const DVS1& d = Diagrams[Current];
  Edit1->SetText(IntText(document_->ChamberCount));
  DiagramIndex->SetCaption(CFormat("%4d-я диаграмма", Current + 1));
  Edit0->SetText(IntText(d.PositionCount));
  // A Design other than 0 or 1 is passed on as index -1 and so matches neither item. PanelToDvs
  // stores 0 for any index except 1.
  RadioGroup1->SetItemIndex(d.Design == 0 ? 0 : d.Design == 1 ? 1 : -1);
  Edit5->SetText(IntText(d.ForceNo));
  Edit6->SetText(IntText(d.CrankVector));
  Edit7->SetText(IntText(d.RodVector));
  Edit8->SetText(IntText(d.PistonVector));
  Edit2->SetText(RealText(d.Displacement));
  Edit3->SetText(RealText(d.Power));
  Edit4->SetText(RealText(d.Speed));
  Edit* reals[] = {Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14, Edit15,
                   Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22};
  for (int i = 0; i < 14; ++i) reals[i]->SetText(RealText(d.*kReals[i]));
}

void TDVS_form1::PanelToDvs() {
  if (!document_) return;
  // The count is converted first but stored only after the last field has been read, so a failure
  // further down leaves the document's ChamberCount alone too.
  const int count = ClampCount(IntOf(Edit1, state_.LangEnglish), kChamberCapacity);
  DVS1& target = Diagrams[Current];
  // The inputs are read into a copy of the header first, so a field without a number
  // stores nothing; the arrays stay where they are.
  DVS1 d;
  // Only the bytes ahead of Travel are copied, and header fields without an edit keep their values
  // this way. Any member set below must be declared before Travel in DVS1, or the copy back at the
  // end would drop it.
  std::memcpy(static_cast<void*>(&d), &target, offsetof(DVS1, Travel));
  d.PositionCount = IntOf(Edit0, state_.LangEnglish);
  d.Design = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  d.ForceNo = IntOf(Edit5, state_.LangEnglish);
  d.CrankVector = IntOf(Edit6, state_.LangEnglish);
  d.RodVector = IntOf(Edit7, state_.LangEnglish);
  d.PistonVector = IntOf(Edit8, state_.LangEnglish);
  d.Displacement = RealOf(Edit2, state_.LangEnglish);
  d.Power = RealOf(Edit3, state_.LangEnglish);
  d.Speed = RealOf(Edit4, state_.LangEnglish);
  const Edit* reals[] = {Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14, Edit15,
                         Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22};
  for (int i = 0; i < 14; ++i) d.*kReals[i] = RealOf(reals[i], state_.LangEnglish);
  document_->ChamberCount = count;
  // Nothing can throw a conversion error from here on, so the count and the header change
  // together.
  std::memcpy(static_cast<void*>(&target), &d, offsetof(DVS1, Travel));
}

// Runs the cycle on d itself and reads the results back from its fields. The return value is true
// only for an ok outcome, which lets callers write their own success text without covering a
// message placed in Label2.
bool TDVS_form1::Compute(DVS1& d, bool transferTexts) {
  const ModuleOutcome outcome = EngineCycle(d);
  // A refused diagram returns before the captions are touched, so the four result labels still
  // show the previous calculation.
  if (outcome.kind == ModuleOutcome::Refused) {
    ShowModuleOutcome(outcome, Label2, {}, host_);
    return false;
  }
  // The width of 10 with four significant digits turns 1234.56 into six spaces and 1235.
  Label25->SetCaption(CFormat(transferTexts ? "P =%10.4g кВт, " : "P =%10.4g кВт,", d.SteadyPower));
  Label28->SetCaption(CFormat("n=%10.4g об/мин ", d.SteadySpeed));
  // MeanTorque is shown with its sign reversed: a stored -12.5 appears as 12.5, next to the
  // required torque, which keeps its sign.
  Label26->SetCaption(CFormat("Расчётный Mnc =%10.4g", -d.MeanTorque));
  Label30->SetCaption(CFormat("Требуемый Mnc =%10.4g", d.RequiredTorque));
  // Outcomes that are neither ok nor refused show their figures first and then the message.
  if (!outcome.ok()) ShowModuleOutcome(outcome, Label2, {}, host_);
  return outcome.ok();
}

void TDVS_form1::Button2Click() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  // On failure Label2 already holds the message from Compute and must not be overwritten.
  if (Compute(Diagrams[Current], false)) Label2->SetCaption(" Расcчитана только текущая диаграмма");
}

// Computes every diagram in use and shows the last one's results; the model is not changed.
void TDVS_form1::DVS_VELTClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  bool all = true;
  // Compute stands to the left of && on purpose: with the operands swapped, the first failure
  // would short-circuit and the remaining diagrams would not be computed.
  for (int i = 0; i < document_->ChamberCount; ++i) all = Compute(Diagrams[i], true) && all;
  if (all) Label2->SetCaption(" Произведена переброска данных в ВЕЛТ ");
}

void TDVS_form1::Button1Click() {
  if (!document_) return;
  const std::optional<std::string> chosen = ChooseModuleFile(kRefinedChamberFilter, *document_);
  if (!chosen) return;
  // The base name is kept in the shared state because Save_argClick and btnPrinterSetupClick build
  // their file names from it.
  state_.RefinedChamberBaseName = ChosenFileBaseName(*chosen, 299);
  const std::string name = EngineCycleFileName(state_.RefinedChamberBaseName);
  ModelDocument& doc = *document_;
  // The same pair of functions serves both cases: an existing file is read into Diagrams, and a
  // missing one, if the user agrees, is written from what Diagrams holds.
  OpenOrCreateModuleFile(doc.Series(), name, name, host_,
                         {[this, &doc](const SeriesStore& store, const std::string& file, std::string& error) {
                            return ReadEngineCycleFile(store, file, doc.ChamberCount, Diagrams, error);
                          },
                          [this, &doc](SeriesStore& store, const std::string& file) {
                            return WriteEngineCycleFile(store, file, doc.ChamberCount, Diagrams);
                          }});
  Label2->SetCaption("Открыт файл с параметрами:" + name);
  // Showing starts again at the first diagram, as the previous position belonged to the earlier
  // data.
  Current = 0;
  DvsToPanel();
}

void TDVS_form1::Save_argClick() {
  if (!document_) return;
  // The edits must reach Diagrams first, because the file is written from the array and not from
  // the panel.
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  const std::string& base = state_.RefinedChamberBaseName;
  const std::string name = EngineCycleFileName(base);
  ModelDocument& doc = *document_;
  // The read function may be null here, since SaveModuleFile calls only the write function.
  if (SaveModuleFile(doc.Series(), name, name, host_,
                     {nullptr, [this, &doc](SeriesStore& store, const std::string& file) {
                        return WriteEngineCycleFile(store, file, doc.ChamberCount, Diagrams);
                      }}))
    Label2->SetCaption(CFormat("Записан файл с параметрами: %s.dv1", base));
}

void TDVS_form1::btnPrinterSetupClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  const std::string& base = state_.RefinedChamberBaseName;
  const ModuleOutcome written =
      WriteEngineCyclePrintout(document_->PathOf(EngineCyclePrintoutName(base)), document_->ChamberCount, Diagrams);
  // On success Label2 names the created file; on a refusal or failure the message goes to both
  // Label2 and the host.
  ShowModuleOutcome(written, Label2, CFormat(" Кроме вывода на печать, создан файл %s.re1", base), host_);
}

// As in the engine-chamber window: the count at once, the panel again when it reads.
void TDVS_form1::Edit1Exit() {
  if (!document_) return;
  // The outer guard covers a count that is not a number: the text stays as typed and the stored
  // count does not change.
  ReadQuietly([this] {
    const int typed = IntOf(Edit1, state_.LangEnglish);
    const bool read = ReadQuietly([this] { PanelToDvs(); });
    // PanelToDvs stores nothing when some other field is unreadable, so the count is stored
    // separately here to take effect anyway.
    document_->ChamberCount = ClampCount(typed, kChamberCapacity);
    // A number above the capacity is replaced in the edit as well, even when the rest of the panel
    // could not be read.
    if (typed > kChamberCapacity) {
      Edit1->SetText(IntText(kChamberCapacity));
      Current = std::min(Current, kChamberCapacity - 1);
    }
    // The panel is refilled only after a full read; otherwise the refill would wipe out the text
    // the user still has to correct.
    if (read) DvsToPanel();
  });
}

void TDVS_form1::RadioGroup1Click() {
  if (!document_) return;
  // The choice is taken before anything else and stored on its own below, so switching the design
  // works even while another field is unreadable.
  const int item = RadioGroup1->ItemIndex();
  const bool read = ReadQuietly([this] { PanelToDvs(); });
  Diagrams[Current].Design = item == 1 ? 1 : 0;
  if (read) DvsToPanel();
}

void TDVS_form1::decrease_tekClick() {
  if (!document_ || Current <= 0) return;
  // The panel belongs to the diagram at Current, so it has to be stored before the index moves. If
  // a field is unreadable the window stays on this diagram.
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  --Current;
  DvsToPanel();
}

void TDVS_form1::increase_tekClick() {
  // The last diagram in use is ChamberCount - 1: with a count of 3, Current stops at 2.
  if (!document_ || Current >= document_->ChamberCount - 1) return;
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  ++Current;
  DvsToPanel();
}

void TDVS_form1::Esc_argClick() {
  state_.DVSForm1Open = 0;
  CloseSelf();
}
