/*
 * Shows and edits one compressor diagram at a time out of the set the window holds. COMPRToPanel
 * writes the diagram at Current into the edits and PanelToCOMPR reads them back, so the texts may
 * be newer than the set until a command collects them. Moving to another diagram, saving, printing
 * and transferring therefore read the panel first and stop if that fails. The diameter, ratio,
 * pressure and force edits also act as soon as they are left, through the shared compressor
 * functions.
 */
#include "modules/windows/compressor_form.h"

#include <algorithm>

#include "model/clamp_count.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "modules/windows/module_form_support.h"
#include "modules/windows/module_schemes.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::IntOf;
using modwin::IntText;
using modwin::LabelledEdit;
using modwin::LabelOf;
using modwin::MakeNavigator;
using modwin::MakeNote;
using modwin::MakeTopBar;
using modwin::PlaceBottom;
using modwin::PlaceDiagramNavigator;
using modwin::PlaceLabel;
using modwin::PlacePicture;
using modwin::PlaceTopBar;
using modwin::ReadQuietly;
using modwin::RealOf;
using modwin::RealText;
using modwin::RunCommand;
using modwin::WidthOfButtons;

namespace {

constexpr int kCompressorEditLeft = 420;
constexpr int kCompressorRow = 28;
constexpr int kCompressorSchemeWidth = 360;
constexpr int kCompressorSchemeHeight = 240;
constexpr const char* kCompressorNote =
    "Внимание!!! Перед выполнением переброски данных, необходимо построить кинематическую модель";

}  // namespace

