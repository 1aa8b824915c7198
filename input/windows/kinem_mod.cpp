/*
 * Shows one contour of the bound model at a time in edit boxes and grids, writes what the user
 * enters back into the MODEL record and the document's vector table, and draws the plan beside
 * them. BindModel attaches the document, and handlers such as the contour buttons do nothing
 * without one. Reload carries model data to the controls and Commit carries two of the grids back,
 * so a change of contour commits, switches and then reloads. RunPanelDraw solves the position to
 * be shown and paints it, borrowing the model's plan options and giving them back. Handlers that
 * may change the model end in NoteEdits, which compares a byte copy of the entered data with the
 * previous one and reports only real differences.
 */
#include "input/windows/kinem_mod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <QMdiArea>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "input/calc/kinem_model_edit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "model/solution_as_found.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "model/user_work.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/fit_plan_view.h"
#include "plan/calc/plan_inputs.h"
#include "plan/calc/shared_plan_state.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Design sizes of the input side (pixels).
constexpr int kInputSideWidth = 500;
// The least width of the draft strip; DraftPanelWidth widens it when a caption in the current
// language needs more.
constexpr int kDraftPanelWidth = 70;

// What the user entered of the model: its record and its vector table, without what the
// program works out whenever it solves or draws (model/user_work.h), so that a look, a solve
// or a drawing of another position compares equal and only an edit differs.
std::string EnteredModel(const ModelDocument& doc) {
  // One buffer of fixed length holds the record first and the table behind it, so a single string
  // comparison covers both.
  std::string bytes(sizeof(MODEL) + kVectorTableBytes, '\0');
  // ClearWorkedOutFields writes into what it is given, so it works on a copy and the document
  // itself stays as it is. The copy is on the heap because the record may be large for the stack.
  auto model = std::make_unique<MODEL>();
  // Copying raw bytes takes the padding between fields along, so the later byte comparison does
  // not see random padding as an edit.
  std::memcpy(static_cast<void*>(model.get()), static_cast<const void*>(&doc.Model), sizeof(MODEL));
  ClearWorkedOutFields(*model);
  std::memcpy(bytes.data(), static_cast<const void*>(model.get()), sizeof(MODEL));
  std::vector<Vector> table(kVectorTableSize);
  // Relies on kVectorTableBytes being no more than the kVectorTableSize elements allocated above.
  std::memcpy(static_cast<void*>(table.data()), static_cast<const void*>(doc.VectorTable()), kVectorTableBytes);
  // The intermediate model's arguments drive the table only when the run applies them.
  ClearWorkedOutFields(table.data(), doc.Model, doc.Config.CfgUseIntermediateArgs == 1 ? &doc.Model_dop : nullptr);
  std::memcpy(bytes.data() + sizeof(MODEL), static_cast<const void*>(table.data()), kVectorTableBytes);
  return bytes;
}

}  // namespace

// The order of the calls matters: captions can be set only on controls that exist, and
// PlaceControls measures those captions to find the widths.
TKinem_Mod::TKinem_Mod(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName("TKinem_Mod");
  // Tells the rest of the program that the editor is open; the closing handlers set it back to 0.
  state_.KinemModOpen = 1;  // FormCreate
  BuildControls();
  Local_Interface_03();
  // The design size, kept within the main window's area so that nothing lies outside it.
  const QSize area = frame->Area()->viewport()->size();
  // The lower limits win over the area: an area of 800 by 500 gives a window 800 wide and 560
  // high, while one of 1600 by 900 gives 1010 by 720.
  SetBounds(0, 0, std::min(1010, std::max(area.width(), 640)), std::min(720, std::max(area.height(), 560)));
  PlaceControls();
  // Set after the first SetBounds, so that sizing the window here does not run the resize handler
  // during construction.
  OnResize = [this] { FormResize(); };
  OnWheel = [this](int delta, const MouseEvent&) { delta < 0 ? FormMouseWheelDown() : FormMouseWheelUp(); };
}

TKinem_Mod::~TKinem_Mod() = default;

// ---- the controls ---------------------------------------------------------------------

