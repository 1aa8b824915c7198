#include "shell/windows/velt_main.h"

#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_folder.h"
#include "model/model_import.h"
#include "model/program_folder.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/image_canvas.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/timer.h"
#include "platform/tool_group.h"
#include "platform/tool_panel.h"
#include "platform/translations.h"
#include "platform/viewer.h"
#include "shell/calc/button_pictures.h"
#include "shell/calc/lang_ini.h"
#include "shell/calc/model_pickers.h"
#include "shell/calc/model_reset.h"
#include "shell/calc/print_cfg.h"
#include "shell/windows/about_velt.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/form_help.h"
#include "shell/windows/program_state.h"
#include "shell/windows/shell_windows.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Designed sizes of the tool panels and their groups.
constexpr int kInputPanelWidth = 84;
constexpr int kInputPanelNarrow = 12;
constexpr int kOutputPanelWidth = 95;
constexpr int kOutputPanelFolded = 9;
constexpr int kFoldedGroup = 16;

// A command of the main menu: the item, its design caption, shortcut, and what it does.
struct MenuEntry {
  const char* name;
  const char* caption;
  const char* shortcut;
};

// Caption and hint ids of the main window's controls in the current language; a missing id
// gives the empty text.
struct CaptionEntry {
  const char* name;
  int id;
};

constexpr CaptionEntry kMenuCaptions[] = {
    {"File_IO", 10},
    {"Windows_I", 20},
    {"Windows_O", 30},
    {"Modes", 40},
    {"Extensions", 50},
    {"Configuration", 60},
    {"Windows_tools", 70},
    {"Help_com", 80},
    {"Create_file_VLT", 11},
    {"Load_file_VLT", 12},
    {"OpenBaseMenu", 13},
    {"Save_file_VLT", 14},
    {"Save_file_VLT_as", 15},
    {"F_Exit", 16},
    {"Print_Mod", 17},
    {"N7", 18},
    {"N6", 19},
    {"Vvod_Arg", 21},
    {"Vvod_time", 22},
    {"Vvod_Kinem_Mod", 23},
    {"Mass_MI", 24},
    {"Force_Model", 25},
    {"Moment_Mod", 26},
    {"Vvod_Arg_pos", 27},
    {"Vvod_time_pos", 28},
    {"Vvod_Points", 29},
    {"Str_vect_mod", 31},
    {"Plan_Pol", 32},
    {"Zav_par", 33},
    {"Summa_par", 34},
    {"Raz_engle", 35},
    {"Z_V", 36},
    {"Pr_nagr_iner_chart", 37},
    {"Godograf", 38},
    {"Calk_dinam_par", 39},
    {"Reak_kp", 3320},
    {"AnalyzPar", 391},
    {"Par_sintez1", 392},
    {"Prn_date", 393},
    {"Energe", 395},
    {"Discrete_motion", 41},
    {"Continuous_motion", 42},
    {"N_motion", 43},
    {"Law_DVS", 51},
    {"Law_L14", 52},
    {"Law_DVS1", 53},
    {"Law_Compress", 54},
    {"Law_2", 55},
    {"Law_3", 56},
    {"N11", 57},
    {"N14", 58},
    {"Analiz_din", 59},
    {"Vvod_ed_izm", 61},
    {"Vvod_tek_dop", 62},
    {"Param_calk", 63},
    {"Avtor_name", 64},
    {"Print_conf", 65},
    {"Color_conf", 66},
    {"Eraser_conf", 67},
    {"Win_cascad", 71},
    {"Win_par", 72},
    {"Win_min", 73},
    {"Win_sort", 74},
    {"About", 81},
    {"HELP_All", 82},
    {"HELP1", 83},
    {"HELP2", 84},
    {"HELP3", 85},
    {"Help4", 86},
    {"Help5", 87},
    {"Help_short_keys", 88},
    {"helphelpruspdf", 89},
};

constexpr CaptionEntry kPanelCaptions[] = {
    {"GroupBox0", 10},  {"Create_Model", 11},  {"Open_Model1", 12},   {"Favorite_Models", 13}, {"Save_Model", 14},
    {"SB_Exit", 16},    {"GroupBox2", 20},     {"Arg_Model", 121},    {"Time_Model", 122},     {"Kin_Model", 123},
    {"Mass_Mod", 124},  {"Force_Mod1", 125},   {"Moment_Model", 126}, {"GB_Modes", 130},       {"Discreetly", 131},
    {"Period", 132},    {"Continuously", 133}, {"GroupBox1", 30},     {"GroupBox7", 210},      {"StrVM1", 211},
    {"GroupBox4", 220}, {"Plan_pol0", 221},    {"Zav_par0", 222},     {"Sum_par0", 223},       {"Raz_angle0", 224},
    {"Z_v0", 225},      {"GroupBox5", 230},    {"Din_1", 231},        {"KinSt", 232},          {"Din_2", 233},
    {"Reak_kp0", 234},  {"GroupBox6", 240},    {"Analyz_Par1", 241},  {"Synthesis_Par1", 242}, {"Prn_date0", 243},
    {"Point_s", 29},
};

// Hints; id -1 is the empty text.
constexpr CaptionEntry kHints[] = {
    {"Create_file_VLT", 994},
    {"Create_Model", 994},
    {"Open_Model1", 996},
    {"Favorite_Models", 997},
    {"Save_Model", 998},
    {"Arg_Model", 21},
    {"Time_Model", 22},
    {"Kin_Model", 23},
    {"Mass_Mod", 24},
    {"Discreetly", 41},
    {"Period", 42},
    {"Continuously", 43},
    {"StrVM1", 31},
    {"Plan_pol0", 32},
    {"Zav_par0", 33},
    {"Sum_par0", 34},
    {"Raz_angle0", 35},
    {"Z_v0", 36},
    {"Din_1", 37},
    {"KinSt", 38},
    {"Din_2", 39},
    {"Reak_kp0", 3320},
    {"Analyz_Par1", 391},
    {"Synthesis_Par1", 392},
    {"Prn_date0", 393},
    {"GroupBox2", -1},
    {"Force_Mod1", -1},
    {"Moment_Model", -1},
    {"GB_Modes", -1},
    {"GroupBox1", -1},
    {"GroupBox7", -1},
    {"GroupBox4", -1},
    {"GroupBox5", -1},
    {"GroupBox6", -1},
};

// Tool buttons that toggle a window, with their toggle group numbers.
struct ToggleEntry {
  const char* button;
  ChildWindowId id;
  int group;
};

constexpr ToggleEntry kToggles[] = {
    {"Create_Model", ChildWindowId::DateNVvod0, 11},
    {"Favorite_Models", ChildWindowId::OpenBase, 13},
    {"Arg_Model", ChildWindowId::ArgumentMod, 15},
    {"Time_Model", ChildWindowId::TimeMod, 16},
    {"Kin_Model", ChildWindowId::KinemMod, 17},
    {"Mass_Mod", ChildWindowId::Massa, 18},
    {"Force_Mod1", ChildWindowId::ForceMod, 19},
    {"Moment_Model", ChildWindowId::MomentsMod, 20},
    {"Plan_pol0", ChildWindowId::ModPLanPol, 21},
    {"Zav_par0", ChildWindowId::ModZavPar, 22},
    {"Sum_par0", ChildWindowId::ModSum, 23},
    {"Raz_angle0", ChildWindowId::ModAngle, 24},
    {"Z_v0", ChildWindowId::ModZV, 25},
    {"Din_1", ChildWindowId::ModEng, 31},
    {"KinSt", ChildWindowId::ModPlanReak, 32},
    {"Din_2", ChildWindowId::ModDin2, 33},
    {"Prn_date0", ChildWindowId::PrnForm, 41},
    {"Analyz_Par1", ChildWindowId::AnalyzParF, 42},
    {"StrVM1", ChildWindowId::StrVM, 43},
    {"Synthesis_Par1", ChildWindowId::ParSintez, 44},
    {"Point_s", ChildWindowId::PointsMod, 45},
    {"Reak_kp0", ChildWindowId::ModZavRV, 46},
};

