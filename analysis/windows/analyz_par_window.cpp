#include "analysis/windows/analyz_par_window.h"

#include <QApplication>
#include <QFont>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "graphs/windows/graph_settings_controls.h"
#include "graphs/windows/text_need.h"
#include "model/document_host.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/program_settings.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "platform/app_hooks.h"
#include "platform/background_job.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kLeftWidth = 237;
constexpr int kMiddleWidth = 225;
constexpr int kButton4Width = 20;
constexpr int kClientWidth = 814, kClientHeight = 506;

// A number typed into a field or cell; nothing when the text is none.
std::optional<double> NumberOf(const std::string& text) {
  try {
    const double v = ParseNumber(text, 0);  // the reason is not shown
    if (std::isfinite(v)) return v;
  } catch (const ConversionError&) {
  }
  return std::nullopt;
}

// Whole numbers typed into the fields: read as a real, then truncated (0 when none).
int IntOf(const std::string& text) {
  const std::optional<double> v = NumberOf(text);
  if (!v || std::fabs(*v) > 1e9) return 0;
  return static_cast<int>(*v);
}

}  // namespace

std::string TAnalyz_ParF::Text(int id) const { return LangText(state_.LangEnglish, id); }
std::string TAnalyz_ParF::Text(ProgramMessage id, std::initializer_list<std::string_view> args) const {
  return LangText(state_.LangEnglish, id, args);
}

TAnalyz_ParF::TAnalyz_ParF(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TAnalyz_ParF"));
  QFont f(QStringLiteral("sans"));
  f.setPixelSize(11);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  state_.AnalyzParFOpen = 1;
  State().ResultView = 0;
  State().PanelsHidden = 0;
  BuildControls();
  job_ = new BackgroundJob(this);
  Local_Interface();
  SetClientSize(kClientWidth, kClientHeight);
  Layout();
  OnResize = [this] {
    if (destroying_) return;
    Layout();
    if (bound_ && !Running()) RunPanelDraw(0);
  };
  OnKeyDown = [this](const KeyEvent& k) { return StopKey(k); };
  // What the window holds of the records and their values reaches the model's files only with
  // "Save"; any other way of closing drops it.
  OnClose = [this] {
    if (destroying_) return;
    StopRun();
    if (bound_ && doc_) (void)CloseAnalysisData(data_);
    bound_ = false;
    state_.AnalyzParFOpen = 0;
  };
}

TAnalyz_ParF::~TAnalyz_ParF() {
  destroying_ = true;
  if (job_) job_->Stop();
  OnResize = nullptr;
  OnKeyDown = nullptr;
  N_Par->OnExit = nullptr;
  N_v_vf->OnExit = nullptr;
  Edit1->OnExit = nullptr;
  DG_ARG->OnExit = nullptr;
  DG_ARG->OnKeyDown = nullptr;
  SG_vect->OnClick = nullptr;
  SG_vect->OnKeyPress = nullptr;
  SG_vect->OnKeyUp = nullptr;
  SG_vect->OnCommit = nullptr;
  settings_->List_pol->OnExit = nullptr;
  if (bound_ && doc_) (void)CloseAnalysisData(data_);
  state_.AnalyzParFOpen = 0;
}