void TKinem_Mod::BuildControls() {
  // Only creates and wires the controls: most captions come from Local_Interface_03 and the places
  // from PlaceControls, so a new control usually needs an entry in all three.
  Panel1 = Named(new Panel(this), "Panel1");

  Panel6 = Named(new Panel(Panel1, true), "Panel6");
  Label1 = Named(new Label(Panel6), "Label1");
  Tip_Mod_rp = Named(new RadioGroup(Panel6), "Tip_Mod_rp");
  Tip_Mod_rp->SetHorizontal(true);
  Label13 = Named(new Label(Panel6), "Label13");
  List_contur = Named(new Edit(Panel6), "List_contur");
  Label6 = Named(new Label(Panel6), "Label6");

  GroupBox1 = Named(new GroupBox(Panel1), "GroupBox1");
  Label14 = Named(new Label(GroupBox1), "Label14");
  Label14->SetFont(false, 16, true);
  decrease_tek = Named(new PushButton(GroupBox1, "<--"), "decrease_tek");
  increase_tek = Named(new PushButton(GroupBox1, "-->"), "increase_tek");

  Panel5 = Named(new Panel(Panel1), "Panel5");
  GroupBox2 = Named(new GroupBox(Panel5), "GroupBox2");
  Label9 = Named(new Label(GroupBox2), "Label9");
  Label10 = Named(new Label(GroupBox2), "Label10");
  // Row i pairs a function's combo box with its vector edit, and the handlers below pass the same
  // i on. The third edit is Edit8, not Edit3, which belongs to the start point.
  ComboBox* combos[3];
  Edit* edits[3];
  const char* comboNames[3] = {"ComboBox1", "ComboBox2", "ComboBox3"};
  const char* editNames[3] = {"Edit1", "Edit2", "Edit8"};
  for (int i = 0; i < 3; ++i) {
    combos[i] = Named(new ComboBox(GroupBox2), comboNames[i]);
    edits[i] = Named(new Edit(GroupBox2), editNames[i]);
  }
  ComboBox1 = combos[0], ComboBox2 = combos[1], ComboBox3 = combos[2];
  Edit1 = edits[0], Edit2 = edits[1], Edit8 = edits[2];
  Label20 = Named(new Label(Panel5), "Label20");
  Label4 = Named(new Label(Panel5), "Label4");
  ComboBox4 = Named(new ComboBox(Panel5, true), "ComboBox4");
  Label5 = Named(new Label(Panel5), "Label5");
  Label7 = Named(new Label(Panel5), "Label7");
  Edit5 = Named(new Edit(Panel5), "Edit5");
  Label8 = Named(new Label(Panel5), "Label8");
  Edit7 = Named(new Edit(Panel5), "Edit7");

  Noo_par_sv = Named(new PageControl(Panel1), "Noo_par_sv");
  // The order of these calls fixes the page indexes 0 to 4. BindModel opens page 1, Noo_par_svExit
  // tests pages 1 and 2, and Local_Interface_03 sets captions by index, so a sheet added in
  // between shifts them all.
  QWidget* contourStart = Noo_par_sv->AddSheet("Noo", "");
  QWidget* sense = Noo_par_sv->AddSheet("Sense", "");
  QWidget* links = Noo_par_sv->AddSheet("Communicatoin", "");
  QWidget* local = Noo_par_sv->AddSheet("Local", "");
  QWidget* friction = Noo_par_sv->AddSheet("Friction_in_kin_pairs", "");

  RadioGroup1 = Named(new RadioGroup(contourStart), "RadioGroup1");
  Edit11 = Named(new Edit(contourStart), "Edit11");
  Label16 = Named(new Label(contourStart), "Label16");
  Label15 = Named(new Label(contourStart, "Xo="), "Label15");
  Edit3 = Named(new Edit(contourStart), "Edit3");
  Label17 = Named(new Label(contourStart, "Yo="), "Label17");
  Edit12 = Named(new Edit(contourStart), "Edit12");
  Label18 = Named(new Label(contourStart, "Zo="), "Label18");
  Edit13 = Named(new Edit(contourStart), "Edit13");

  DG_IVC = Named(new StringGrid(sense), "DG_IVC");
  DG_IVC->SetDefaultColWidth(110);
  Label11 = Named(new Label(links, "Параметр вектора = параметр вектора, тип связи, значение:   r1=r2+Δr,  где Δr=120"),
                  "Label11");
  SG_vect = Named(new StringGrid(links), "SG_vect");
  Label2 = Named(new Label(links,
                           "Смена параметров, типа связи  - путем нажатия левой кнопки мышки или  нажатием "
                           "пробела в соотвествующей ячейке"),
                 "Label2");
  Label2->SetWordWrap(true);
  Label11->SetWordWrap(true);
  Local_Grid = Named(new StringGrid(local), "Local_Grid");
  Local_Grid->SetDefaultColWidth(104);
  // No computation uses the friction entered here: the note above the grid says so.
  FrictionNote = Named(new Label(friction), "FrictionNote");
  FrictionNote->SetWordWrap(true);
  Tribolog_charn = Named(new StringGrid(friction), "Tribolog_charn");
  Tribolog_charn->SetDefaultColWidth(130);
  // A sheet may get its size only when it is first turned to, so its contents are laid out again
  // from here as well as from PlaceControls.
  Noo_par_sv->OnSheetResize = [this](QWidget* sheet) { PlaceSheet(sheet); };

  Panel4 = Named(new Panel(Panel1, true), "Panel4");
  Add_arg = Named(new SpeedButton(Panel4, "+"), "Add_arg");
  Del_arg = Named(new SpeedButton(Panel4, "−"), "Del_arg");
  SB_Up = Named(new SpeedButton(Panel4, "↑"), "SB_Up");
  SB_Down = Named(new SpeedButton(Panel4, "↓"), "SB_Down");
  Button_ReView = Named(new PushButton(Panel4), "Button_ReView");
  Save_arg = Named(new PushButton(Panel4), "Save_arg");
  Esc_arg = Named(new PushButton(Panel4), "Esc_arg");
  Label3 = Named(new Label(Panel4), "Label3");
  Edit6 = Named(new Edit(Panel4, "0"), "Edit6");
  Label22 = Named(new Label(Panel4), "Label22");
  Button1 = Named(new PushButton(Panel4), "Button1");
  Button2 = Named(new PushButton(Panel4), "Button2");
  Button3 = Named(new PushButton(Panel4), "Button3");
  Button6 = Named(new PushButton(Panel4), "Button6");
  Label19 = Named(new Label(Panel4), "Label19");
  Label21 = Named(new Label(Panel4), "Label21");
  LegendButton_ = Named(new SpeedButton(Panel4, "▤"), "LegendButton");
  PointsButton_ = Named(new SpeedButton(Panel4, "⁘"), "PointsButton");

  aDrawBox = Named(new ImageBox(this), "aDrawBox");
  PanDraw = Named(new Panel(this, true), "PanDraw");
  Label12 = Named(new Label(PanDraw), "Label12");
  Label12->SetWordWrap(true);
  BitBtn1 = Named(new WrapButton(PanDraw), "BitBtn1");
  BitBtn2 = Named(new WrapButton(PanDraw), "BitBtn2");
  // The draft strip starts hidden and disabled; PlaceControls gives it a place but takes room from
  // the picture only while DraftModeOn is set.
  PanDraw->hide();
  PanDraw->setEnabled(false);

  // Handlers. After those that may put an edit into the model the windows that draw the model
  // follow it (NoteEdits).
  auto noting = [this](auto handler) {
    // The wrapper takes whatever arguments the control's event passes and holds its own copy of
    // the handler, so it outlives this function. NoteEdits has to run after the handler, when the
    // edit is already in the model.
    return [this, handler](auto&&... args) {
      // A void result cannot be kept in a variable, so the two kinds of handler part at compile
      // time. Key handlers return a bool, which must reach the control unchanged after NoteEdits
      // has run.
      if constexpr (std::is_void_v<decltype(handler(args...))>) {
        handler(args...);
        NoteEdits();
      } else {
        const auto result = handler(args...);
        NoteEdits();
        return result;
      }
    };
  };
  decrease_tek->OnClick = noting([this] { decrease_tekClick(); });
  increase_tek->OnClick = noting([this] { increase_tekClick(); });
  List_contur->OnExit = noting([this] { List_conturExit(); });
  Tip_Mod_rp->OnClick = noting([this] { Tip_Mod_rpClick(); });
  Noo_par_sv->OnExit = noting([this] { Noo_par_svExit(); });
  for (int i = 0; i < 3; ++i) {
    combos[i]->OnChange = noting([this, i] { FunctionChange(i); });
    // The first two function boxes are also read when focus leaves them, the third only when its
    // choice changes.
    if (i < 2) combos[i]->OnExit = noting([this, i] { FunctionChange(i); });
    edits[i]->OnExit = noting([this, i] { FunctionVectorExit(i); });
  }
  // The variant is taken both when the list closes and when focus leaves, so a choice made from
  // the keyboard without opening the list is read too.
  ComboBox4->OnCloseUp = noting([this] { ComboBox4CloseUp(); });
  ComboBox4->OnExit = noting([this] { ComboBox4CloseUp(); });
  Edit5->OnExit = noting([this] { Edit5Exit(); });
  Edit7->OnExit = noting([this] { Edit7Exit(); });
  RadioGroup1->OnClick = noting([this] { RadioGroup1Exit(); });
  RadioGroup1->OnExit = noting([this] { RadioGroup1Exit(); });
  Edit11->OnExit = noting([this] { Edit11Exit(); });
  Edit3->OnExit = noting([this] { StartPointExit(0); });
  Edit12->OnExit = noting([this] { StartPointExit(1); });
  Edit13->OnExit = noting([this] { StartPointExit(2); });
  DG_IVC->OnKeyDown = noting([this](const KeyEvent& k) { return DG_IVCKeyDown(k); });
  DG_IVC->OnExit = noting([this] { DG_IVCExit(); });
  SG_vect->OnMouseDown = noting([this](int, int, const MouseEvent&) { SG_vectMouseDown(); });
  SG_vect->OnKeyPress = noting([this](const KeyEvent& k) { return SG_vectKeyPress(k); });
  // Only the space bar reaches the handler; for other keys the expression is false at once and the
  // grid treats them as usual.
  SG_vect->OnKeyDown = noting([this](const KeyEvent& k) { return k.key == kKeySpace && SG_vectKeyPress(k); });
  // Typing is allowed in columns 4 and 6 only; the other cells change by a click or the space bar,
  // as the help line under the grid tells the user.
  SG_vect->CanEdit = [](int col, int) { return col == 4 || col == 6; };
  SG_vect->OnExit = noting([this] { SG_vectExit(); });
  Local_Grid->OnExit = noting([this] { Local_GridExit(); });
  Local_Grid->OnKeyDown = noting([this](const KeyEvent& k) { return k.key == kKeySpace && Local_GridKeyPress(k); });
  Tribolog_charn->OnExit = noting([this] { Tribolog_charnExit(); });
  Tribolog_charn->OnKeyDown =
      noting([this](const KeyEvent& k) { return k.key == kKeySpace && Tribolog_charnKeyPress(k); });
  Add_arg->OnClick = noting([this] { Add_argClick(); });
  Del_arg->OnClick = noting([this] { Del_argClick(); });
  SB_Up->OnClick = noting([this] { SB_UpClick(); });
  SB_Down->OnClick = noting([this] { SB_DownClick(); });
  Button_ReView->OnClick = noting([this] { Button_ReViewClick(); });
  // The drawing-symbols and point display dialogs, bound with the editor's caller code.
  LegendButton_->OnClick = [this] {
    ::LegendButtonClick(LegendButton_, {kCallerModelEditor, doc_, program_, this, &state_});
  };
  PointsButton_->OnClick = [this] {
    ::PointsButtonClick(PointsButton_, {kCallerModelEditor, doc_, program_, this, &state_});
  };
  // These two are not wrapped in noting: they clear the open flag and close the window without
  // touching the model's data.
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Edit6->OnKeyDown = [this](const KeyEvent& k) { return Edit6KeyDown(k); };
  Button1->OnClick = noting([this] { Button1Click(); });
  Button2->OnClick = noting([this] { Button2Click(); });
  Button3->OnClick = noting([this] { Button3Click(); });
  Button6->OnClick = [this] { Button6Click(); };
  BitBtn1->OnClick = noting([this] { BitBtn1Click(); });
  BitBtn2->OnClick = noting([this] { BitBtn2Click(); });
  aDrawBox->OnMouseMove = [this](const MouseEvent& m) { aDrawBoxMouseMove(m.x, m.y); };
  aDrawBox->OnMouseDown =
      noting([this](const MouseEvent& m) { aDrawBoxMouseDown(m.button == MouseButton::Left, m.x, m.y); });
  aDrawBox->OnWheel = [this](int delta, const MouseEvent&) { delta < 0 ? FormMouseWheelDown() : FormMouseWheelUp(); };

  // Tab goes through the inputs in the order they are filled in: the contour list, the
  // contour panel, the sheet shown, the bottom panel. Tab leaves a grid rather than walking
  // its cells.
  QWidget* chain[] = {List_contur, ComboBox1, Edit1,      ComboBox2,      Edit2,         ComboBox3, Edit8,
                      ComboBox4,   Edit5,     Edit7,      Edit11,         Edit3,         Edit12,    Edit13,
                      DG_IVC,      SG_vect,   Local_Grid, Tribolog_charn, Button_ReView, Save_arg,  Esc_arg,
                      Edit6,       Button1,   Button2,    Button3,        Button6};
  // Qt links the order pair by pair, each call putting the second widget after the first, so the
  // pairs have to run from the front of the chain to its end.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
  for (StringGrid* g : {DG_IVC, SG_vect, Local_Grid, Tribolog_charn}) g->setTabKeyNavigation(false);
}