// Menu items that press a tool button.
struct PressEntry {
  const char* item;
  const char* button;
};

constexpr PressEntry kPresses[] = {
    {"Create_file_VLT", "Create_Model"},
    {"OpenBaseMenu", "Favorite_Models"},
    {"Print_Mod", "Prn_date0"},
    {"Prn_date", "Prn_date0"},
    {"Vvod_Arg", "Arg_Model"},
    {"Vvod_time", "Time_Model"},
    {"Vvod_Kinem_Mod", "Kin_Model"},
    {"Mass_MI", "Mass_Mod"},
    {"Force_Model", "Force_Mod1"},
    {"Moment_Mod", "Moment_Model"},
    {"Vvod_Points", "Point_s"},
    {"Str_vect_mod", "StrVM1"},
    {"Plan_Pol", "Plan_pol0"},
    {"Zav_par", "Zav_par0"},
    {"Summa_par", "Sum_par0"},
    {"Raz_engle", "Raz_angle0"},
    {"Z_V", "Z_v0"},
    {"Pr_nagr_iner_chart", "Din_1"},
    {"Godograf", "KinSt"},
    {"Calk_dinam_par", "Din_2"},
    {"Reak_kp", "Reak_kp0"},
    {"AnalyzPar", "Analyz_Par1"},
    {"Par_sintez1", "Synthesis_Par1"},
    {"Discrete_motion", "Discreetly"},
    {"Continuous_motion", "Period"},
    {"N_motion", "Continuously"},
};

// Menu items that open a window without a tool button.
struct OpenerEntry {
  const char* item;
  ChildWindowId id;
  int mode;
};

constexpr OpenerEntry kOpeners[] = {
    {"Vvod_Arg_pos", ChildWindowId::ArgumentDop, 0},
    {"Vvod_time_pos", ChildWindowId::TimeModDop, 0},
    {"Vvod_ypr", ChildWindowId::ModulusOfElasticity, 0},
    {"Vvod_dempf", ChildWindowId::ModulusOfDamping, 0},
    {"Vvod_elements", ChildWindowId::FieldsWorld, 0},
    {"Energe", ChildWindowId::ModPrNI, 0},
    {"Color_conf", ChildWindowId::ColorVC, 0},
    {"Param_calk", ChildWindowId::CFGForm, 0},
    {"Vvod_ed_izm", ChildWindowId::EdIzmForm, 0},
    {"Vvod_tek_dop", ChildWindowId::TekDopForm, 0},
    {"Avtor_name", ChildWindowId::DateNVvod0, 2},
    {"Print_conf", ChildWindowId::DateNVvod, 0},
    {"Law_DVS", ChildWindowId::DVSForm, 0},
    {"Law_L14", ChildWindowId::Law14Form, 0},
    {"Law_DVS1", ChildWindowId::DVSForm1, 0},
    {"Law_Compress", ChildWindowId::CompressorForm, 0},
    {"N11", ChildWindowId::RchForm, 0},
    {"N14", ChildWindowId::PrnFormN14, 0},
    {"Analiz_din", ChildWindowId::ADINForm, 0},
    {"HELP_All", ChildWindowId::FormHelp1, 0},
    {"HELP1", ChildWindowId::FormHelp2, 0},
    {"HELP2", ChildWindowId::FormHelp, 0},
    {"HELP3", ChildWindowId::FormHelpCalk, 0},
};

// Commands switched off for the whole run while DynParamsOff is 1: disabled, and hidden
// where the flag says so.
struct OffEntry {
  const char* name;
  bool hide;
};

constexpr OffEntry kDynOff[] = {{"Din_2", false},     {"Calk_dinam_par", false}, {"Vvod_ypr", true},
                                {"Vvod_dempf", true}, {"Vvod_elements", true},   {"Synthesis_Par1", true},
                                {"Par_sintez1", true}};
constexpr const char* kLayoutOff[] = {"N11", "N14"};
constexpr const char* kLayoutHidden[] = {"N11", "N14", "Energe", "Win_sort", "Help4", "Help5", "Help_short_keys"};

MdiChildForm* AsChild(QWidget* w) { return dynamic_cast<MdiChildForm*>(w); }

}  // namespace

std::string UserManualPath(const ProgramSettings& program, int language) {
  return (fs::path(program.ProgramDir) / "help" / (language == 1 ? "help_eng.pdf" : "help_rus.pdf")).string();
}

// ---- construction ---------------------------------------------------------------------

TVELT_main::TVELT_main() : MdiFrame(kDesignCaption), document_(std::make_unique<ModelDocument>()) {
  document_->SetHost(this);
  QFont f(QStringLiteral("sans"));
  f.setPixelSize(16);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);

  StatusBar1 = new PanelStatusBar(this, 4);
  setStatusBar(StatusBar1);
  for (int i = 0; i < 4; ++i) StatusBar1->SetPanelText(i, std::to_string(i + 1));
  // The solver messages read from the right; the clock sits at the right end without a bevel,
  // so its running time stays in view when the text is longer than the panel.
  StatusBar1->SetPanelRightToLeft(2, true);
  // The folder panel takes what the others leave (SizeStatusPanels).
  StatusBar1->SetStretchPanel(1);
  // A message (a run's problems) shows whole: its panel widens into the folder's and wraps.
  StatusBar1->SetPanelGrows(0, true);
  StatusBar1->SetPanelAlignment(3, PanelAlignment::Right);
  StatusBar1->SetPanelBevel(3, PanelBevel::None);
  Timer1 = new IntervalTimer(this, 1000, true);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  BuildMenu();
  BuildPanels();
  // The designed client area lies below the menu bar.
  resize(1067, 757 + menuBar()->sizeHint().height());
  SetStartValues();
  SizeStatusPanels();
  OnCanClose = [this] { return FormClose(); };
  OnChildKeepsOpen = [this](MdiChildForm* child) {
    ShowFailure(Text(ProgramMessage::WindowKeepsProgramOpen, {child->Caption()}));
  };
  SetFrameDoubleClick(*this, [this] { AboutClick(); });
  RegisterShellWindows();
  RefreshCommands();
  // Qt's own texts (standard buttons, pickers) speak the interface language.
  FollowInterfaceLanguage([this] { return state_.LangEnglish == 0; });
  LL_Read();
  FormCreate();
  startModelFiles_ = SavedModelFiles(*document_);
  followState_ = std::make_unique<AfterUserActions>([this] { FollowModelState(state_); });
}