void TAnalyz_ParF::BuildControls() {
  PlotBox = new ImageBox(this);
  PlotBox->setObjectName("PlotBox");

  Panel1 = new Panel(this, true);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  Label3 = Named(new Label(Panel1), "Label3");
  Label3->SetFont(false, 11, true);
  Label1 = Named(new Label(Panel1), "Label1");
  N_Par = Named(new Edit(Panel1, "1"), "N_Par");
  N_Par->OnExit = [this] { N_ParExit(); };
  decrease_tek = Named(new PushButton(Panel1, "<--"), "decrease_tek");
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  N_arg_txt = Named(new Label(Panel1), "N_arg_txt");
  {
    QFont b = N_arg_txt->font();
    b.setBold(true);
    b.setUnderline(true);
    N_arg_txt->setFont(b);
  }
  increase_tek = Named(new PushButton(Panel1, "-->"), "increase_tek");
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Label5 = Named(new Label(Panel1), "Label5");
  ComboBox1 = Named(new ComboBox(Panel1), "ComboBox1");
  ComboBox1->OnChange = [this] { ComboBox1Change(); };
  Label2 = Named(new Label(Panel1), "Label2");
  N_v_vf = Named(new Edit(Panel1), "N_v_vf");
  N_v_vf->OnExit = [this] {
    if (bound_) data_.Current().VarVector = IntOf(N_v_vf->Text());
  };
  GroupBox6 = Named(new GroupBox(Panel1), "GroupBox6");
  RadioButton5 = Named(new RadioButton(GroupBox6), "RadioButton5");
  RadioButton5->SetChecked(true);
  RadioButton6 = Named(new RadioButton(GroupBox6), "RadioButton6");
  Label6 = Named(new Label(Panel1), "Label6");
  DG_ARG = Named(new StringGrid(Panel1), "DG_ARG");
  DG_ARG->SetColCount(2);
  DG_ARG->SetRowCount(2);
  DG_ARG->SetFixedRows(1);
  DG_ARG->SetFixedCols(0);
  DG_ARG->SetEditable(true);
  DG_ARG->SetDefaultRowHeight(20);
  DG_ARG->OnDblClick = [this] { Button_ReViewClick(); };
  DG_ARG->OnKeyDown = [this](const KeyEvent& k) {
    if (StopKey(k)) return true;
    if (k.key == kKeyInsert) {
      Add_argClick();
      return true;
    }
    if (k.key == kKeyDelete && k.ctrl) {
      Del_argClick();
      return true;
    }
    if (k.key == kKeyF5) {
      Button_ReViewClick();
      return true;
    }
    return false;
  };
  Add_arg = Named(new PushButton(Panel1, "+"), "Add_arg");
  Add_arg->OnClick = [this] { Add_argClick(); };
  Del_arg = Named(new PushButton(Panel1, "-"), "Del_arg");
  Del_arg->OnClick = [this] { Del_argClick(); };
  Button_ReView = Named(new PushButton(Panel1), "Button_ReView");
  Button_ReView->OnClick = [this] { Button_ReViewClick(); };
  Save_arg = Named(new PushButton(Panel1), "Save_arg");
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg = Named(new PushButton(Panel1), "Esc_arg");
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Button2 = Named(new PushButton(Panel1), "Button2");
  Button2->OnClick = [this] { Button2Click(); };

  Panel4 = new Panel(this, true);
  Panel4->setObjectName("Panel4");
  Panel4->setAutoFillBackground(true);
  Label4 = Named(new Label(Panel4), "Label4");
  Label4->SetFont(false, 11, true);
  Label4->SetAlign(TextAlign::Centre);
  settings_ = std::make_unique<GraphSettingsControls>(Panel4, "Label10");
  settings_->RadioButton1->OnClick = [this] { RadioButton1Click(); };
  settings_->RadioButton2->OnClick = [this] { RadioButton2Click(); };
  settings_->List_pol->OnExit = [this] { List_polExit(); };
  Label8 = Named(new Label(Panel4), "Label8");
  Label8->SetWordWrap(true);
  Edit1 = Named(new Edit(Panel4, "1"), "Edit1");
  Edit1->OnExit = [this] { Edit1Exit(); };
  Label9 = Named(new Label(Panel4), "Label9");
  Label9->SetWordWrap(true);
  GroupBox1 = Named(new GroupBox(Panel4), "GroupBox1");
  GroupBox5 = Named(new GroupBox(Panel4), "GroupBox5");
  SG_vect = Named(new StringGrid(Panel4), "SG_vect");
  {
    QFont b = SG_vect->font();
    b.setBold(true);
    SG_vect->setFont(b);
  }
  SG_vect->SetColCount(5);
  SG_vect->SetRowCount(2);
  SG_vect->SetFixedRows(1);
  SG_vect->SetFixedCols(0);
  SG_vect->SetEditable(true);
  SG_vect->SetDefaultRowHeight(20);
  SG_vect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SG_vect->CanEdit = [](int col, int) { return col == 2 || col == 4; };
  SG_vect->OnClick = [this] { SG_vectClick(); };
  SG_vect->OnKeyPress = [this](const KeyEvent& k) { return SG_vectKeyPress(k); };
  // What is typed reaches the curves as soon as the vector cells read as vectors.
  SG_vect->OnKeyUp = [this](const KeyEvent&) {
    if (bound_ && !destroying_) (void)GridToGraf1(false);
  };
  SG_vect->OnCommit = [this](int, int, const std::string&) { (void)GridToGraf1(); };
  SG_vect->OnDrawCell = [this](::Canvas& c, int col, int row, const CanvasRect& r, int state) {
    DrawCurveTableCell(c, SG_vect->Cell(col, row), row, r, state, true);
  };
  CheckBox3 = Named(new CheckBox(Panel4), "CheckBox3");
  CheckBox3->SetChecked(true);
  GroupBox7 = Named(new GroupBox(Panel4), "GroupBox7");
  RadioButton7 = Named(new RadioButton(GroupBox7), "RadioButton7");
  RadioButton7->SetChecked(true);
  RadioButton7->OnClick = [this] { Edit2->setEnabled(RadioButton8->Checked()); };
  RadioButton8 = Named(new RadioButton(GroupBox7), "RadioButton8");
  RadioButton8->OnClick = [this] { Edit2->setEnabled(RadioButton8->Checked()); };
  Edit2 = Named(new Edit(GroupBox7, "0"), "Edit2");
  Edit2->setEnabled(false);
  Button3 = Named(new PushButton(Panel4), "Button3");
  Button3->OnClick = [this] { Button3Click(); };

  Button4 = Named(new PushButton(this, "<="), "Button4");
  Button4->OnClick = [this] { Button4Click(); };
  Button4->raise();
}

void TAnalyz_ParF::Local_Interface() {
  SetCaption(Text(391));
  Label3->SetCaption(Text(39100));
  Label1->SetCaption(Text(39102));
  decrease_tek->setToolTip(QString::fromStdString(Text(39104)));
  increase_tek->setToolTip(QString::fromStdString(Text(39105)));
  Label5->SetCaption(Text(39106));
  Label2->SetCaption(Text(39106));
  const int kind = ComboBox1->ItemIndex();
  std::vector<std::string> kinds = {Text(391061), Text(391062)};
  for (int id = 210400; id <= 210411; ++id) kinds.push_back(Text(id));
  ComboBox1->SetItems(kinds);
  ComboBox1->SetItemIndex(kind);
  GroupBox6->SetCaption(Text(39107));
  RadioButton5->SetCaption(Text(39108));
  RadioButton6->SetCaption(Text(39109));
  Label6->SetCaption(Text(39110));
  Add_arg->setToolTip(QString::fromStdString(Text(2108)));
  Del_arg->setToolTip(QString::fromStdString(Text(2109)));
  Button_ReView->SetCaption(Text(990));
  Save_arg->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
  Button2->SetCaption(Text(State().ResultView == 1 ? 39113 : 39114));
  Label4->SetCaption(Text(39101));
  settings_->SetCaptions(state_.LangEnglish);
  Label8->SetCaption(Text(3308));
  Label9->SetCaption(Text(3309));
  GroupBox1->SetCaption(Text(3310));
  GroupBox5->SetCaption(Text(3311));
  CheckBox3->SetCaption(Text(3701));
  RadioButton7->SetCaption(Text(3702));
  RadioButton8->SetCaption(Text(3703));
  SG_vect->SetCell(0, 0, Text(3313));
  SG_vect->SetCell(1, 0, Text(3314));
  SG_vect->SetCell(2, 0, Text(3315));
  SG_vect->SetCell(3, 0, Text(3314));
  SG_vect->SetCell(4, 0, Text(3315));
  Button3->SetCaption(SaveCaption());
  Button4->setToolTip(QString::fromStdString(Text(3200)));
}