// Works in two passes: the first measures every row to find one common panel width, the second
// places the rows from top to bottom with a running y. It reads the captions as they stand, so it
// has to run again after they change.
void TKinem_Mod::PlaceControls() {
  // The design's places, widened and heightened where the platform's font needs more room
  // than the design's: every caption shows whole in both languages.
  const int w = width(), h = height();
  const int line = std::max(20, fontMetrics().height() + 4);  // a label
  const int box = line + 4;                                   // an edit, a combo box, a button
  auto textWidth = [](const QWidget* c, const std::string& text) {
    return WidthForText(c, QString::fromStdString(text));
  };
  // Measures a control by its own caption; anything that is neither a label nor a button counts as
  // 0 wide.
  auto own = [](const QWidget* c) {
    if (auto* l = qobject_cast<const QLabel*>(c)) return WidthForText(c, l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return WidthForText(c, b->text());
    return 0;
  };
  const int l = Language();

  // The width of the input side: the widest row it holds.
  int panelWidth = kInputSideWidth;
  int radioItem = 0;
  for (int i = 0; i < 2; ++i) radioItem = std::max(radioItem, own(Tip_Mod_rp->Item(i)));
  const int captionColumn = std::max(own(Label1), own(Label13)) + 8;
  // With a caption column of 120 and radio items of 150 this row needs 8 + 120 + 300 + 24 = 452,
  // so the design width of 500 stands; items of 180 would need 512 and widen the whole side.
  panelWidth = std::max(panelWidth, 8 + captionColumn + 2 * radioItem + 24);
  std::string widest7, widest8;
  // The texts for Label7 and Label8 are made here from sample arguments, and the column is sized
  // to them rather than to whatever the two labels show at the moment.
  VariantRowLabels(2, 9999, l, widest7, widest8);
  const int variantWidth = std::max({own(Label4), own(Label5), textWidth(Label7, widest7), textWidth(Label8, widest8)});
  const int kindColumn = std::max(136, own(Label9));
  const int vectorColumn = std::max(94, own(Label10));
  const int functionsWidth = std::max(252, 8 + kindColumn + 6 + vectorColumn + 8);
  panelWidth = std::max(panelWidth, functionsWidth + 10 + variantWidth + 6);
  const int radio1 = std::max(own(RadioGroup1->Item(0)), own(RadioGroup1->Item(1))) + 16;
  panelWidth = std::max(panelWidth, 6 + radio1 + 8 + 80 + 14);
  // Both texts are measured so that Button3 has room for either one without a new layout.
  const int button3 = std::max(textWidth(Button3, LangText(l, 2321)), textWidth(Button3, LangText(l, 23211)));
  // A sample with four digits and a minus sign stands for the coordinates shown here, so the two
  // labels keep their width as the mouse moves.
  const int mouseLabel = textWidth(Label19, "X=9999_Xo=-9999");
  panelWidth = std::max(panelWidth, 4 + own(Button1) + 4 + own(Button2) + 4 + button3 + 8 + 2 * mouseLabel + 8);
  panelWidth = std::max(panelWidth, 4 + own(Label3) + 4 + 70 + 8 + textWidth(Label22, "1:99999.999"));
  // Measured with a two-digit contour number, because SetButton6Caption puts the current number
  // into the caption after the layout is done.
  const int button6 = textWidth(Button6, LangText(l, 2115) + " Contur_49.bmp");
  panelWidth = std::max(panelWidth, 4 + button6 + 8 + 2 * 30 + 8);
  const int pw = panelWidth;

  // The top panel: the model type and the contour list.
  Label1->SetBounds(8, 8, captionColumn - 4, line);
  Tip_Mod_rp->SetBounds(8 + captionColumn, 2, pw - 12 - captionColumn, box + 6);
  int y = box + 12;
  Label13->SetBounds(8, y + 2, captionColumn - 4, line);
  List_contur->SetBounds(8 + captionColumn, y, pw - 12 - captionColumn, box);
  y += box + 2;
  Label6->SetBounds(8, y, pw - 16, line);
  Panel6->SetBounds(0, 0, pw, y + line + 4);
  y = Panel6->height() + 2;

  // The contour frame.
  const int title = std::max(28, Label14->fontMetrics().height() + 6);
  GroupBox1->SetBounds(0, y, pw, title + 16);
  Label14->SetBounds(10, 10, pw - 150, title);
  decrease_tek->SetBounds(pw - 138, 10, 62, title);
  increase_tek->SetBounds(pw - 72, 10, 62, title);
  y += GroupBox1->height() + 2;

  // The contour panel: the functions on the left, the variant on the right.
  const int frameTop = GroupBox2->fontMetrics().height() + 4;
  Label9->SetBounds(8, frameTop, kindColumn, line);
  Label10->SetBounds(14 + kindColumn, frameTop, vectorColumn, line);
  ComboBox* combos[3] = {ComboBox1, ComboBox2, ComboBox3};
  Edit* edits[3] = {Edit1, Edit2, Edit8};
  for (int i = 0; i < 3; ++i) {
    combos[i]->SetBounds(8, frameTop + line + (box + 3) * i, kindColumn, box);
    edits[i]->SetBounds(14 + kindColumn, frameTop + line + (box + 3) * i, vectorColumn, box);
  }
  GroupBox2->SetBounds(4, 0, functionsWidth, frameTop + line + 3 * (box + 3) + 6);
  Label20->SetBounds(8, GroupBox2->height() + 2, functionsWidth - 4, line);
  // The panel width was made at least functionsWidth + 10 + variantWidth + 6, so vw is never less
  // than the widest variant caption. At the design widths of 500 and 252, vx is 262 and vw is 232.
  const int vx = functionsWidth + 10, vw = pw - vx - 6;
  int vy = 2;
  Label4->SetBounds(vx, vy, vw, line);
  vy += line;
  ComboBox4->SetBounds(vx, vy, std::min(vw, 232), box);
  vy += box + 4;
  Label5->SetBounds(vx, vy, vw, line);
  vy += line;
  Label7->SetBounds(vx, vy, vw, line);
  vy += line;
  Edit5->SetBounds(vx, vy, 80, box);
  vy += box + 2;
  Label8->SetBounds(vx, vy, vw, line);
  vy += line;
  Edit7->SetBounds(vx, vy, 80, box);
  vy += box + 2;
  // The two columns grow separately with the font, so the panel takes the height of the lower end
  // of the two.
  Panel5->SetBounds(0, y, pw, std::max(vy, Label20->y() + line + 2));
  y += Panel5->height() + 2;

  // The bottom panel.
  int by = 4;
  int bx = 4;
  for (SpeedButton* b : {Add_arg, Del_arg, SB_Up, SB_Down}) {
    b->setGeometry(bx, by, 28, box);
    bx += 30;
  }
  bx += 10;
  // The three buttons share what the four small ones leave, unless a caption needs more. With pw =
  // 500, bx is 134 here, so each gets (500 - 134 - 12) / 3 = 118 and the last one ends at 496.
  const int closing = std::max({own(Button_ReView), own(Save_arg), own(Esc_arg), (pw - bx - 12) / 3});
  for (PushButton* b : {Button_ReView, Save_arg, Esc_arg}) {
    b->SetBounds(bx, by, closing, box);
    bx += closing + 4;
  }
  by += box + 6;
  Label3->SetBounds(4, by + 2, own(Label3), line);
  Edit6->SetBounds(Label3->x() + Label3->width() + 4, by, 70, box);
  Label22->SetBounds(Edit6->x() + 78, by + 2, pw - Edit6->x() - 82, line);
  by += box + 6;
  Button1->SetBounds(4, by, own(Button1), box);
  Button2->SetBounds(Button1->x() + Button1->width() + 4, by, own(Button2), box);
  Button3->SetBounds(Button2->x() + Button2->width() + 4, by, button3, box);
  Label19->SetBounds(Button3->x() + button3 + 8, by + 2, mouseLabel, line);
  Label21->SetBounds(Label19->x() + mouseLabel + 4, by + 2, mouseLabel, line);
  by += box + 4;
  Button6->SetBounds(4, by, button6, box);
  // Placed from the right edge; the 2 * 30 in the width of this row above keeps Button6 from
  // running under these two.
  LegendButton_->setGeometry(pw - 66, by, 28, box);
  PointsButton_->setGeometry(pw - 36, by, 28, box);
  by += box + 6;
  const int bottomHeight = by;

  // The sheets take what is left.
  const int panelHeight = std::max(h, y + 160 + bottomHeight);
  Panel1->SetBounds(0, 0, pw, panelHeight);
  Noo_par_sv->SetBounds(0, y, pw, panelHeight - y - bottomHeight);
  Panel4->SetBounds(0, panelHeight - bottomHeight, pw, bottomHeight);
  // Each sheet is laid out when it gets its size (PlaceSheet); the start-point sheet's
  // controls depend on no size.
  const int groupTop = RadioGroup1->fontMetrics().height() + 4;
  RadioGroup1->SetBounds(6, 4, radio1, groupTop + 2 * (line + 2) + 8);
  Edit11->SetBounds(6 + radio1 + 8, RadioGroup1->y() + RadioGroup1->height() - box - 6, 80, box);
  int ny = RadioGroup1->y() + RadioGroup1->height() + 6;
  Label16->SetBounds(8, ny, std::max(own(Label16), pw - 24), line);
  ny += line + 4;
  int nx = 8;
  const std::pair<Label*, Edit*> coordinates[3] = {{Label15, Edit3}, {Label17, Edit12}, {Label18, Edit13}};
  for (const auto& [label, edit] : coordinates) {
    label->SetBounds(nx, ny + 2, own(label), line);
    edit->SetBounds(nx + own(label) + 2, ny, 100, box);
    nx += own(label) + 2 + 100 + 10;
  }
  // Starts at 1 because the start-point sheet, page 0, was laid out just above.
  for (int i = 1; i < Noo_par_sv->count(); ++i) PlaceSheet(Noo_par_sv->widget(i));

  // The draft panel: as wide as its design or as its longest word, its buttons as high as
  // their longest caption wrapped into their width.
  const int draftWidth = DraftPanelWidth();
  const int inner = draftWidth - 4;
  // Gives the height of the tallest of several captions once wrapped into the button's width, so a
  // button that switches between two captions need not change its size.
  auto wrapped = [this, inner](std::initializer_list<int> ids) {
    int high = 0;
    for (int id : ids)
      high = std::max(high, fontMetrics()
                                .boundingRect(QRect(0, 0, inner - 6, 1000), Qt::TextWordWrap | Qt::AlignCenter,
                                              QString::fromStdString(LangText(Language(), id)))
                                .height());
    return high + 10;
  };
  Label12->SetBounds(2, 4, inner, Label12->heightForWidth(inner));
  BitBtn1->SetBounds(2, Label12->y() + Label12->height() + 6, inner, wrapped({2323, 23231}));
  BitBtn2->SetBounds(2, BitBtn1->y() + BitBtn1->height() + 6, inner, wrapped({2324, 23241}));
  // Only draft mode takes the strip's width from the picture; otherwise the strip lies hidden over
  // the picture's right edge.
  const int draft = DraftModeOn ? draftWidth : 0;
  PanDraw->SetBounds(w - draftWidth, 0, draftWidth, h);
  // The width is kept at 1 or more, since a wide input side in a narrow window could make the
  // difference zero or negative and leave no picture to draw on.
  aDrawBox->setGeometry(pw + 4, 0, std::max(1, w - pw - 4 - draft), h);
}

// The grids and help lines of a sheet fill the sheet as it is: the page control gives a
// sheet its size when it lays out its tabs and when the sheet is turned to.
void TKinem_Mod::PlaceSheet(QWidget* sheet) {
  // A sheet is recognised as the parent of the grid it holds, so the page's index does not matter
  // here. The start-point sheet matches none of the tests and is left alone.
  const int sw = sheet->width(), sh = sheet->height();
  if (sheet == DG_IVC->parentWidget()) DG_IVC->setGeometry(2, 2, sw - 4, sh - 4);
  if (sheet == SG_vect->parentWidget()) {
    Label11->SetBounds(4, 2, sw - 8, Label11->heightForWidth(sw - 8));
    // The help lines wrap, so their height depends on the sheet's width; it is found first and the
    // grid gets the rest.
    const int help = Label2->heightForWidth(sw - 8);
    Label2->SetBounds(4, sh - help - 2, sw - 8, help);
    const int linksTop = Label11->y() + Label11->height() + 2;
    // On a sheet too low for both help lines the grid shrinks to height 0 instead of getting a
    // negative one.
    SG_vect->setGeometry(2, linksTop, sw - 4, std::max(0, sh - linksTop - help - 6));
  }
  if (sheet == Local_Grid->parentWidget()) Local_Grid->setGeometry(2, 2, sw - 4, sh - 4);
  if (sheet == Tribolog_charn->parentWidget()) {
    FrictionNote->SetBounds(4, 2, sw - 8, FrictionNote->heightForWidth(sw - 8));
    const int gridTop = FrictionNote->y() + FrictionNote->height() + 2;
    Tribolog_charn->setGeometry(2, gridTop, sw - 4, std::max(0, sh - gridTop - 2));
  }
}

// Text wraps between words but not inside them, so the longest word sets the least width. Both
// captions of each button are measured, and the added 4 matches the margin PlaceControls takes off
// for the inner width.
int TKinem_Mod::DraftPanelWidth() const {
  const int l = Language();
  int width = kDraftPanelWidth;
  width = std::max(width, WidestWord(Label12->font(), QString::fromStdString(LangText(l, 2322))) + 4 + 2);
  for (int id : {2323, 23231, 2324, 23241}) width = std::max(width, BitBtn1->WidthForCaption(LangText(l, id)) + 4);
  return width;
}

// Sets every caption for the current language. The widths follow from these texts, so
// PlaceControls has to run after it.
void TKinem_Mod::Local_Interface_03() {
  const int l = Language();
  auto T = [l](int id) { return LangText(l, id); };
  SetCaption(T(23));
  Label1->SetCaption(T(2301));
  Tip_Mod_rp->SetItems({T(2302), T(2303)});
  Label13->SetCaption(T(2304));
  Label6->SetCaption(T(2305));
  Label14->SetCaption(T(2306));
  decrease_tek->setToolTip(QString::fromStdString(T(230601)));
  increase_tek->setToolTip(QString::fromStdString(T(230602)));
  Label9->SetCaption(T(2104));
  Label10->SetCaption(T(2105));
  for (ComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) c->SetItems({T(210400), T(210401), T(210402), "------------"});
  ComboBox4->SetItems({"1", "2", "3  (1 - 2)", "4  (2 - 1)", "5  (1 - 2) цикл N/2", "6  (2 - 1) цикл N/2", ""});
  GroupBox2->SetCaption(T(2307));
  Noo_par_sv->SetSheetCaption(0, T(2311));
  RadioGroup1->SetCaption(T(231100));
  RadioGroup1->SetItems({T(231101), T(231102)});
  Label16->SetCaption(T(231103));
  // Pages 1 to 4 take the texts 2312 to 2315, one after another; page 0 got its own above.
  for (int i = 0; i < 4; ++i) Noo_par_sv->SetSheetCaption(i + 1, T(2312 + i));
  FrictionNote->SetCaption(T(3808));
  Tribolog_charn->setToolTip(QString::fromStdString(T(3808)));
  Button6->SetCaption(T(2115));
  Label4->SetCaption(T(2316));
  Label5->SetCaption(T(2317));
  Label3->SetCaption(T(2318));
  Button1->SetCaption(T(2319));
  Button2->SetCaption(T(2320));
  Button3->SetCaption(T(2321));
  Label12->SetCaption(T(2322));
  BitBtn1->SetCaption(T(2323));
  BitBtn2->SetCaption(T(2324));
  Button_ReView->SetCaption(T(990));
  Save_arg->SetCaption(T(991));
  Esc_arg->SetCaption(T(992));
  Add_arg->SetHint(T(231108));
  Del_arg->SetHint(T(231109));
  SB_Up->SetHint(T(231110));
  SB_Down->SetHint(T(231111));
  LegendButton_->SetHint(T(631010));
  PointsButton_->SetHint(T(631009));
}

// ---- binding, refresh, closing ---------------------------------------------------------

MODEL& TKinem_Mod::Model() const { return doc_->Model; }
CONTUR& TKinem_Mod::Contour() const {
  // The contour number comes from the model's list and is clamped to the array, so a number
  // outside it gives the nearest record instead of reading past the end.
  return doc_->Model.Contours[std::clamp(CurrentContour, 0, kModelContourCount - 1)];
}
Vector* TKinem_Mod::Table() const { return doc_->VectorTable(); }
int TKinem_Mod::Language() const { return state_.LangEnglish; }
// False also when no document is bound, so it can be asked at any time.
bool TKinem_Mod::Spatial() const { return doc_ && doc_->Model.Tip_Mod != 0; }

// The host of the open request is preferred and the document's own is the fallback; with neither,
// the message is dropped.
void TKinem_Mod::Refuse(const std::string& text) {
  if (host_)
    host_->Message(text);
  else if (doc_)
    doc_->Host().Message(text);
}

// Attaches the document and brings the whole window to its state. A request without a host uses
// the document's host, and one without a document clears doc_ and stops before anything reads the
// model.
void TKinem_Mod::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host ? request.host : (doc_ ? &doc_->Host() : nullptr);
  program_ = request.program;
  if (!doc_) return;
  MODEL& m = Model();
  const int count = ClampCount(m.ContourCount, kModelContourCount);
  List_contur->SetText(FormatIntList(std::span<const int32_t>(m.ContourOrder), 0, count));
  // CurrentContourIndex is a place in ContourOrder, CurrentContour the number found there, which
  // indexes Contours. With the order 3, 7, 9, index 1 means contour 7.
  CurrentContourIndex = 0;
  CurrentContour = m.ContourOrder[0];
  LengthFactor = LengthUnitFactor(m.Units);
  AngleFactor = AngleUnitFactor(m.Units);
  // The sheet of the vector parameters is the one a new editor shows.
  Noo_par_sv->SetActivePageIndex(1);
  Reload();
  DraftModeOn = 0;
  PanDraw->setEnabled(false);
  PanDraw->hide();
  // Laid out again after draft mode is switched off, so that the picture gets back the width a
  // draft strip may have held.
  PlaceControls();
  m.PlanOptions.MouseMode = 0;
  // At -1 the next RunPanelDraw(0) computes the tracks over the whole cycle and fits the view to
  // the model just bound.
  TrackRecomputeMarker = -1;
  // The editor opens on the position the model stands at (the one the run window shows).
  Edit6->SetText(std::to_string(m.CurrentPosition));
  RunPanelDraw(0);
  SetButton6Caption();
  // Each button is alone in its group and may be released, so the two go down and up independently
  // of each other.
  LegendButton_->SetGroupIndex(1);
  LegendButton_->SetAllowAllUp(true);
  PointsButton_->SetGroupIndex(2);
  PointsButton_->SetAllowAllUp(true);
  DG_IVC->SetCurrentCell(1, 1);
  List_contur->setFocus();
  // Taken last, after the writes made while binding, so that opening the editor does not itself
  // count as an edit.
  entered_ = EnteredModel(*doc_);
}