TVELT_main::~TVELT_main() {
  followState_.reset();
  // Free the windows this frame opened while the buttons they raise still exist.
  for (int i = 0; i < static_cast<int>(ChildWindowId::Count); ++i) {
    const auto id = static_cast<ChildWindowId>(i);
    if (QWidget* w = (state_.*WindowInfo(id).flag).Recorded()) delete w;
  }
  // The other windows of the frame go now too, while the program state they clear their
  // flags in still exists.
  std::vector<QPointer<QWidget>> rest;
  for (int i = 0; i < ChildCount(); ++i) rest.emplace_back(Child(i));
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow()) rest.emplace_back(w);
  for (const QPointer<QWidget>& w : rest) delete w.data();
  document_->SetHost(nullptr);
  // Qt's texts no longer ask this window's state for the language.
  FollowInterfaceLanguage(nullptr);
}

std::string TVELT_main::Text(int id) const { return LangText(state_.LangEnglish, id); }
std::string TVELT_main::Text(ProgramMessage id, std::initializer_list<std::string_view> args) const {
  return LangText(state_.LangEnglish, id, args);
}

void TVELT_main::SetStartValues() {
  ModelDocument& doc = *document_;
  doc.ResetVectorTable();
  program_.DynParamsOff = 1;
  // Every config.ini setting from the settings table; author, title and report name in the
  // language the program starts in.
  SetConfigDefaults(doc.Config);
  doc.Config.CfgModelAuthor = Text(91);
  doc.Config.CfgModelTitle = Text(92);
  doc.Config.CfgTextReportName = Text(93);
  program_.RtfReportName = "P1_rep";
  program_.TitlePrefix = " VELT v.23.03.14 ";
  EnterDefaultModelFolder();
  doc.Model.PlanOptions.MouseMode = 0;
  ContinuousPlayActive(doc) = 0;
  SetPrintCfgDefaults(program_);
  ReadPrintCfg(program_, doc);
  // The default colour table goes to the program folder; a failed write is skipped.
  InitColorTableDefaults(doc.ColorTable, doc.ColorTableRows, state_.LangEnglish);
  program_.ReportImagesMode = 0;
  program_.RunStartText = ShortDateText() + "  " + ShortTimeText();
  state_.FileGroupExpanded = state_.ModesGroupExpanded = state_.InputGroupExpanded = state_.OutputPanelExpanded = 1;
  state_.StructureGroupExpanded = state_.KinematicsGroupExpanded = state_.DynamicsGroupExpanded = 1;
  PlacePanels();
  program_.ReportWithTables = 1;
  program_.ReportWithGraphs = 1;
  program_.ReportWithPoints = 0;
  program_.TrackVectorList = {0};
  program_.TrackVectorCount = 1;
  program_.PointSelection = {0};
  program_.PointSelectionCount = 1;
}

// The model folder named by the model ("default") is made in the program folder and
// becomes the open model's folder (its files are written when the user first works on the
// model, GiveStartModelFiles). A failure is reported; the model then has no folder.
void TVELT_main::EnterDefaultModelFolder() {
  const fs::path folder = VeltProgramDir() / ModelNameOf(document_->Model);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    ShowFailure(Text(ProgramMessage::FolderNotCreated, {folder.string(), SystemReason(state_.LangEnglish, ec)}));
    return;
  }
  document_->SetFolder(fs::absolute(folder).lexically_normal());
  startFolder_ = document_->Folder();
}

void TVELT_main::GiveStartModelFiles() {
  if (startFolder_.empty()) return;
  const bool startModel = document_->Folder() == startFolder_ && !document_->FolderReadOnly();
  startFolder_.clear();
  if (startModel) GiveStartModelItsFiles(*document_);
}

void TVELT_main::FormCreate() { InstallWheelAsArrowKeys(); }

void TVELT_main::FormShow() {
  if (::AskYesNo(kApplicationTitle, Text(0)))
    Load_file_VLTClick();
  else
    Create_file_VLTClick();
}

std::string TVELT_main::ClockText() const { return program_.RunStartText + "-" + ShortTimeText() + "     ."; }

void TVELT_main::Timer1Timer() { StatusBar1->SetPanelText(3, ClockText()); }

// The panels keep their widths whatever they show, so that a new text never moves another
// panel: each is as wide as the texts the program puts there in either language, and at least
// as wide as designed (the last operation's panel fits the model folder operations' texts);
// the folder panel takes the rest of the bar. A longer text (a path, a window's message) is
// cut to its own panel, whole in the panel's tooltip.
void TVELT_main::SizeStatusPanels() {
  const int designed[] = {140, 400, 260, 100};
  std::vector<std::string> texts[4];
  for (int language : {0, 1}) {
    for (int id : {2, 4, 6, 7, 8, 9}) texts[0].push_back(LangText(language, id));
    texts[0].push_back(LangText(language, ProgramMessage::PlanPictureSaved));
    for (int id : {202, 203}) texts[2].push_back(LangText(language, id));
    // The solver's text and the plan's note of a contour that did not close, at their widest.
    texts[2].push_back(ContourStatusText(language, 49, 30, 2));
    for (int id : {230612, 230614})
      texts[2].push_back(LangText(language, id) + "500" + LangText(language, 230613) + "-1.23457e-05 " +
                         LangText(language, 6100));
  }
  texts[3].push_back(ClockText());
  for (int i = 0; i < 4; ++i) {
    int width = designed[i];
    for (const std::string& text : texts[i]) width = std::max(width, StatusBar1->WidthToShow(i, text));
    StatusBar1->SetPanelWidth(i, width);
  }
}

bool TVELT_main::AskToSaveChanges() {
  if (!::AskYesNo(kApplicationTitle, Text(3))) return true;
  std::string error;
  const int before = messagesShown_;
  if (!SaveModelFolder(*document_, 0, &error)) {
    // The changes were not written (a model opened read-only, a write that failed): the
    // command stops after the message and the program stays with them, so the user can save
    // elsewhere with save as, or try again and answer No.
    if (messagesShown_ == before) ShowFailure(error.empty() ? Text(ProgramMessage::ModelNotSavedShort) : error);
    return false;
  }
  Status(0, Text(4));
  Status(1, lastPickedFolder_);
  return true;
}

bool TVELT_main::ReadyToReplaceModel() {
  WriteWindowEdits();
  return KeepUnsavedChanges();
}

void TVELT_main::WriteWindowEdits() {
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* holder = dynamic_cast<ModelEditsHolder*>(Child(i)); holder && !Child(i)->IsClosing())
      holder->WriteEditsIntoModel();
}

void TVELT_main::ModelLeaving() {
  // The run window steps the open model: its run ends with it, so no position of the old run
  // stands in it, in the old model's language, over the model put in its place. No window or
  // picture shows the old model as the new one's.
  if (state_.ALLRUNFormOpen) StopRunWindow();
  CloseModelWindows(keepAtModelChange_.data());
}

bool TVELT_main::KeepUnsavedChanges() {
  // Nothing to ask when a save would leave the folder as it is, nor for the model the program
  // started with while it is untouched: it holds nothing of the user's, whatever its folder
  // holds from an earlier run.
  if (UnsavedModelFiles(*document_).empty() || SavedFilesChangedSince(*document_, startModelFiles_).empty())
    return true;
  return AskToSaveChanges();
}

bool TVELT_main::FormClose() {
  // Asked to save only what a save would change (KeepUnsavedChanges); then asked to quit.
  if (!KeepUnsavedChanges()) return false;
  if (!::AskYesNo(kApplicationTitle, Text(5))) return false;
  LL_Write(program_.ProgramDir, state_.LangEnglish);
  return true;
}

void TVELT_main::F_ExitClick() { close(); }

// ---- language -------------------------------------------------------------------------