// Every control stands where it was designed; a panel widens where a text of the platform's
// font needs more room than the design gave it.
void TAnalyz_ParF::Layout() {
  const int H = std::max(height(), 300);
  int L = kLeftWidth;
  L = std::max({L, Need(Label1, Label1->Caption()) + 50, Need(Label3, Label3->Caption()) + 30,
                Need(GroupBox6, GroupBox6->Caption()) + 20,
                Need(RadioButton5, RadioButton5->Caption()) + Need(RadioButton6, RadioButton6->Caption()) + 24,
                Need(Button2, Button2->Caption()) + 8,
                Need(Save_arg, Save_arg->Caption()) + Need(Esc_arg, Esc_arg->Caption()) +
                    Need(Button_ReView, Button_ReView->Caption()) + 70});
  Panel1->SetBounds(0, 0, L, H);
  const int top = 24;
  Label3->SetBounds(4, top, L - 8, 18);
  Label1->SetBounds(4, top + 22, Need(Label1, Label1->Caption()), 18);
  N_Par->SetBounds(L - 44, top + 20, 40, 22);
  decrease_tek->SetBounds(4, top + 46, 40, 22);
  N_arg_txt->SetBounds(50, top + 48, L - 100, 18);
  increase_tek->SetBounds(L - 44, top + 46, 40, 22);
  Label5->SetBounds(4, top + 72, L - 8, 18);
  ComboBox1->SetBounds(4, top + 90, L - 8, 22);
  Label2->SetBounds(4, top + 116, Need(Label2, Label2->Caption()), 18);
  N_v_vf->SetBounds(L - 54, top + 114, 50, 22);
  GroupBox6->SetBounds(4, top + 140, L - 8, 42);
  const int rb5 = Need(RadioButton5, RadioButton5->Caption());
  RadioButton5->SetBounds(8, 18, rb5, 18);
  RadioButton6->SetBounds(16 + rb5, 18, Need(RadioButton6, RadioButton6->Caption()), 18);
  Label6->SetBounds(4, top + 186, L - 8, 18);
  const int buttonsTop = H - 60;
  DG_ARG->setGeometry(4, top + 206, L - 8, std::max(60, buttonsTop - top - 210));
  DG_ARG->SetColWidth(0, std::max(81, TextWidth(DG_ARG->font(), QString::fromStdString(DG_ARG->Cell(0, 0))) + 8));
  DG_ARG->SetColWidth(1, std::max(100, L - 14 - DG_ARG->ColWidth(0)));
  Add_arg->SetBounds(4, buttonsTop, 26, 26);
  Del_arg->SetBounds(32, buttonsTop, 26, 26);
  const int rv = Need(Button_ReView, Button_ReView->Caption()), sv = Need(Save_arg, Save_arg->Caption());
  Button_ReView->SetBounds(62, buttonsTop, rv, 26);
  Save_arg->SetBounds(64 + rv, buttonsTop, sv, 26);
  Esc_arg->SetBounds(66 + rv + sv, buttonsTop, std::max(Need(Esc_arg, Esc_arg->Caption()), L - 70 - rv - sv), 26);
  Button2->SetBounds(4, buttonsTop + 30, L - 8, 26);

  // The middle panel: the graph settings, the curve count, the curve table under its axis
  // headings, the equal-areas choice and the picture button.
  int widths[5];
  int gridWidth = 4;
  const int designed[5] = {34, 42, 51, 43, 45};
  for (int c = 0; c < 5; ++c) {
    int need = TextWidth(SG_vect->font(), QString::fromStdString(SG_vect->Cell(c, 0))) + 10;
    if (c == 0)
      for (int id : {3316, 3317})
        need = std::max(need, TextWidth(SG_vect->font(), QString::fromStdString(Text(id))) + 10);
    if (c == 1 || c == 3) need = std::max(need, TextWidth(SG_vect->font(), QStringLiteral(" ωαW")) + 10);
    widths[c] = std::max(designed[c], need);
    gridWidth += widths[c];
  }
  const int rb7 = Need(RadioButton7, RadioButton7->Caption()), rb8 = Need(RadioButton8, RadioButton8->Caption());
  const int l8 = Need(Label8, Label8->Caption());
  int M = kMiddleWidth;
  M = std::max({M, gridWidth + 8, settings_->NeededWidth() + 4, Need(CheckBox3, CheckBox3->Caption()) + 8, rb7 + 16,
                rb8 + 60, Need(Button3, Button3->Caption()) + 8, Need(Label4, Label4->Caption()) + 8,
                std::min(l8, 170) + 48});
  Panel4->SetBounds(L, 0, M, H);
  Label4->SetBounds(4, 4, M - 8, 18);
  settings_->Place(2, 22, M - 4);
  int y = 22 + GraphSettingsControls::Height() + 2;
  const int labelHeight = l8 + 48 <= M ? 18 : 30;
  Label8->SetBounds(4, y, M - 48, labelHeight);
  Edit1->SetBounds(M - 40, y + (labelHeight - 22) / 2, 34, 22);
  y += labelHeight + 2;
  // The headings stand over the X columns and over the Y columns.
  const int headHeight = 30;
  Label9->SetBounds(4, y, widths[0], headHeight);
  GroupBox1->SetBounds(4 + widths[0], y, widths[1] + widths[2], headHeight);
  GroupBox5->SetBounds(4 + widths[0] + widths[1] + widths[2], y, widths[3] + widths[4], headHeight);
  y += headHeight;
  const int gridHeight = (kGraphSetCurveMax + 1) * 20 + 4;
  SG_vect->setGeometry(4, y, gridWidth, gridHeight);
  for (int c = 0; c < 5; ++c) SG_vect->SetColWidth(c, widths[c]);
  y += gridHeight + 2;
  CheckBox3->SetBounds(4, y, M - 8, 18);
  y += 18;
  GroupBox7->SetBounds(2, y, M - 4, 42);
  RadioButton7->SetBounds(8, 2, rb7, 18);
  RadioButton8->SetBounds(8, 21, rb8, 18);
  Edit2->SetBounds(14 + rb8, 19, 34, 21);
  y += 44;
  Button3->SetBounds(4, y, M - 8, 24);

  Panel1->setVisible(State().PanelsHidden == 0);
  Panel4->setVisible(State().PanelsHidden == 0);
  Button4->SetBounds(0, 0, kButton4Width, 22);
  Button4->raise();
  EnsurePicture();
}