void TKinem_Mod::NoteEdits() {
  // notingEdits_ stops a second entry while NoteEdited is still at work, should the document's
  // notice lead back into this window.
  if (!doc_ || notingEdits_) return;
  std::string entered = EnteredModel(*doc_);
  if (entered == entered_) return;
  // The new snapshot is kept before anyone is told, so a later call with the same data finds
  // nothing to report.
  entered_ = std::move(entered);
  notingEdits_ = true;
  doc_->NoteEdited();
  // The editor's own picture is drawn by its handlers (a draft keeps its view and scale while
  // the user draws): the other windows follow the edit.
  NoteDrawn();
  notingEdits_ = false;
}

void TKinem_Mod::SetButton6Caption() {
  Button6->SetCaption(LangText(Language(), 2115) + " Contur_" + std::to_string(CurrentContour) + ".bmp");
}

// Takes in the two grids of pages 1 and 2. The edit boxes are not read here: their own exit
// handlers do that.
void TKinem_Mod::Commit() {
  GridToIvc();
  GridToIvSv();
}

// Refills the controls from the model and so overwrites grid text not yet taken in; callers that
// need that text call Commit first.
void TKinem_Mod::Reload() {
  ModToPanel();
  IvcToGridT();
  IvSvToGridT();
  IvLocalToGridT();
  IvTribologToGrid();
}