bool TVELT_main::LL_Read() {
  const LangIniReadResult r = ReadLangIni(LangIniPath(program_.ProgramDir), state_.LangEnglish);
  if (!r.read) return false;
  state_.LangEnglish = r.language;
  Konf_Local_Interface();
  return true;
}

void TVELT_main::SetLanguage(int language) {
  if (language == state_.LangEnglish) return;
  state_.LangEnglish = language;
  Konf_Local_Interface();
}

void TVELT_main::Konf_Local_Interface() {
  SyncQtTexts();
  for (const CaptionEntry& e : kMenuCaptions)
    if (MenuItem* item = Item(e.name)) item->SetCaption(Text(e.id));
  // The imports of earlier versions have texts of the program's own.
  Item("decoder_v6")->SetCaption(Text(ProgramMessage::ImportVersion300907Item));
  Item("old121208")->SetCaption(Text(ProgramMessage::ImportVersionBefore121208Item));
  for (const CaptionEntry& e : kPanelCaptions) {
    if (SpeedButton* b = Button(e.name)) b->SetCaption(Text(e.id));
    if (ToolGroup* g = Group(e.name)) g->SetCaption(Text(e.id));
  }
  for (const CaptionEntry& e : kHints) {
    const std::string hint = e.id < 0 ? std::string() : Text(e.id);
    if (MenuItem* item = Item(e.name)) item->SetHint(hint);
    if (SpeedButton* b = Button(e.name)) b->SetHint(hint);
    if (ToolGroup* g = Group(e.name)) g->SetHint(hint);
  }
}

// ---- panels and menu -------------------------------------------------------------------

ToolGroup* TVELT_main::AddGroup(QWidget* parent, const std::string& name, const std::string& caption) {
  auto* g = new ToolGroup(parent, caption);
  groups_[name] = g;
  return g;
}

SpeedButton* TVELT_main::AddButton(ToolGroup* group, const std::string& name, const std::string& caption,
                                   const std::string& hint, int top, int height) {
  auto* b = new SpeedButton(nullptr, caption);
  if (!hint.empty()) b->SetHint(hint);
  group->AddButton(b, 4, top, group->Width() - 8, height);
  buttons_[name] = b;
  return b;
}

void TVELT_main::BuildPanels() {
  InputPanel = new ToolPanel(this, ">", PanelSide::Left);
  pnToolBar = new PanelArea(InputPanel, kInputPanelWidth);
  pnToolBar->OnClick = [this] { pnToolBarClick(); };
  const int w = kInputPanelWidth - 4;

  GroupBox0 = AddGroup(pnToolBar, "GroupBox0", "Файл");
  GroupBox0->SetBounds(2, 1, w, 189);
  AddButton(GroupBox0, "Create_Model", " Создать", "Создать папку и файлы модели", 18, 42);
  AddButton(GroupBox0, "Open_Model1", " Открыть", "Открыть файлы модели", 60, 42);
  AddButton(GroupBox0, "Favorite_Models", "Избранное", "Открыть файлы модели", 102, 42);
  AddButton(GroupBox0, "Save_Model", "Сохранить", "Записать файлы модели", 144, 42);

  GroupBox2 = AddGroup(pnToolBar, "GroupBox2", "Ввод");
  GroupBox2->SetBounds(2, 202, w, 316);
  const char* inputs[][2] = {{"Arg_Model", "Аргументы"}, {"Time_Model", "Время"},    {"Kin_Model", "Кин.модель"},
                             {"Point_s", "Точки"},       {"Mass_Mod", "Масс. х-ки"}, {"Force_Mod1", "Силы"},
                             {"Moment_Model", "Моменты"}};
  for (int i = 0; i < 7; ++i) AddButton(GroupBox2, inputs[i][0], inputs[i][1], {}, 18 + 42 * i, 42);

  GB_Modes = AddGroup(pnToolBar, "GB_Modes", "Режимы");
  GB_Modes->SetBounds(2, 530, w, 148);
  AddButton(GB_Modes, "Discreetly", "покадрово", "Работа модели, продолжение по нажатию любой клавиши", 18, 42);
  AddButton(GB_Modes, "Period", "за период", "Один период работы модели", 60, 42);
  AddButton(GB_Modes, "Continuously", "непрерывно", "Непрерывный показ работы модели", 102, 42);

  auto* exitGroup = AddGroup(pnToolBar, "ExitArea", "");
  exitGroup->SetBounds(2, 682, w, 50);
  exitGroup->setFlat(true);
  AddButton(exitGroup, "SB_Exit", "Exit Выход", {}, 4, 42);

  // The panels' captions are set smaller than the window's font so they fit their buttons.
  QFont panelFont = font();
  panelFont.setPixelSize(11);
  InputPanel->setFont(panelFont);
  OutputPanel = new ToolPanel(this, "Вывод", PanelSide::Right);
  OutputPanel->setFont(panelFont);
  OutputArea = new PanelArea(OutputPanel, kOutputPanelWidth);
  GroupBox1 = AddGroup(OutputArea, "GroupBox1", "Вывод");
  GroupBox1->SetBounds(0, 0, kOutputPanelWidth, 745);
  GroupBox1->OnClick = [this] { GroupBox1Click(); };
  const int ow = kOutputPanelWidth - 8;
  GroupBox7 = AddGroup(GroupBox1, "GroupBox7", "Структура");
  GroupBox7->SetBounds(4, 16, ow, 66);
  AddButton(GroupBox7, "StrVM1", "Струк.форм.", {}, 18, 44);
  GroupBox4 = AddGroup(GroupBox1, "GroupBox4", "Кинематика");
  GroupBox4->SetBounds(4, 86, ow, 253);
  const char* kin[][2] = {{"Plan_pol0", "Планы пол."},
                          {"Zav_par0", "Зав. парам."},
                          {"Sum_par0", "Сум. парам."},
                          {"Raz_angle0", "Разн. углов"},
                          {"Z_v0", "Параметр"}};
  for (int i = 0; i < 5; ++i) AddButton(GroupBox4, kin[i][0], kin[i][1], {}, 18 + 46 * i, 46);
  GroupBox5 = AddGroup(GroupBox1, "GroupBox5", "Динамика");
  GroupBox5->SetBounds(4, 343, ow, 237);
  const char* dyn[][2] = {
      {"Din_1", "Прив.нагр."}, {"KinSt", "Годографы"}, {"Din_2", "Дин.парам."}, {"Reak_kp0", "Реакции в кп"}};
  for (int i = 0; i < 4; ++i) AddButton(GroupBox5, dyn[i][0], dyn[i][1], {}, 18 + 54 * i, 54);
  GroupBox6 = AddGroup(GroupBox1, "GroupBox6", "Все данные");
  GroupBox6->SetBounds(4, 592, ow, 150);
  AddButton(GroupBox6, "Analyz_Par1", "Анализ пар.", "Параметрический анализ", 18, 42);
  AddButton(GroupBox6, "Synthesis_Par1", "Синтез пар.", "Параметрический синтез", 60, 42);
  AddButton(GroupBox6, "Prn_date0", "Печать ", "Печать исходных данных и результатов расчета", 102, 42);

  GroupBox0->OnClick = [this] { GroupBox0Click(); };
  GroupBox2->OnClick = [this] { GroupBox2Click(); };
  GB_Modes->OnClick = [this] { GB_ModesClick(); };
  GroupBox7->OnClick = [this] { GroupBox7Click(); };
  GroupBox4->OnClick = [this] { GroupBox4Click(); };
  GroupBox5->OnClick = [this] { GroupBox5Click(); };

  // Toggle groups: a window's button stays down while its window is open.
  for (const ToggleEntry& t : kToggles) {
    SpeedButton* b = Button(t.button);
    b->SetGroupIndex(t.group);
    toggles_[b] = t.id;
    b->OnClick = [this, b] { ToggleClick(b); };
  }
  Button("Create_Model")->OnClick = [this] { Create_ModelClick(); };
  for (const char* name : {"Discreetly", "Period", "Continuously"}) Button(name)->SetGroupIndex(1);
  Button("Discreetly")->SetAllowAllUp(true);
  Button("Discreetly")->OnClick = [this] { RunModeClick(0); };
  Button("Period")->OnClick = [this] { RunModeClick(1); };
  Button("Continuously")->OnClick = [this] { RunModeClick(2); };
  // Every button shows its picture above its caption, the exit button below it.
  for (const auto& [name, button] : buttons_) {
    ImageCanvas picture(kButtonPictureWidth, kButtonPictureHeight, kButtonPictureKey);
    if (DrawButtonPicture(name, picture)) button->SetPicture(picture, name == "SB_Exit");
  }
  Button("Open_Model1")->OnClick = [this] { Load_file_VLTClick(); };
  Button("Save_Model")->OnClick = [this] { Save_file_VLTClick(); };
  Button("SB_Exit")->OnClick = [this] { F_ExitClick(); };
}