int TAnalyz_ParF::VisiblePanelsWidth() const { return State().PanelsHidden ? 0 : Panel1->width() + Panel4->width(); }

void TAnalyz_ParF::EnsurePicture() {
  if (Running()) return;
  PlotBox->setGeometry(0, 0, width(), height());
  ImageCanvas& c = PlotBox->Picture();
  if (c.Width() != width() || c.Height() != height()) c.SetSize(width(), height(), kColorWhite);
}

// ---- binding ---------------------------------------------------------------------------------

void TAnalyz_ParF::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  program_ = request.program;
  if (!doc_) return;
  State().ResultView = 0;
  OpenAnalysisData(*doc_, data_);
  bound_ = true;
  N_Par->SetText(std::to_string(kAnalysisParamMax));
  data_.SetParamCount(kAnalysisParamMax);
  data_.SetCurrent(0);
  Analyz_Par& r = data_.Current();
  r.Series.GridAxes = 5;
  Local_Interface();
  ShowIndex();
  Arg_t_Tip_arg();
  ArgToGrid();
  State().DrawnPos = -1;
  settings_->ShowPositions(r.Graph, doc_->Model);
  GrafToGrid1();
  Layout();
  // Panels the platform's font widened take their room from the window, not from the plot.
  const int grown = Panel1->width() + Panel4->width() - kLeftWidth - kMiddleWidth;
  if (grown > 0) SetClientSize(kClientWidth + grown, kClientHeight);
  RunPanelDraw(0);
}

void TAnalyz_ParF::ShowIndex() {
  N_arg_txt->SetCaption(Text(39103) + std::to_string(data_.CurrentIndex() + 1));
  Button3->SetCaption(SaveCaption());
}

// "Save to file " and the picture's name, a blank between them in either language.
std::string TAnalyz_ParF::SaveCaption() const {
  std::string text = Text(3312);
  if (!text.empty() && text.back() != ' ') text += ' ';
  return text + Text_Gr_File();
}

std::string TAnalyz_ParF::Text_Gr_File() const {
  std::string name = "An_par";
  if (State().ResultView == 0)
    name += "_";
  else
    name += data_.Record(data_.CurrentIndex()).Series.DisplayOption == 0 ? "_kinem" : "_dinam";
  const int i = data_.CurrentIndex();
  if (i < 9) name += "0";
  return name + std::to_string(i + 1) + ".bmp";
}

void TAnalyz_ParF::Arg_t_Tip_arg() {
  Analyz_Par& r = data_.Current();
  ComboBox1->SetItemIndex(r.Kind >= 0 && r.Kind < kAnalysisKindCount ? r.Kind : -1);
  N_v_vf->SetText(std::to_string(r.VarVector));
  if (r.Series.DisplayOption == 0) RadioButton5->SetChecked(true);
  if (r.Series.DisplayOption == 1) RadioButton6->SetChecked(true);
  ComboBox1_DG_ARG();
  // The settings shown are the record's; what the user changes in them reaches the record
  // with "Update".
  ZavToPanel();
  GrafToGrid1();
}

void TAnalyz_ParF::Tip_arg_Arg_t() {
  if (!bound_) return;
  Analyz_Par& r = data_.Current();
  if (ComboBox1->ItemIndex() >= 0) r.Kind = ComboBox1->ItemIndex();
  r.VarVector = IntOf(N_v_vf->Text());
  if (RadioButton5->Checked()) r.Series.DisplayOption = 0;
  if (RadioButton6->Checked()) r.Series.DisplayOption = 1;
  ComboBox1_DG_ARG();
  (void)GridToGraf1();
}

void TAnalyz_ParF::ComboBox1_DG_ARG() {
  const int kind = ComboBox1->ItemIndex();
  if (kind < 0 || kind >= kAnalysisKindCount || !doc_) return;
  State().ValueFactor = AnalysisKindFactor(doc_->Model.Units, kind);
  DG_ARG->SetCell(0, 0, Text(39111));
  DG_ARG->SetCell(1, 0, AnalysisKindTitle(doc_->Model.Units, kind, state_.LangEnglish));
}