void TKinem_Mod::Button_ReViewClick() {
  if (!doc_) return;
  Commit();
  // Reading back right after the commit shows the values as the model now holds them.
  Reload();
  // Entered data may have changed the motion, so the tracks are computed anew and the view fitted
  // again.
  TrackRecomputeMarker = -1;
  RunPanelDraw(0);
}

void TKinem_Mod::Save_argClick() {
  state_.KinemModOpen = 0;
  Close();
}

void TKinem_Mod::Esc_argClick() {
  state_.KinemModOpen = 0;
  Close();
}

// Clears the open flag here too, so that closing by other ways than the two buttons also resets
// it, and ends any draft before the base class closes the window.
void TKinem_Mod::FormClose() {
  state_.KinemModOpen = 0;
  DraftAction = 0;
  DraftModeOn = 0;
  MdiChildForm::FormClose();
}

void TKinem_Mod::FormResize() {
  PlaceControls();
  if (!doc_) return;
  // The picture has a new size, and only a drawing with the marker at -1 fits the plan to it.
  TrackRecomputeMarker = -1;
  RunPanelDraw(0);
}

// ---- the contour list ------------------------------------------------------------------

void TKinem_Mod::decrease_tekClick() {
  if (!doc_ || CurrentContourIndex <= 0) return;
  // The grids still hold the contour being left, so they are taken in before the index moves on.
  Commit();
  const MODEL& m = Model();
  // The upper limit guards against a list that has become shorter: from index 3 with five contours
  // the result is 2, but with one contour left it is min(2, 0) = 0.
  CurrentContourIndex = std::min(CurrentContourIndex - 1, std::max(0, static_cast<int>(m.ContourCount) - 1));
  CurrentContour = m.ContourOrder[CurrentContourIndex];
  Reload();
  RunPanelDraw(0);
  SetButton6Caption();
}