void TVELT_main::BuildMenu() {
  MainMenu1 = new MainMenu(this);
  MainMenu& m = *MainMenu1;
  auto item = [&m](const char* name, const char* caption, const char* shortcut = "") {
    return m.AddItem(name, caption, shortcut);
  };
  m.AddMenu("File_IO", "Файл");
  item("Create_file_VLT", "Создать", "Ctrl+N");
  item("Load_file_VLT", "Открыть", "Ctrl+L");
  item("OpenBaseMenu", "Избранные модели", "Ctrl+F");
  item("Save_file_VLT", "Записать", "Ctrl+S");
  item("Save_file_VLT_as", "Записать как ...");
  m.AddSeparator();
  item("decoder_v6", "Считать файл ВЕЛТ-old (версия от 30.09.07)");
  item("old121208", "Считать файл ВЕЛТ-old (версии до 12.12.08)");
  item("N7", "Записать обм.файл");
  item("N6", "Открыть обм. файл");
  m.AddSeparator();
  item("Print_Mod", "Печать", "Ctrl+P");
  item("F_Exit", "Выход", "Alt+F4");

  m.AddMenu("Windows_I", "Окна ввода");
  item("Vvod_Arg", "Аргументы модели", "Ctrl+1");
  item("Vvod_time", "Время работы модели", "Ctrl+2");
  item("Vvod_Kinem_Mod", "Кинематическая модель", "Ctrl+3");
  item("Mass_MI", "Массы и моменты инерции", "Ctrl+4");
  item("Force_Model", "Силы", "Ctrl+5");
  item("Moment_Mod", "Моменты", "Ctrl+6");
  item("Vvod_Points", "Точки", "Ctrl+7");
  item("Vvod_Arg_pos", "Аргументы одного положения", "Ctrl+8");
  item("Vvod_time_pos", "Время одного положения", "Ctrl+9");
  item("Vvod_ypr", "Упругость");
  item("Vvod_dempf", "Демпфирование");
  item("Vvod_elements", "Элементы");

  m.AddMenu("Windows_O", "Окна вывода");
  item("Str_vect_mod", "Структура векторной модели", "Ctrl+7");
  item("Plan_Pol", "Планы положений", "Ctrl+8");
  item("Zav_par", "Зависимости параметров", "Ctrl+9");
  item("Summa_par", "Сложение параметров ", "Ctrl+A");
  item("Raz_engle", "Разность углов векторов ", "Ctrl+B");
  item("Z_V", "Приращения параметра вектора,1-я и 2-я производная", "Ctrl+D");
  item("Pr_nagr_iner_chart", "Приведен.нагрузки, инерц. и энерг.характеристики", "Ctrl+G");
  item("Calk_dinam_par", "Расчет динамических параметров", "Ctrl+H");
  item("Godograf", "Нагрузки, реакции, годографы", "Ctrl+K");
  item("Reak_kp", "Реакции в кинематиечксих парах", "Ctrl+L");
  item("AnalyzPar", "Анализ параметров", "Ctrl+M");
  item("Par_sintez1", "Параметрический синтез", "Ctrl+Z");
  item("Prn_date", "Печать - Вывод всех данных модели", "Ctrl+P");
  item("Energe", "Устар. Приведенные нагрузки и инер.характеристики");

  m.AddMenu("Modes", "Режимы");
  item("Discrete_motion", "Работа модели покадрово по одному положению");
  item("Continuous_motion", "Работа модели за один период");
  item("N_motion", "Непрерывный показ работы модели");

  m.AddMenu("Extensions", "Внешние расчетные модули ");
  item("Law_DVS", "Параметры рабочих камер ДВС");
  item("Law_L14", " Механизм управления створкой реактивного сопла");
  item("Law_DVS1", "Параметры рабочих камер ДВС, уточненный");
  item("Law_Compress", "Параметры компрессора");
  for (const char* law : {"Law_2", "Law_3"}) {
    const bool two = std::string(law) == "Law_2";
    MenuItem* sub = m.AddSubmenu(law, two ? "Закон движения №2" : "Закон движения №3");
    m.AddItem(std::string(law) + "_open", "Открыть файл закона движения", {}, sub);
    m.AddItem(std::string(law) + "_save", "Записать файл закона движения", {}, sub);
    m.AddItem(std::string(law) + "_params", two ? "Параметры закона движения №2" : "Параметры закона движения №3", {},
              sub);
  }
  item("N11", "Реакции");
  item("N14", "Расчет зубчатого соединения");
  item("Analiz_din", "Анализ динамики");

  m.AddMenu("Configuration", "Конфигурация");
  item("Param_calk", "Параметры расчета");
  item("Vvod_ed_izm", "Единицы измерения");
  item("Vvod_tek_dop", "Текущие допуски");
  item("Avtor_name", "Автор и название модели");
  item("Print_conf", "Настройка параметров печати");
  item("Color_conf", "Цветовая палитра");
  item("Eraser_conf", "Сброс параметров модели по умолчанию");

  m.AddMenu("Windows_tools", "Окна");
  item("Win_cascad", "Каскaдом");
  item("Win_par", "Паркетом");
  item("Win_min", "Минимизировать все");
  item("Win_sort", "Упорядочить");
  item("CloseAll", "Закрыть всё");

  m.AddMenu("Help_com", "Справка");
  item("About", "О программе");
  item("HELP_All", "Общая");
  item("HELP1", "Обозначения кинематической модели, принятые в ВЕЛТ-е");
  item("HELP2", "Обозначения динамической модели, принятые в ВЕЛТ-е");
  item("HELP3", "Правила ввода таблиц значений при вводе аргументов, времени, сил и моментов");
  item("Help4", "Кинематика");
  item("Help5", "Динамика ");
  item("Help_short_keys", "Горячие клавиши");
  item("helphelpruspdf", "Инструкция пользователя help_rus.pdf из папки HELP");

  // What the items do.
  Item("Load_file_VLT")->OnClick = [this] { Load_file_VLTClick(); };
  Item("Save_file_VLT")->OnClick = [this] { Save_file_VLTClick(); };
  Item("Save_file_VLT_as")->OnClick = [this] { Save_file_VLT_asClick(); };
  Item("decoder_v6")->OnClick = [this] { decoder_v6Click(); };
  Item("old121208")->OnClick = [this] { old121208Click(); };
  Item("F_Exit")->OnClick = [this] { F_ExitClick(); };
  Item("Eraser_conf")->OnClick = [this] { Eraser_confClick(); };
  Item("Win_cascad")->OnClick = [this] { Win_cascadClick(); };
  Item("Win_par")->OnClick = [this] { Win_parClick(); };
  Item("Win_min")->OnClick = [this] { Win_minClick(); };
  Item("CloseAll")->OnClick = [this] { CloseAllClick(); };
  Item("About")->OnClick = [this] { AboutClick(); };
  Item("helphelpruspdf")->OnClick = [this] { helphelpruspdfClick(); };
  for (const PressEntry& p : kPresses) {
    const std::string button = p.button;
    Item(p.item)->OnClick = [this, button] { PressButton(Button(button)); };
  }
  for (const OpenerEntry& o : kOpeners) {
    const ChildWindowId id = o.id;
    const int mode = o.mode;
    Item(o.item)->OnClick = [this, id, mode] { OpenClick(id, mode); };
  }
}