void TAnalyz_ParF::ComboBox1Change() {
  (void)GridToArg();
  Tip_arg_Arg_t();
  ArgToGrid();
  RunPanelDraw(0);
}

void TAnalyz_ParF::ArgToGrid() {
  if (!bound_) return;
  Analyz_Par& r = data_.Current();
  SeriesStore& store = data_.Store();
  const int n = std::clamp<int>(doc_->Model.PositionCount, 1, kMaxPositionCount);
  const int quantity = AnalysisKindQuantity(r.Kind);
  const double factor = State().ValueFactor;
  int rows = 1;
  DG_ARG->SetRowCount(n + 1);
  for (int k = 0; k < n; ++k) {
    if (!ArgRecRead(store, r.Series, k) || r.Series.Curve.CurDefined != 1) continue;
    DG_ARG->SetCell(0, rows, std::to_string(k));
    DG_ARG->SetCell(1, rows, FormatByQuantity(doc_->Model.Units, quantity, r.Series.Curve.CurY * factor));
    ++rows;
  }
  if (rows == 1) {
    DG_ARG->SetCell(0, 1, "0");
    DG_ARG->SetCell(1, 1, FormatByQuantity(doc_->Model.Units, quantity, 0));
    rows = 2;
  }
  DG_ARG->SetRowCount(rows);
}

bool TAnalyz_ParF::GridToArg(bool report) {
  if (!bound_) return false;
  DG_ARG->CommitEditor();
  Analyz_Par& r = data_.Current();
  SeriesStore& store = data_.Store();
  const int n = std::clamp<int>(doc_->Model.PositionCount, 1, kMaxPositionCount);
  const double factor = State().ValueFactor == 0 ? 1 : State().ValueFactor;
  // Every cell is checked before anything is written.
  std::vector<std::pair<int, double>> rows;
  for (int row = 1; row < DG_ARG->RowCount(); ++row) {
    const std::string pos = DG_ARG->Cell(0, row), val = DG_ARG->Cell(1, row);
    const std::optional<double> p = NumberOf(pos), v = NumberOf(val);
    if (!p || !v || std::fabs(*p) > 1e9) {
      if (report) Say(Text(ProgramMessage::AnalysisValueNotNumber, {std::to_string(row), p ? val : pos}));
      return false;
    }
    rows.emplace_back(static_cast<int>(*p), *v / factor);
  }
  (void)ArgRecOpen(store, r.Series, 2);
  for (int k = 0; k < n; ++k) {
    auto it = std::find_if(rows.begin(), rows.end(), [k](const auto& e) { return e.first == k; });
    if (it != rows.end()) {
      r.Series.Curve.CurDefined = 1;
      r.Series.Curve.CurY = it->second;
      (void)ArgRecWrite(store, r.Series, 20, k, n);
    } else {
      r.Series.Curve.CurDefined = 0;
      (void)ArgRecWrite(store, r.Series, 21, k, n);
    }
  }
  (void)ArgRecFill(store, r.Series, n);
  return true;
}

bool TAnalyz_ParF::Dynamic() const { return bound_ && data_.Record(data_.CurrentIndex()).Series.DisplayOption != 0; }

void TAnalyz_ParF::ZavToPanel() {
  if (!bound_) return;
  const ZAV& set = data_.Current().Graph;
  settings_->ShowSet(set);
  Edit1->SetText(std::to_string(std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax)));
}

// The kinematic result lists the kinematic quantities of the plot lists; the dynamic result
// plots the reduced loads (two letters each) against the position.
void TAnalyz_ParF::GrafToGrid1() {
  if (!bound_) return;
  ZAV& set = data_.Current().Graph;
  const int count = std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax);
  const int32_t spatial = doc_->Model.Tip_Mod != 0 ? 1 : 0;
  const bool dynamic = Dynamic();
  SG_vect->SetRowCount(count + 1);
  for (int c = 0; c < count; ++c) {
    Graf& g = set.Curves[c];
    if (dynamic && g.YCode == CurveCodePosition) g.YCode = 0, g.YComponent = 0;
    SG_vect->SetCell(0, c + 1, Text(g.Hidden == 0 ? 3316 : 3317));
    const int lang = state_.LangEnglish;
    SG_vect->SetCell(
        1, c + 1,
        dynamic ? PlotParamTitle(4, CurveCodePosition, 0, lang) : PlotParamTitle(spatial, g.XCode, g.XComponent, lang));
    SG_vect->SetCell(2, c + 1, std::to_string(g.XVector));
    SG_vect->SetCell(3, c + 1,
                     dynamic ? PlotParamTitle(4, g.YCode, g.YComponent, lang)
                             : PlotParamTitle(spatial, g.YCode, g.YComponent, lang));
    SG_vect->SetCell(4, c + 1, std::to_string(g.YVector));
  }
}

bool TAnalyz_ParF::GridToGraf1(bool report) {
  if (!bound_) return false;
  ZAV& set = data_.Current().Graph;
  const int count = std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax);
  for (int c = 0; c < count && c + 1 < SG_vect->RowCount(); ++c) {
    const int x = IntOf(SG_vect->Cell(2, c + 1)), y = IntOf(SG_vect->Cell(4, c + 1));
    if (!IsModelVector(x) || !IsModelVector(y)) {
      if (!report) return false;
      Say(Text(ProgramMessage::ValueOutside,
               {Text(ProgramMessage::WhatVectorNumber), SG_vect->Cell(IsModelVector(x) ? 4 : 2, c + 1), "1",
                std::to_string(kMaxVectorNumber)}));
      GrafToGrid1();
      return false;
    }
  }
  for (int c = 0; c < count && c + 1 < SG_vect->RowCount(); ++c) {
    set.Curves[c].XVector = IntOf(SG_vect->Cell(2, c + 1));
    set.Curves[c].YVector = IntOf(SG_vect->Cell(4, c + 1));
  }
  return true;
}