void TKinem_Mod::increase_tekClick() {
  // Stops at the last listed contour: with three contours, index 2 is not less than 3 - 1 and
  // nothing happens.
  if (!doc_ || CurrentContourIndex >= Model().ContourCount - 1) return;
  Commit();
  const MODEL& m = Model();
  CurrentContourIndex = std::clamp(CurrentContourIndex + 1, 0, kModelContourCount - 1);
  CurrentContour = m.ContourOrder[CurrentContourIndex];
  Reload();
  RunPanelDraw(0);
  SetButton6Caption();
}

void TKinem_Mod::List_conturExit() {
  if (!doc_) return;
  MODEL& m = Model();
  const int oldCount = ClampCount(m.ContourCount, kModelContourCount);
  int32_t oldOrder[kModelContourCount];
  // The parser writes straight into the model, so the old order is copied first; the loop below
  // needs it to tell which contours are new.
  std::copy(std::begin(m.ContourOrder), std::end(m.ContourOrder), oldOrder);
  try {
    ParseIntList(List_contur->Text(), std::span<int32_t>(m.ContourOrder), m.ContourCount, kModelContourCount, 1,
                 kMaxContourNumber, state_.LangEnglish);
  } catch (const ConversionError& e) {
    // A list that cannot be read is reported to the user, and the contour shown stays the same.
    Refuse(e.what());
    return;
  }
  const int count = ClampCount(m.ContourCount, kModelContourCount);
  // A contour newly listed without vectors gets its first vector (the lowest one no listed
  // contour uses) and starts on the first assembly variant.
  if (count > oldCount) {
    for (int i = 0; i < count; ++i) {
      const int c = m.ContourOrder[i];
      if (std::find(oldOrder, oldOrder + oldCount, c) != oldOrder + oldCount) continue;
      CONTUR& rec = m.Contours[c];
      // Only a contour with no vectors is filled, so one that was taken off the list and is now
      // listed again keeps its vectors.
      if (rec.VectorCount < 2 && rec.Vectors[0] == 0) {
        rec.VectorCount = 1;
        // Assigned inside the loop, so each search sees the vectors given just before. If the
        // listed contours use vectors 1 to 4 and two contours are added, the first gets 5 and the
        // second 6.
        rec.Vectors[0] = FindUnusedVector(m);
        rec.VariantCode = 1;
      }
    }
  }
  for (int i = 0; i < count; ++i)
    if (m.ContourOrder[i] == CurrentContour) return;
  // The contour on display is no longer listed, so the editor goes to the first one that is.
  CurrentContourIndex = 0;
  CurrentContour = m.ContourOrder[0];
  Reload();
  RunPanelDraw(0);
}