MenuItem* TVELT_main::Item(const std::string& name) const { return MainMenu1 ? MainMenu1->Find(name) : nullptr; }

SpeedButton* TVELT_main::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

ToolGroup* TVELT_main::Group(const std::string& name) const {
  auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second;
}

std::string TVELT_main::StatusText(int panel) const { return StatusBar1->PanelText(panel); }

void TVELT_main::RefreshCommands() {
  for (const ToggleEntry& t : kToggles) Button(t.button)->setEnabled(IsWindowAvailable(t.id));
  for (const PressEntry& p : kPresses) Item(p.item)->SetEnabled(Button(p.button)->isEnabled());
  const bool runAvailable = IsWindowAvailable(ChildWindowId::ALLRUNForm);
  for (const char* name : {"Discreetly", "Period", "Continuously"}) Button(name)->setEnabled(runAvailable);
  for (const char* name : {"Discrete_motion", "Continuous_motion", "N_motion"}) Item(name)->SetEnabled(runAvailable);
  for (const OpenerEntry& o : kOpeners) Item(o.item)->SetEnabled(IsWindowAvailable(o.id));
  // Commands of windows that the program keeps switched off stay off whatever is registered.
  if (program_.DynParamsOff == 1) {
    for (const OffEntry& e : kDynOff) {
      if (SpeedButton* b = Button(e.name)) {
        b->setEnabled(false);
        if (e.hide) b->hide();
      }
      if (MenuItem* i = Item(e.name)) {
        i->SetEnabled(false);
        if (e.hide) i->SetVisible(false);
      }
    }
  }
  for (const char* name : kLayoutOff) Item(name)->SetEnabled(false);
  for (const char* name : kLayoutHidden) Item(name)->SetVisible(false);
  // Items without handlers do nothing; the about box and the manual need no window.
}

// ---- folding --------------------------------------------------------------------------

void TVELT_main::GroupBox0Click() {
  if (document_->Config.CfgFixInnerPanels != 0) return;
  state_.FileGroupExpanded = !state_.FileGroupExpanded;
  Konf_menu();
}

void TVELT_main::GroupBox2Click() {
  if (document_->Config.CfgFixInnerPanels != 0) return;
  state_.InputGroupExpanded = !state_.InputGroupExpanded;
  Konf_menu();
}

void TVELT_main::GB_ModesClick() {
  if (document_->Config.CfgFixInnerPanels != 0) return;
  state_.ModesGroupExpanded = !state_.ModesGroupExpanded;
  Konf_menu();
}

void TVELT_main::GroupBox4Click() {
  if (document_->Config.CfgFixInnerPanels != 0) return;
  state_.KinematicsGroupExpanded = !state_.KinematicsGroupExpanded;
  Konf_menu();
}

void TVELT_main::GroupBox5Click() {
  if (document_->Config.CfgFixInnerPanels != 0) return;
  state_.DynamicsGroupExpanded = !state_.DynamicsGroupExpanded;
  Konf_menu();
}

void TVELT_main::GroupBox7Click() {
  state_.StructureGroupExpanded = !state_.StructureGroupExpanded;
  Konf_menu();
}

void TVELT_main::GroupBox1Click() {
  if (document_->Config.CfgFixOutputPanel == 0) state_.OutputPanelExpanded = !state_.OutputPanelExpanded;
  Konf_menu();
}

void TVELT_main::pnToolBarClick() {
  if (document_->Config.CfgFixInputPanel != 0) return;
  pnToolBar->SetWidth(pnToolBar->Width() == kInputPanelNarrow ? kInputPanelWidth : kInputPanelNarrow);
}

void TVELT_main::Konf_menu() {
  GroupBox0->SetTop(1);
  GroupBox0->SetHeight(state_.FileGroupExpanded ? 189 : kFoldedGroup);
  GroupBox2->SetTop(GroupBox0->Bottom() + 12);
  GroupBox2->SetHeight(state_.InputGroupExpanded ? 316 : kFoldedGroup);
  GB_Modes->SetTop(GroupBox2->Bottom() + 12);
  GB_Modes->SetHeight(state_.ModesGroupExpanded ? 148 : kFoldedGroup);
  if (!state_.OutputPanelExpanded) {
    OutputArea->SetWidth(kOutputPanelFolded);
    GroupBox1->SetWidth(kOutputPanelFolded);
    return;
  }
  OutputArea->SetWidth(kOutputPanelWidth);
  GroupBox1->SetWidth(kOutputPanelWidth);
  GroupBox7->SetTop(16);
  GroupBox7->SetHeight(state_.StructureGroupExpanded ? 66 : kFoldedGroup);
  GroupBox4->SetTop(GroupBox7->Bottom() + 4);
  GroupBox4->SetHeight(state_.KinematicsGroupExpanded ? 253 : kFoldedGroup);
  GroupBox5->SetTop(GroupBox4->Bottom() + 4);
  GroupBox5->SetHeight(state_.DynamicsGroupExpanded ? 237 : kFoldedGroup);
  GroupBox6->SetTop(GroupBox5->Bottom() + 12);
}

void TVELT_main::PlacePanels() {
  InputPanel->DockTo(document_->Config.CfgInputPanelSide == 1 ? PanelSide::Right : PanelSide::Left);
  OutputPanel->DockTo(document_->Config.CfgOutputPanelSide == 1 ? PanelSide::Right : PanelSide::Left);
}

// ---- model commands -------------------------------------------------------------------

void TVELT_main::ShowDerivMethod() { Status(2, Text(document_->Model.DerivMethod != 0 ? 202 : 203)); }

void TVELT_main::ShowFailure(const std::string& text) {
  ShowError(kApplicationTitle, text);
  Status(0, text);
}