void TAnalyz_ParF::Edit1Exit() {
  if (!bound_) return;
  int n = IntOf(Edit1->Text());
  n = std::clamp(n, 1, kGraphSetCurveMax);
  Edit1->SetText(std::to_string(n));
  data_.Current().Graph.CurveCount = n;
  GrafToGrid1();
}

void TAnalyz_ParF::SG_vectClick() {
  if (!bound_ || Running()) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = data_.Current().Graph;
  if (row >= 1 && row <= std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax)) {
    Graf& g = set.Curves[row - 1];
    const int32_t spatial = doc_->Model.Tip_Mod != 0 ? 1 : 0;
    // Kinematics: position number, time, r, alpha, (beta), V, omega, W, epsilon and back.
    // Dynamics (the Y column): Fn, Mn, m, J, dm, dJ, Fy, My and back.
    auto step = [&](int32_t& code, int32_t& component, bool loads) {
      const int32_t planar = loads ? 0 : spatial;
      int32_t list = PlotParamCode(planar, code, component);
      if (loads) {
        list += 2;
        if (list > 16) list = 0;
      } else {
        list = list == 0 ? 1 : list + 2;
        if (list > (planar ? 34 : 12)) list = 0;
      }
      PlotParamOfCode(planar, list, code, component);
      if (loads && code == CurveCodePosition) code = 0, component = 0;
    };
    if (col == 0) {
      g.Hidden = g.Hidden == 0 ? 1 : 0;
      GrafToGrid1();
      State().DrawnPos = -1;
      RunPanelDraw(0);
    } else if ((col == 1 && !Dynamic()) || col == 3) {
      if (GridToGraf1()) {
        if (col == 1)
          step(g.XCode, g.XComponent, false);
        else
          step(g.YCode, g.YComponent, Dynamic());
        GrafToGrid1();
        State().DrawnPos = -1;
      }
    }
  }
  SG_vect->setFocus();
}

bool TAnalyz_ParF::SG_vectKeyPress(const KeyEvent& key) {
  if (key.text != " ") return false;
  SG_vectClick();
  return true;
}

void TAnalyz_ParF::RadioButton1Click() { settings_->FollowPositionsMode(); }

void TAnalyz_ParF::RadioButton2Click() { settings_->FollowPositionsMode(); }

// The positions typed become the record's own position flags, which decide what the
// selected-positions mode draws once "Update" has set that mode.
void TAnalyz_ParF::List_polExit() {
  if (!bound_ || destroying_) return;
  std::string error;
  if (!settings_->ReadPositions(data_.Current().Graph, state_.LangEnglish, &error)) Say(error);
  State().DrawnPos = -1;
}

// ---- switching records ---------------------------------------------------------------------

void TAnalyz_ParF::SwitchTo(int index) {
  data_.SetCurrent(index);
  Analyz_Par& r = data_.Current();
  r.Series.GridAxes = 5;
  (void)ArgRecOpen(data_.Store(), r.Series, SeriesReopen);
  ShowIndex();
  Arg_t_Tip_arg();
  ArgToGrid();
  settings_->ShowPositions(r.Graph, doc_->Model);
  DrawValues();
}

void TAnalyz_ParF::increase_tekClick() {
  if (!bound_ || Running()) return;
  const int count = IntOf(N_Par->Text());
  if (count > kAnalysisParamMax) return;
  data_.SetParamCount(count);
  if (!GridToArg()) return;
  Tip_arg_Arg_t();
  if (data_.CurrentIndex() < data_.ParamCount() - 1) SwitchTo(data_.CurrentIndex() + 1);
}

void TAnalyz_ParF::decrease_tekClick() {
  if (!bound_ || Running()) return;
  if (!GridToArg()) return;
  Tip_arg_Arg_t();
  if (data_.CurrentIndex() > 0) SwitchTo(data_.CurrentIndex() - 1);
}

void TAnalyz_ParF::N_ParExit() {
  if (!bound_ || Running()) return;
  // The records exist for 1-20 parameters; the field shows the count kept.
  data_.SetParamCount(IntOf(N_Par->Text()));
  N_Par->SetText(std::to_string(data_.ParamCount()));
  if (data_.CurrentIndex() >= data_.ParamCount()) {
    (void)GridToArg();
    data_.SetCurrent(data_.ParamCount() - 1);
    ShowIndex();
    Arg_t_Tip_arg();
    ArgToGrid();
  }
}

// ---- the values table ----------------------------------------------------------------------

void TAnalyz_ParF::Add_argClick() {
  if (!bound_ || Running()) return;
  DG_ARG->CommitEditor();
  int row = std::max(1, DG_ARG->Row());
  const int last = DG_ARG->RowCount() - 1;
  row = std::min(row, last);
  const int c = IntOf(DG_ARG->Cell(0, row));
  int pos = c + 1;
  double value = NumberOf(DG_ARG->Cell(1, row)).value_or(0);
  if (row < last) {
    const int c2 = IntOf(DG_ARG->Cell(0, row + 1));
    pos = (c + c2) / 2;
    value = (value + NumberOf(DG_ARG->Cell(1, row + 1)).value_or(0)) * 0.5;
  }
  DG_ARG->SetRowCount(last + 2);
  DG_ARG->SetCell(0, last + 1, std::to_string(pos));
  DG_ARG->SetCell(1, last + 1, FormatByQuantity(doc_->Model.Units, 0, value));
  if (!GridToArg()) return;
  ArgToGrid();
  DrawValues();
  DG_ARG->setFocus();
}