void TKinem_Mod::Tip_Mod_rpClick() {
  if (!doc_) return;
  // Anything but the second item, including no choice at all, gives type 0.
  Model().Tip_Mod = Tip_Mod_rp->ItemIndex() == 1 ? 1 : 0;
  Reload();
  RunPanelDraw(0);
}

void TKinem_Mod::Noo_par_svExit() {
  if (!doc_) return;
  // Only the sheet on display can hold text just typed, so only its grid is written back; then all
  // the grids are refilled to show what the model holds.
  if (Noo_par_sv->ActivePageIndex() == 1) GridToIvc();
  if (Noo_par_sv->ActivePageIndex() == 2) GridToIvSv();
  IvcToGridT();
  IvSvToGridT();
  IvLocalToGridT();
  IvTribologToGrid();
}

// ---- the drawing ------------------------------------------------------------------------

int TKinem_Mod::ShownPosition() {
  // Turns the text of the position box into a valid position; text that is not a number counts as
  // 0. The box is rewritten only when it was empty or the limits changed the number, so ordinary
  // typing is not disturbed.
  int typed = 0;
  if (!ReadTypedInteger(Edit6->Text(), typed, state_.LangEnglish, nullptr)) typed = 0;
  const int position = ClampPosition(typed, Model().PositionCount);
  if (position != typed || Edit6->Text().empty()) Edit6->SetText(std::to_string(position));
  return position;
}