TCompressor_form::TCompressor_form(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame, "Параметры компрессора"), state_(state) {
  setObjectName(QStringLiteral("TCompressor_form"));
  // Shared state records that the window is open; both OnClose and Esc_argClick clear the flag.
  state_.CompressorFormOpen = 1;
  SetBorderIcons(false, true, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.CompressorFormOpen = 0; };

  MakeTopBar(this, "Открыть файл", "Label2", Button1, Label2, Save_arg);
  MakeNavigator(this, "i_compr_txt", Edit1, decrease_tek, i_compr_txt, increase_tek);
  // Takes the labels that are not needed again. Label5 and Label8 are kept as members because
  // their captions change with the model's units.
  Label* l = nullptr;

  // Running position of the rows: Edit2 stands at 84, Edit3 at 112 and so on to Edit7 at 224. The
  // note follows at 248, Edit8 at 274 and Edit10 at 330.
  int y = 84;
  Edit2 = LabelledEdit(this, "Edit2", l, "Номер силы", 8, kCompressorEditLeft, y, 100);
  Edit3 = LabelledEdit(this, "Edit3", l, "Номер вектора - кривошипа", 8, kCompressorEditLeft, y += kCompressorRow, 100);
  Edit4 = LabelledEdit(this, "Edit4", l, "Номер вектора - поршня", 8, kCompressorEditLeft, y += kCompressorRow, 100);
  Edit5 = LabelledEdit(this, "Edit5", Label5, " Диаметр  поршня, м", 8, kCompressorEditLeft, y += kCompressorRow, 100);
  Edit6 = LabelledEdit(this, "Edit6", l, "Степень сжатия", 8, kCompressorEditLeft, y += kCompressorRow, 100);
  Edit7 = LabelledEdit(this, "Edit7", l, "Начальное давление раб.среды, Па", 8, kCompressorEditLeft,
                       y += kCompressorRow, 100);
  auto* note = Named(new Label(this, "( по умолчанию =101000 Па(Н/м  ) или 1атм)"), "Label7a");
  PlaceLabel(note, 24, y += 24);
  Edit8 = LabelledEdit(this, "Edit8", Label8, " Получаемая сила, Н", 8, kCompressorEditLeft, y += 26, 100);
  Edit9 = LabelledEdit(this, "Edit9", l, "Фаза сжатия от НМТ до ВМТ, % от хода поршня", 8, kCompressorEditLeft,
                       y += kCompressorRow, 100);
  Edit10 = LabelledEdit(this, "Edit10", l, "Фаза разряжения от  ВМТ до НМТ, % от хода поршня", 8, kCompressorEditLeft,
                        y += kCompressorRow, 100);
  Scheme = Named(new ImageBox(this), "Scheme");
  Label22 = MakeNote(this, "Label22", kCompressorNote);
  btnPrinterSetup = Named(new SpeedButton(this, "Распечатать"), "btnPrinterSetup");
  btnPrinterSetup->SetHint("Печать");
  COMP_VELT = Named(new PushButton(this, "Выполнить переброску данных в модель ВЕЛТ-а"), "COMP_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");
  // Needs every control above to exist, since it measures and places them all.
  Layout();

  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit5->OnExit = [this] { Edit5Exit(); };
  Edit6->OnExit = [this] { Edit6Exit(); };
  Edit7->OnExit = [this] { Edit7Exit(); };
  Edit8->OnExit = [this] { Edit8Exit(); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  btnPrinterSetup->OnClick = [this] { btnPrinterSetupClick(); };
  COMP_VELT->OnClick = [this] { COMP_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

// Works out all positions from the current sizes of the controls. It runs in the constructor and
// again in BindModel, so it must give a sound result when repeated: the rows keep their heights,
// and only horizontal positions and the parts that depend on them are derived anew.
void TCompressor_form::Layout() {
  const int navRight = PlaceDiagramNavigator(Edit1, decrease_tek, i_compr_txt, increase_tek, 44);
  for (Edit* e : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
    PlaceLabel(LabelOf(e), 8, e->y() + 2);
  // The note has no member pointer and is found by the object name given in the constructor;
  // renaming it there alone would leave a null pointer here.
  const auto* note = findChild<Label*>(QStringLiteral("Label7a"));
  // The right edge of the left half is the largest of three: the aligned edits, the note and the
  // navigator. The scheme starts 16 to the right of it, so none of them can run under the picture.
  const int editsRight = std::max({AlignEdits({Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10}, 200),
                                   note->x() + note->width(), navRight});
  // The scheme stands beside the rows, from the first row down.
  const int schemeTop = Edit2->y();
  int width = PlacePicture(Scheme, editsRight + 16, schemeTop, kCompressorSchemeWidth, kCompressorSchemeHeight,
                           DrawCompressorScheme) +
              8;
  width = std::max(width, WidthOfButtons({btnPrinterSetup, COMP_VELT, Esc_arg}) + 40);
  width = PlaceTopBar(Button1, Label2, Save_arg, width);
  // The bottom row clears both the last edit and the scheme: with Edit10 at 330 and the scheme's
  // top at 84 this is max(370, 336) = 370.
  const int bottom = std::max(Edit10->y() + 40, schemeTop + kCompressorSchemeHeight + 12);
  SetClientSize(width, PlaceBottom(Label22, {btnPrinterSetup, COMP_VELT}, Esc_arg, bottom, width));
}

void TCompressor_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  // The request's host wins; otherwise the document's own is used, and without a document host_ is
  // null.
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  Current = 0;
  SetCompressorBindDefaults(Set);
  if (document_) COMPRToPanel();
  // Comes after COMPRToPanel because the unit names in the captions of Label5 and Label8 can
  // change the label widths.
  Layout();
}

void TCompressor_form::COMPRToPanel() {
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  // Bounds the index by the capacity and not by Set.Count, so the first diagram can be shown even
  // when the count is 0.
  Current = std::clamp(Current, 0, kChamberCapacity - 1);
  const COMPR& d = Set.Diagrams[Current];
  Edit1->SetText(IntText(Set.Count));
  i_compr_txt->SetCaption(CFormat("%4d-я диаграмма", Current + 1));
  Edit2->SetText(IntText(d.ForceNo));
  Edit3->SetText(IntText(d.CrankVector));
  Edit4->SetText(IntText(d.PistonVector));
  // The unit in the caption and the factor applied to the value below come from the same units
  // record, so the number and its unit stay in agreement.
  Label5->SetCaption(CFormat(" Диаметр  поршня, %-s", LengthUnitText(units)));
  PlaceLabel(Label5, Label5->x(), Label5->y());
  Edit5->SetText(FormatByQuantity(units, 0, d.PistonDiameter * LengthUnitFactor(units)));
  Edit6->SetText(RealText(d.CompressionRatio));
  Edit7->SetText(RealText(d.InitialPressure));
  Label8->SetCaption(CFormat(" Получаемая сила, %-s", ForceUnitText(units)));
  PlaceLabel(Label8, Label8->x(), Label8->y());
  Edit8->SetText(CompressorForceText(d, units));
  Edit9->SetText(RealText(d.CompressionPhase));
  Edit10->SetText(RealText(d.RarefactionPhase));
}

// Collects the whole panel or nothing. Every edit is read into locals first, and a text without a
// number throws before Set is touched, so a half-read diagram is never stored.
void TCompressor_form::PanelToCOMPR() {
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  const int count = ClampCount(IntOf(Edit1, state_.LangEnglish), kChamberCapacity);
  // Starts from a copy of the stored diagram so that fields without an edit on the panel keep
  // their values.
  COMPR d = Set.Diagrams[Current];
  d.ForceNo = IntOf(Edit2, state_.LangEnglish);
  d.CrankVector = IntOf(Edit3, state_.LangEnglish);
  d.PistonVector = IntOf(Edit4, state_.LangEnglish);
  // Undoes the scaling of COMPRToPanel: with a length factor of 1000, a stored 0.05 is shown as 50
  // and read back as 0.05. The force below is treated the same way.
  d.PistonDiameter = RealOf(Edit5, state_.LangEnglish) / LengthUnitFactor(units);
  d.CompressionRatio = RealOf(Edit6, state_.LangEnglish);
  d.InitialPressure = RealOf(Edit7, state_.LangEnglish);
  d.ResultForce = RealOf(Edit8, state_.LangEnglish) / ForceUnitFactor(units);
  d.CompressionPhase = RealOf(Edit9, state_.LangEnglish);
  d.RarefactionPhase = RealOf(Edit10, state_.LangEnglish);
  // The set changes only from here on, after all the conversions have succeeded.
  Set.Count = count;
  Set.Diagrams[Current] = d;
}

// The order follows the members of CompressorEdits: diameter, ratio, pressure, force, language.
// The four edits share one type, so the compiler would not notice two of them exchanged.
CompressorEdits TCompressor_form::Edits() const { return {Edit5, Edit6, Edit7, Edit8, state_.LangEnglish}; }

void TCompressor_form::Exit(void (*apply)(COMPR&, const ED_IZM&, const CompressorEdits&)) {
  if (!document_) return;
  // apply changes the stored diagram in place and rewrites the dependent edit itself, so the rest
  // of the panel needs no refresh.
  RunCommand(host_, [&] { apply(Set.Diagrams[Current], document_->Model.Units, Edits()); });
}

void TCompressor_form::Edit5Exit() { Exit(CompressorDiameterExit); }
void TCompressor_form::Edit6Exit() { Exit(CompressorRatioExit); }
void TCompressor_form::Edit7Exit() { Exit(CompressorPressureExit); }
void TCompressor_form::Edit8Exit() { Exit(CompressorForceExit); }

// As in the engine-chamber window: the count at once, the panel again when it reads.
void TCompressor_form::Edit1Exit() {
  if (!document_) return;
  ReadQuietly([this] {
    // Read ahead of the rest: if the count itself is no number, the outer lambda ends here and
    // nothing changes.
    const int typed = IntOf(Edit1, state_.LangEnglish);
    // The inner ReadQuietly keeps a bad text in another edit from stopping the count. With 3 typed
    // in Edit1 and letters in Edit6, the count is still taken while the diagram stays as stored.
    const bool read = ReadQuietly([this] { PanelToCOMPR(); });
    Set.Count = ClampCount(typed, kChamberCapacity);
    if (typed > kChamberCapacity) {
      Edit1->SetText(IntText(kChamberCapacity));
      Current = std::min(Current, kChamberCapacity - 1);
    }
    // After a failed read the panel is left alone; refilling it would wipe out the texts the user
    // has yet to correct.
    if (read) COMPRToPanel();
  });
}

void TCompressor_form::decrease_tekClick() {
  if (!document_ || Current <= 0) return;
  // The panel must be read while Current still points at the diagram it shows; after the decrement
  // the texts would land in the neighbouring diagram. A failed read keeps the user where they are.
  if (!RunCommand(host_, [this] { PanelToCOMPR(); })) return;
  --Current;
  COMPRToPanel();
}

void TCompressor_form::increase_tekClick() {
  // With a count of 3 the last index reached is 2; a count of 0 or 1 leaves no way forward from
  // the first diagram.
  if (!document_ || Current >= Set.Count - 1) return;
  if (!RunCommand(host_, [this] { PanelToCOMPR(); })) return;
  ++Current;
  COMPRToPanel();
}

void TCompressor_form::Button1Click() {
  if (!document_) return;
  if (!OpenCompressorFile(*document_, host_, Set, File, Label2)) return;
  // The panel is not read back before opening, since the file's values are to take its place. The
  // index returns to 0 and the refill replaces the old texts.
  Current = 0;
  COMPRToPanel();
}

void TCompressor_form::Save_argClick() {
  if (!document_) return;
  // The force and vector numbers and the two phases have no exit handler, so this read is what
  // brings them into the set before it is written.
  if (!RunCommand(host_, [this] { PanelToCOMPR(); })) return;
  SaveCompressorFile(*document_, host_, Set, File, Label2);
}

void TCompressor_form::btnPrinterSetupClick() {
  if (!document_) return;
  // The printout is made from the set, so the edits are collected first and a bad text cancels
  // printing.
  if (!RunCommand(host_, [this] { PanelToCOMPR(); })) return;
  PrintCompressorSet(*document_, host_, Set, File);
}

void TCompressor_form::COMP_VELTClick() {
  if (!document_) return;
  // The forces are computed from the set and not from the texts, so unread edits have to be stored
  // before the transfer.
  if (!RunCommand(host_, [this] { PanelToCOMPR(); })) return;
  TransferCompressorForces(*document_, host_, Set, Label2);
}

void TCompressor_form::Esc_argClick() {
  state_.CompressorFormOpen = 0;
  CloseSelf();
}