void TVELT_main::Load_file_VLTClick(const std::string& startFolder, const QWidget* keep) {
  // The favourites window gives the folder of its entry; a folder that is gone starts the
  // picker where every other open starts.
  std::error_code ec;
  const bool given = !startFolder.empty() && fs::is_directory(startFolder, ec);
  const auto folder = ::PickFolder(Text(1), given ? startFolder : ModelPickerStart(program_));
  if (!folder) return;
  NoteModelPlace(program_, *folder);
  if (!ReadyToReplaceModel()) return;
  std::string error;
  const int before = messagesShown_;
  keepAtModelChange_ = keep;
  const OpenOutcome outcome = OpenModelFolderAsking(*document_, *folder, &error);
  keepAtModelChange_ = nullptr;
  // A folder the user chose not to make a model in: the open model stays, as if nothing was
  // picked.
  if (outcome == OpenOutcome::Declined) return;
  if (outcome == OpenOutcome::Refused) {
    // The model that stays open keeps its status bar: the failure is told in a box only.
    if (messagesShown_ == before)
      ShowError(kApplicationTitle, error.empty() ? Text(ProgramMessage::FolderNotOpenedShort) : error);
    return;
  }
  lastPickedFolder_ = *folder;
  Status(0, Text(2));
  Status(1, *folder);
  ShowDerivMethod();
}

void TVELT_main::Save_file_VLTClick() {
  // The windows stay open; what their closes would write goes into the model first.
  WriteWindowEdits();
  std::string error;
  const int before = messagesShown_;
  if (!SaveModelFolder(*document_, 0, &error)) {
    if (messagesShown_ == before) ShowFailure(error.empty() ? Text(ProgramMessage::ModelNotSavedShort) : error);
    return;
  }
  Status(0, Text(4));
  Status(1, lastPickedFolder_);
  ShowDerivMethod();
}

void TVELT_main::Save_file_VLT_asClick() {
  // The copy takes the start model's series along.
  GiveStartModelFiles();
  document_->Model.FileOpMode = 2;
  std::string error;
  const int before = messagesShown_;
  if (!SaveModelFolder(*document_, 2, &error) && messagesShown_ == before && !error.empty()) ShowFailure(error);
}

namespace {

constexpr const char* kOldModelTitle = "ВЕЛТ3  Открыть файл данных предыдущих версий";
constexpr const char* kOldModelFilter = "Данные для модели ВЕЛТа (*.vlt);;Все файлы (*)";

}  // namespace

void TVELT_main::decoder_v6Click() { ImportOldModelClick(1); }
void TVELT_main::old121208Click() { ImportOldModelClick(2); }

void TVELT_main::ImportOldModelClick(int mode) {
  const std::string file = PickOldModelFile();
  if (file.empty() || !ReadyToReplaceModel()) return;
  std::string error;
  const int before = messagesShown_;
  if (!ImportOldModel(*document_, mode, file, &error) && messagesShown_ == before && !error.empty()) ShowFailure(error);
}

// The passport window in create mode holds the new model's author and title itself and
// gives them to the model only once the new folder is made, so the open model keeps its
// own until then.
void TVELT_main::Create_ModelClick() { ToggleClick(Button("Create_Model")); }

void TVELT_main::Create_file_VLTClick() {
  SpeedButton* b = Button("Create_Model");
  b->SetDown(true);
  Create_ModelClick();
}

void TVELT_main::Eraser_confClick() { ResetModelSettings(document_->Model); }

// ---- child windows --------------------------------------------------------------------

QWidget* TVELT_main::CreateWindow(ChildWindowId id, SpeedButton* button, int mode, bool* maximise) {
  const WindowFactory* factory = FindWindowFactory(id);
  if (!factory) return nullptr;
  GiveStartModelFiles();
  const ChildWindowInfo& info = WindowInfo(id);
  *maximise = false;
  if (info.cascade) {
    for (int i = 0; i < ChildCount(); ++i)
      if (Child(i)->State() == WindowState::Maximized) *maximise = true;
    if (*maximise) Cascade();
  }
  QWidget* w = MakeWindow(*factory, OpenRequest{this, button, mode, document_.get(), this, &program_, &state_});
  if (!w) return nullptr;
  RecordWindow(id, w, button);
  if (button) button->SetAllowAllUp(true);
  return w;
}

void TVELT_main::RecordWindow(ChildWindowId id, QWidget* w, SpeedButton* button) {
  SetOpenWindow(state_, id, w);
  // When the window goes, every button bound to its id comes up: the window may have been
  // opened by a menu item and brought forward by a button other than the one it was made with.
  std::vector<QPointer<SpeedButton>> raise;
  if (button) raise.emplace_back(button);
  for (const auto& [b, bound] : toggles_)
    if (bound == id && b != button) raise.emplace_back(b);
  WatchDestroyed(w, [this, id, w, raise] {
    // A window of the class recorded since is the open one now; its flag and buttons stay.
    WindowOpenFlag& flag = state_.*WindowInfo(id).flag;
    if (QWidget* now = flag.Recorded(); now && now != w) return;
    flag.Record(nullptr);
    flag = 0;
    for (const auto& b : raise) {
      if (!b) continue;
      b->SetAllowAllUp(true);
      b->SetDown(false);
    }
  });
}

QWidget* TVELT_main::ExistingWindow(ChildWindowId id) {
  const ChildWindowInfo& info = WindowInfo(id);
  if (!(state_.*info.flag)) return nullptr;
  if (QWidget* w = OpenWindow(state_, id)) return w;
  // Made by another caller: found among the MDI children and the windows the frame owns by
  // its class name, then recorded so that its close is noticed like any other.
  const auto matches = [&info](QWidget* w) {
    return w && (w->inherits(info.className) || w->objectName() == QLatin1String(info.className));
  };
  QWidget* found = nullptr;
  for (int i = 0; i < ChildCount() && !found; ++i) {
    MdiChildForm* c = Child(i);
    if (!c->IsClosing() && matches(c)) found = c;
  }
  if (!found) {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isWindow() && matches(w)) {
        found = w;
        break;
      }
  }
  if (found) RecordWindow(id, found, nullptr);
  return found;
}

void TVELT_main::BringWindowToFront(QWidget* window, bool maximise) {
  if (MdiChildForm* child = AsChild(window)) {
    child->Show();
    child->BringToFront();
    if (maximise) child->SetState(WindowState::Maximized);
  } else if (auto* tool = dynamic_cast<ToolWindow*>(window)) {
    tool->BringToFront();
  } else if (window) {
    window->show();
    window->raise();
  }
}

void TVELT_main::ToggleClick(SpeedButton* button) {
  auto it = toggles_.find(button);
  if (it == toggles_.end()) return;
  const ChildWindowId id = it->second;
  QWidget* window = ExistingWindow(id);
  if (button->Down()) {
    bool maximise = false;
    if (!window) {
      // A window whose flag is set is never made a second time, even when it cannot be found.
      if (!(state_.*WindowInfo(id).flag))
        window = CreateWindow(id, button, id == ChildWindowId::DateNVvod0 ? 1 : 0, &maximise);
      if (!window) {
        // The window cannot be opened (not available yet): the button does not stay down.
        button->SetAllowAllUp(true);
        button->SetDown(false);
        return;
      }
    }
    BringWindowToFront(window, maximise);
    // The button stays down with its window; a press on it raises it again.
    button->SetAllowAllUp(true);
    return;
  }
  if (!window) return;
  if (ChildCount() > 1 && ActiveChild() != window) {
    BringWindowToFront(window, false);
    button->SetDown(true);
    return;
  }
  if (MdiChildForm* child = AsChild(window))
    child->Close();
  else
    window->close();
}

void TVELT_main::PressButton(SpeedButton* button) {
  if (!button || !button->isEnabled()) return;
  button->SetDown(true);
  if (button->OnClick) button->OnClick();
}