// Draws the plan of the current contour. Mode 0 shows the position typed in Edit6; mode 1 shows
// the model's own position and writes it into Edit6 afterwards.
void TKinem_Mod::RunPanelDraw(int mode) {
  if (!doc_) return;
  MODEL& m = Model();
  PLAN_POL& plan = m.PlanOptions;
  const PlanSettings settings = PlanSettingsFrom(doc_->Config, state_.LangEnglish);

  aDrawBox->ClearPicture();
  ImageCanvas& canvas = aDrawBox->Picture();
  const int w = canvas.Width(), h = canvas.Height();
  canvas.SetPenColor(settings.BackgroundColor);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetPenWidth(1);
  // The order is left, right, top, bottom with a margin of 15: a picture 600 by 500 gives 15, 585,
  // 15, 485.
  plan.DrawRect[0] = 15;
  plan.DrawRect[1] = w - 15;
  plan.DrawRect[2] = 15;
  plan.DrawRect[3] = h - 15;
  canvas.Clear(kColorWhite);
  canvas.Rectangle(0, 0, w, h);

  // The position shown is solved for the picture. Unless it is the model's own position (the
  // position keys moved the model there, or the model was edited there), the solution the
  // model holds is given back afterwards.
  const int shown = mode == 0 ? ShownPosition() : m.CurrentPosition;
  std::optional<SolutionAsFound> found;
  // Has to come before the next line overwrites CurrentPosition, otherwise the restored state
  // would carry the shown position instead of the model's.
  if (mode == 1 || shown != m.CurrentPosition) found.emplace(*doc_);
  m.CurrentPosition = shown;
  // PlanOptions belongs to the model, so the five options this picture sets for itself are kept
  // here and restored before the function ends.
  const int saved[5] = {plan.PositionsMode, plan.OverlayMode, plan.NumberVectors, plan.ColourByPosition,
                        plan.ScaleMode};
  plan.PositionsMode = 0;
  plan.OverlayMode = 1;
  plan.NumberVectors = 1;
  plan.ScaleMode = 0;
  plan.ColourByPosition = DraftAction == 0 ? 1 : 2;

  SolveContext ctx(*doc_);
  // Going over the whole cycle is the costly part, so it is done only on request. Edit6KeyDown
  // sets the marker to 0, and stepping through positions then keeps the tracks and the view as
  // they are.
  if (mode == 0 && TrackRecomputeMarker == -1) {
    (void)ComputeTracks(*doc_, ctx, 1);
    FitPlanView(plan, m.Tip_Mod);
  }
  // A pass over the cycle (the tracks just computed, a report's) leaves the intermediate model
  // one past its last step, where no series has a record: the position shown is solved at its
  // last step, the one such a pass ends the position on, and the model stays there.
  MODEL& steps = doc_->Model_dop;
  // For example, with 12 steps a leftover position of 12 becomes 11, and so does a negative one.
  const int stepCount = ClampCount(steps.PositionCount, kMaxIntermediatePositionCount);
  if (ctx.Settings.UseIntermediateArgs == 1 && stepCount > 0 &&
      (steps.CurrentPosition < 0 || steps.CurrentPosition >= stepCount))
    steps.CurrentPosition = stepCount - 1;
  (void)SolvePosition(ctx, m, Table());
  PlanSources sources = PlanSourcesFrom(*doc_);
  // The selections of vectors and points live in the program's state and not in the document. Each
  // count is limited to its array's length, so a count that is too large cannot lead the drawing
  // past the end.
  if (program_) {
    sources.trackVectors = program_->TrackVectorList.data();
    sources.trackVectorCount =
        std::min(program_->TrackVectorCount, static_cast<int32_t>(program_->TrackVectorList.size()));
    sources.pointSelection = program_->PointSelection.data();
    sources.pointSelectionCount =
        std::min(program_->PointSelectionCount, static_cast<int32_t>(program_->PointSelection.size()));
  }
  DrawPlanIfSelected(m, {kPlanKinematic, CurrentContour, 2}, canvas, canvas, settings, sources, SharedPlanState(*doc_));
  // Contours that do not close are marked on the plan, and those not computed for their start
  // named by it; a run that could not read or write its series says so in the status bar.
  bool filesFailed = false;
  for (const RunProblem& p : ctx.Problems.Items())
    filesFailed = filesFailed || p.kind == ProblemKind::SeriesNotRead || p.kind == ProblemKind::SeriesNotWritten;
  if (filesFailed && host_) host_->Status(0, ctx.Problems.Summary(Language()));

  if (mode == 1) Edit6->SetText(std::to_string(m.CurrentPosition));
  // Read after the drawing, so the caption gives the scale the plan was drawn at.
  Label22->SetCaption("1:" + ScaleText(plan.Scale));
  plan.PositionsMode = saved[0];
  plan.OverlayMode = saved[1];
  plan.NumberVectors = saved[2];
  plan.ColourByPosition = saved[3];
  plan.ScaleMode = saved[4];
  // Comes after the position box and the scale caption, which are filled from the solution just
  // drawn.
  if (found) found->PutBack(*doc_);
  aDrawBox->Repaint();
  // Records the state this picture was made from, which StateNow supplies, so that a later change
  // can be told from what is already shown.
  NoteDrawn();
}

// The picture counts as out of date when the document's generation or its number of positions
// changes; without a document the state is empty.
DrawnFrom TKinem_Mod::StateNow() const {
  if (!doc_) return {};
  return {doc_->Generation(), doc_->Model.PositionCount};
}

// Either difference means a full redraw, so the two states are not looked at.
void TKinem_Mod::DrawWhatDiffers(const DrawnFrom&, const DrawnFrom&) { RunPanelDraw(0); }

// Returns true for the keys it handles, so that the box does not act on them too; digits and other
// keys return false and are typed as usual.
bool TKinem_Mod::Edit6KeyDown(const KeyEvent& key) {
  if (!doc_) return false;
  // Moving through positions does not alter the model's motion, so the tracks need no new
  // computation.
  TrackRecomputeMarker = 0;
  MODEL& m = Model();
  int typed = 0;
  const bool read = ReadTypedInteger(Edit6->Text(), typed, state_.LangEnglish, nullptr);
  switch (key.key) {
    case kKeyLeft:
    case kKeyDown:
    case kKeyRight:
    case kKeyUp: {
      const int step = key.key == kKeyLeft || key.key == kKeyDown ? -1 : 1;
      // Moves the model itself before drawing. RunPanelDraw then finds the shown position equal to
      // the model's and leaves the new solution in place instead of putting the old one back.
      // Unreadable text steps from 0.
      m.CurrentPosition = StepPosition(read ? typed : 0, m.PositionCount, step);
      Edit6->SetText(std::to_string(m.CurrentPosition));
      RunPanelDraw(0);
      return true;
    }
    case kKeyReturn:
      m.CurrentPosition = ShownPosition();
      RunPanelDraw(0);
      return true;
    case kKeyF5:
      // The model is not moved: if the typed position differs from its own, the solution is made
      // for the picture only and then put back.
      RunPanelDraw(0);
      return true;
    default:
      return false;
  }
}

void TKinem_Mod::FormMouseWheelDown() {
  if (!doc_) return;
  MODEL& m = Model();
  // Starts from the position in the box, so a number typed but not confirmed is where the step
  // begins; as with the keys, the model moves along.
  m.CurrentPosition = StepPosition(ShownPosition(), m.PositionCount, -1);
  Edit6->SetText(std::to_string(m.CurrentPosition));
  RunPanelDraw(0);
}

void TKinem_Mod::FormMouseWheelUp() {
  if (!doc_) return;
  MODEL& m = Model();
  m.CurrentPosition = StepPosition(ShownPosition(), m.PositionCount, 1);
  Edit6->SetText(std::to_string(m.CurrentPosition));
  // Goes through Button_ReViewClick, so the grids are taken in and the tracks computed anew before
  // the new position is drawn.
  Button_ReViewClick();
}

void TKinem_Mod::Button6Click() {
  if (!doc_) return;
  ImageCanvas shot;
  // Takes the input side and the drawing together, less a narrow strip at the right and lower
  // edges.
  shot.Assign(WindowPicture(this, 0, 0, width() - 12, Panel1->height() - 2));
  (void)SaveReportPicture(shot, program_, "Contur_" + std::to_string(CurrentContour) + ".bmp", state_.LangEnglish,
                          host_ ? *host_ : doc_->Host());
}