void TAnalyz_ParF::Del_argClick() {
  if (!bound_ || Running() || DG_ARG->RowCount() <= 2) return;
  const int row = std::max(1, DG_ARG->Row());
  const int k = IntOf(DG_ARG->Cell(0, row));
  Analyz_Par& r = data_.Current();
  const int n = std::clamp<int>(doc_->Model.PositionCount, 1, kMaxPositionCount);
  SeriesStore& store = data_.Store();
  if (k >= 0 && k < n && ArgRecRead(store, r.Series, k)) {
    r.Series.Curve.CurDefined = 0;
    (void)ArgRecWrite(store, r.Series, SeriesOpPut, k, n);
    (void)ArgRecFill(store, r.Series, n);
  }
  ArgToGrid();
  DrawValues();
  DG_ARG->setFocus();
}

// ---- buttons -------------------------------------------------------------------------------

void TAnalyz_ParF::Button_ReViewClick() {
  if (!bound_ || Running()) return;
  QWidget* focus = QApplication::focusWidget();
  if (!GridToArg()) return;
  Tip_arg_Arg_t();
  ArgToGrid();
  Edit1Exit();
  if (!GridToGraf1()) return;
  settings_->ReadInto(data_.Current().Graph);
  GrafToGrid1();
  State().DrawnPos = -1;
  RunPanelDraw(0);
  if (focus) focus->setFocus();
}

void TAnalyz_ParF::Button2Click() {
  if (!bound_ || Running()) return;
  Tip_arg_Arg_t();
  if (!GridToArg()) return;
  ArgToGrid();
  Edit1Exit();
  (void)GridToGraf1();
  GrafToGrid1();
  State().ResultView = 1 - State().ResultView;
  Button2->SetCaption(Text(State().ResultView == 1 ? 39113 : 39114));
  ShowIndex();
  RunPanelDraw(0);
}

void TAnalyz_ParF::Button3Click() {
  if (Running()) return;
  // The plot without the panels, as the graph windows save theirs.
  const int w = VisiblePanelsWidth(), W = width(), H = Panel1->height();
  if (W - w - 16 <= 0 || H - 5 <= 0 || (!host_ && !doc_)) return;
  ImageCanvas picture(W - w - 16, H - 2, kColorWhite);
  // Pixel for pixel from the canvas's top edge: the legend begins above the plot rectangle.
  picture.CopyRect({0, 0, W - w - 16, H - 2}, PlotBox->Picture(), {w + 5, 0, W - 11, H - 2});
  (void)SaveReportPicture(picture, program_, Text_Gr_File(), state_.LangEnglish, host_ ? *host_ : doc_->Host());
}

void TAnalyz_ParF::Button4Click() {
  if (Running()) return;
  State().PanelsHidden = State().PanelsHidden ? 0 : 1;
  Button4->SetCaption(State().PanelsHidden ? "=>" : "<=");
  Layout();
  State().DrawnPos = -1;
  RunPanelDraw(0);
}

void TAnalyz_ParF::Save_argClick() {
  if (!bound_ || Running()) return;
  Tip_arg_Arg_t();
  if (!GridToArg()) return;
  // A save that failed wrote nothing: the window stays open with what the user entered.
  std::string error;
  if (!SaveAnalysisData(*doc_, data_, &error)) {
    Say(error);
    return;
  }
  Close();
}

void TAnalyz_ParF::Esc_argClick() {
  if (Running()) StopRun();
  Close();
}

// ---- drawing and the run ---------------------------------------------------------------------

bool TAnalyz_ParF::Running() const { return job_ && job_->Running(); }

bool TAnalyz_ParF::StopKey(const KeyEvent& key) {
  if (key.key != kKeyEscape || !Running()) return false;
  StopRun();
  return true;
}

void TAnalyz_ParF::SetStatus(const std::string& text) {
  lastStatus_ = text;
  if (host_)
    host_->Status(0, text);
  else if (doc_)
    doc_->Host().Status(0, text);
}

void TAnalyz_ParF::Say(const std::string& text) {
  if (host_)
    host_->Message(text);
  else if (doc_)
    doc_->Host().Message(text);
}

void TAnalyz_ParF::DrawValues() {
  const int view = State().ResultView;
  State().ResultView = 0;
  RunPanelDraw(0);
  State().ResultView = view;
}

void TAnalyz_ParF::RunPanelDraw(int mode) {
  if (!bound_ || !doc_ || destroying_ || Running()) return;
  EnsurePicture();
  AnalysisDrawState& st = State();
  const AnalysisArea area = AnalysisAreaOf(VisiblePanelsWidth(), width(), height(), Panel1->height());
  ImageCanvas& canvas = PlotBox->Picture();
  NoteDrawn();
  if (st.ResultView == 0) {
    DrawValuesChart(*doc_, data_, st, mode, area.Cleared, area.Values, canvas);
    PlotBox->Repaint();
    return;
  }
  if (mode == 1) {
    // A playback position: each variant's point of the position the run window solved, in a
    // copy of the model as the run window left it. It stays on the GUI thread, so nothing
    // writes into the model folder while it draws: the copy reads the files it opens then
    // rather than the whole folder first.
    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*doc_, FolderRead::WhenOpened);
    SolveContext ctx(*copy);
    ReadEqualAreasChoice();
    (void)DrawAnalysisResultView({.doc = *copy, .ctx = ctx, .data = data_, .state = st, .mode = 1}, area, canvas);
    PlotBox->Repaint();
    return;
  }
  StartResultRun(mode);
}