void TVELT_main::OpenClick(ChildWindowId id, int mode) {
  QWidget* window = ExistingWindow(id);
  bool maximise = false;
  if (!window) {
    if (state_.*WindowInfo(id).flag) return;
    window = CreateWindow(id, nullptr, mode, &maximise);
    if (!window) return;
  }
  BringWindowToFront(window, maximise);
}

void TVELT_main::RaiseRunButtons() {
  for (const char* name : {"Discreetly", "Period", "Continuously"}) {
    SpeedButton* b = Button(name);
    b->SetAllowAllUp(true);
    b->SetDown(false);
  }
}

void TVELT_main::StopRunWindow() {
  RaiseRunButtons();
  ContinuousPlayActive(*document_) = 0;
  QWidget* w = OpenWindow(state_, ChildWindowId::ALLRUNForm);
  if (auto* run = dynamic_cast<TALL_RUN_form*>(w))
    run->Stop();
  else if (MdiChildForm* child = AsChild(w))
    child->Close();
  else if (w)
    w->close();
  ProcessPendingEvents();
}

void TVELT_main::RunModeClick(int mode) {
  const char* names[] = {"Discreetly", "Period", "Continuously"};
  SpeedButton* b = Button(names[mode]);
  if (!b->Down()) {
    if (state_.ALLRUNFormOpen) StopRunWindow();
    return;
  }
  for (int other = 0; other < 3; ++other)
    if (other != mode && !Button(names[other])->Down() && state_.ALLRUNFormOpen) StopRunWindow();
  if (state_.ALLRUNFormOpen) return;
  bool maximise = false;
  QWidget* w = CreateWindow(ChildWindowId::ALLRUNForm, b, mode, &maximise);
  if (!w) {
    b->SetAllowAllUp(true);
    b->SetDown(false);
    return;
  }
  // The stop above raised every mode button; the mode that runs shows pressed.
  b->SetDown(true);
  BringWindowToFront(w, false);
  b->SetAllowAllUp(true);
}

// ---- window arrangement, help -----------------------------------------------------------

void TVELT_main::Win_cascadClick() { Cascade(); }
void TVELT_main::Win_parClick() { Tile(); }

void TVELT_main::Win_minClick() {
  for (int i = ChildCount() - 1; i >= 0; --i) {
    MdiChildForm* c = Child(i);
    c->SetState(c->State() == WindowState::Minimized ? WindowState::Normal : WindowState::Minimized);
  }
}

// Every window of the frame goes: the run window through its stop, the MDI children from the
// last to the first as each one's own closing does (a settings window as its cancel), then
// the windows that stay on top of the frame (the report, law and help windows and the display
// dialogs). Each clears its own flag and raises its buttons on the way.
// Every child window and every tool window of the frame, last first; the run window alone
// stays, since only its own stop ends a run.
void TVELT_main::CloseAllClick() { CloseModelWindows(nullptr); }

void TVELT_main::CloseModelWindows(const QWidget* keep) {
  for (int i = ChildCount() - 1; i >= 0; --i)
    if (MdiChildForm* c = Child(i); c && c != keep) c->Dismiss();
  std::vector<QPointer<ToolWindow>> tools;
  for (ToolWindow* w : findChildren<ToolWindow*>(Qt::FindDirectChildrenOnly))
    if (w != keep && w->objectName() != "TALL_RUN_form") tools.emplace_back(w);
  for (const QPointer<ToolWindow>& w : tools)
    if (w) w->close();
  ProcessPendingEvents();
}

void TVELT_main::AboutClick() {
  if (!state_.AboutVELT) return;
  // The box is made once at start, before a model or the user may change the language.
  state_.AboutVELT->Local_Interface_About();
  state_.AboutVELT->ShowModal();
}

void TVELT_main::helphelpruspdfClick() {
  const std::string path = UserManualPath(program_, state_.LangEnglish);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ShowFailure(Text(ProgramMessage::ManualMissing, {path}));
    return;
  }
  const ViewerStart started = StartViewer(program_.ViewerProgram, {path}, state_.LangEnglish);
  if (!started.started) ShowFailure(started.error);
}

// ---- DocumentHost ---------------------------------------------------------------------

void TVELT_main::Status(int panel, const std::string& text) { StatusBar1->SetPanelText(panel, text); }
void TVELT_main::StatusPath(int panel, const std::string& path) { StatusBar1->SetPanelPath(panel, path); }

void TVELT_main::SolverStatus(const std::string& text) {
  // A text of the solver that no longer holds goes; another text put there since stays.
  if (text.empty() && !solverText_.empty() && StatusBar1->PanelText(2) == solverText_) StatusBar1->SetPanelText(2, {});
  if (!text.empty()) StatusBar1->SetPanelText(2, text);
  solverText_ = text;
}

void TVELT_main::CycleCloses() {
  // The folder panel shows again what the break line covered (the model's folder).
  for (int panel : {1, 2}) {
    std::string& shown = breakTexts_[panel];
    if (!shown.empty() && StatusBar1->PanelText(panel) == shown)
      StatusBar1->SetPanelText(panel, panel == 1 ? breakCovered_ : std::string());
    shown.clear();
  }
}

void TVELT_main::BreakStatus(int panel, const std::string& text) {
  if (panel == 1 && StatusBar1->PanelText(1) != breakTexts_[1]) breakCovered_ = StatusBar1->PanelText(1);
  StatusBar1->SetPanelText(panel, text);
  if (panel == 1 || panel == 2) breakTexts_[panel] = text;
}
void TVELT_main::Caption(const std::string& text) { SetCaption(program_.TitlePrefix + text); }

void TVELT_main::ModelStateChanged() {
  if (followState_) followState_->Soon();
}

void TVELT_main::PositionCountChanging() {
  for (int i = 0; i < ChildCount(); ++i)
    if (auto* holder = dynamic_cast<ModelEditsHolder*>(Child(i)); holder && !Child(i)->IsClosing())
      holder->BeforePositionCountChange();
}

bool TVELT_main::WalkGoesOn(int done, int total) {
  if (done >= total) {
    // The walk is over: its text goes.
    StatusBar1->SetPanelText(0, {});
    return true;
  }
  StatusBar1->SetPanelText(
      0, LangText(state_.LangEnglish, ProgramMessage::WalkProgress, {std::to_string(done), std::to_string(total)}));
  const bool stop = EscapePressedMeanwhile();
  if (stop) StatusBar1->SetPanelText(0, {});
  return !stop;
}

void TVELT_main::Message(const std::string& text) {
  ++messagesShown_;
  ShowError(kApplicationTitle, text);
}

bool TVELT_main::AskYesNo(const std::string& text) { return ::AskYesNo(kApplicationTitle, text); }

// The path typed names the new model folder, so the dialog starts among the model folders
// with the default name "Vlt".
std::string TVELT_main::PickSavePath(const std::string& title) {
  const auto path = ::PickSaveFile(title, "Все файлы (*)", (fs::path(ModelPickerStart(program_)) / "Vlt").string());
  if (!path || path->empty()) return {};
  NoteModelPlace(program_, *path);
  return *path;
}

std::string TVELT_main::PickOldModelFile() {
  const auto file = ::PickOpenFile(kOldModelTitle, kOldModelFilter, ModelPickerStart(program_));
  if (!file || file->empty()) return {};
  // The old model is converted in its own folder: that folder is the model folder chosen.
  NoteModelPlace(program_, fs::path(*file).parent_path().string());
  return *file;
}