DrawnFrom TAnalyz_ParF::StateNow() const {
  if (!bound_ || !doc_) return {};
  const ZAV& set = data_.Record(data_.CurrentIndex()).Graph;
  DrawnFrom now{doc_->Generation(), doc_->Model.PositionCount};
  if (set.PositionsMode == 1) now.selection = StateKeyOf(set.PositionSelected);
  now.settings = StateKeyOf(std::array<int32_t, 2>{data_.CurrentIndex(), drawState_.ResultView});
  return now;
}

void TAnalyz_ParF::DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) {
  if (Running()) return;
  // Another count of positions: the variants' series are written for it, as "Update" writes
  // them (a table that cannot be read keeps them as they were, for the user's "Update").
  if (was.positions != now.positions && GridToArg(false)) ArgToGrid();
  State().DrawnPos = -1;
  RunPanelDraw(0);
}

void TAnalyz_ParF::ReadEqualAreasChoice() {
  AnalysisDrawState& st = State();
  st.ShowEqualAreas = CheckBox3->Checked();
  // "For graph No." with a number that is none draws no line.
  st.EqualAreasCurve = 0;
  if (RadioButton8->Checked()) {
    const std::optional<double> n = NumberOf(Edit2->Text());
    st.EqualAreasCurve = n && *n >= 1 && *n <= kGraphSetCurveMax && *n == std::floor(*n) ? static_cast<int>(*n) : -1;
  } else if (!RadioButton7->Checked()) {
    st.EqualAreasCurve = -1;
  }
}

void TAnalyz_ParF::StartResultRun(int mode) {
  const AnalysisArea area = AnalysisAreaOf(VisiblePanelsWidth(), width(), height(), Panel1->height());
  ReadEqualAreasChoice();
  // The run draws into a picture of its own; the window shows it when the run has ended.
  auto picture = std::make_shared<ImageCanvas>(PlotBox->Picture());
  auto finished = std::make_shared<bool>(true);
  stopAsked_ = false;
  Panel1->setEnabled(false);
  Panel4->setEnabled(false);
  Button4->setEnabled(false);
  setFocus();  // Esc reaches the window
  // The run computes on copies made here, on the GUI thread, of the model (the windows go on
  // with it: a graph window opened meanwhile solves it), of the analysis data and of the result
  // state, and draws into a picture of its own: it writes nothing the window reads, and reads
  // nothing the window writes. The window takes back the picture, the result state and the
  // record's graph set as the run laid it out (a playback position goes on on its scales) when
  // the run has ended; a run stopped hands back nothing.
  std::shared_ptr<ModelDocument> doc = CopyModelDocument(*doc_);
  std::shared_ptr<AnalysisData> data = CopyAnalysisData(data_);
  auto result = std::make_shared<AnalysisResultState>(static_cast<const AnalysisResultState&>(drawState_));
  const int record = data_.CurrentIndex();
  // The run speaks the language of its start; the program state stays on the GUI thread.
  const int language = state_.LangEnglish;
  auto work = [doc, data, result, picture, finished, mode, area, this, language](std::stop_token token) {
    SolveContext ctx(*doc);
    ctx.Host = nullptr;  // the solver's status texts are not for this thread
    AnalysisRunHooks hooks;
    hooks.Stop = [&token, this] { return token.stop_requested() || stopAsked_.load(); };
    // A run stopped shows no more progress: the status says it stopped.
    hooks.Progress = [this, language](int pass, int variant, int variants) {
      const std::string text = LangText(language, ProgramMessage::AnalysisVariantProgress,
                                        {std::to_string(variant), std::to_string(variants), pass == 0 ? "1/2" : "2/2"});
      job_->Report([this, text] { SetStatus(text); });
    };
    const AnalysisDrawing run{.doc = *doc, .ctx = ctx, .data = *data, .state = *result, .mode = mode, .hooks = &hooks};
    *finished = DrawAnalysisResultView(run, area, *picture);
    picture->Image();  // ends the picture's painter on this thread
  };
  auto done = [this, data, result, record, picture, finished] {
    PlotBox->Picture() = *picture;
    PlotBox->Repaint();
    static_cast<AnalysisResultState&>(drawState_) = std::move(*result);
    data_.Record(record).Graph = data->Record(record).Graph;
    RunEnded(*finished);
  };
  if (!job_->Start(work, done)) RunEnded(false);
}

void TAnalyz_ParF::RunEnded(bool finished) {
  Panel1->setEnabled(true);
  Panel4->setEnabled(true);
  Button4->setEnabled(true);
  SetStatus(finished ? std::string() : Text(ProgramMessage::AnalysisRunStopped));
}

void TAnalyz_ParF::StopRun() {
  if (!Running()) return;
  stopAsked_ = true;
  // The work looks at the request before every position it solves; the job waits for it.
  job_->Stop();
  // A run that had just ended when the stop came drew its ranges pass too, but its picture
  // is dropped with it: the next drawing starts again from the ranges pass.
  State().DrawnPos = -1;
  RunEnded(false);
}

void TAnalyz_ParF::WaitRun() {
  while (Running()) {
    ProcessPendingEvents();
    QThread::msleep(2);
  }
  ProcessPendingEvents();
}
