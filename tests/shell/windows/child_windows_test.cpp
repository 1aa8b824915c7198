// Child windows on demand: the toggle and opener rules, the cascade rule, the commands that
// wait for windows not yet registered, the menu items that press their buttons, shared
// shortcuts, the help windows and the user manual.
#include <QTest>

#include "model/config_ini.h"
#include "model/model_folder.h"
#include "platform/forms.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/text_controls.h"
#include "shell/calc/help_texts.h"
#include "shell/windows/about_velt.h"
#include "shell/windows/form_help.h"
#include "shell_test_support.h"
#include "tests/support/model_state.h"

namespace fs = std::filesystem;

namespace {

// A stand-in child window that counts how often windows of its class were made.
struct FakeWindows {
  int made = 0;
  // Starts at -1, a value the tests do not open with, so a mode of 1 or 2 found here must have
  // come through an OpenRequest.
  int lastMode = -1;
  WindowFactory Factory() {
    // The lambda keeps a pointer to this object, so a FakeWindows has to stay alive and in place
    // while its factory can still be called.
    return [this](const OpenRequest& r) -> QWidget* {
      ++made;
      lastMode = r.mode;
      auto* form = new MdiChildForm(r.frame, "fake");
      form->resize(200, 150);
      return form;
    };
  }
};

// Gives null both when no window with this id is open and when the open one is not an
// MdiChildForm. Tests that use the result at once have opened the window just before.
MdiChildForm* Form(const ProgramState& state, ChildWindowId id) {
  return dynamic_cast<MdiChildForm*>(OpenWindow(state, id));
}

// A window of the open model: it keeps what BindModel gave it.
class ModelWindow : public MdiChildForm, public ModelBound {
 public:
  explicit ModelWindow(MdiFrame* frame) : MdiChildForm(frame, "model window") {}
  // Counts its calls and keeps the request's pointers without owning what they point to, so a test
  // can compare them with the main window's own objects.
  void BindModel(const OpenRequest& request) override {
    ++binds;
    document = request.document;
    host = request.host;
    program = request.program;
  }
  int binds = 0;
  ModelDocument* document = nullptr;
  DocumentHost* host = nullptr;
  ProgramSettings* program = nullptr;
};

}  // namespace

// Gives every test two windows that can be opened, the plans and the dependencies, in a shown main
// window. All other window ids keep whatever registration they had, which is why some tests
// register a factory of their own.
class ChildWindowsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Both factories are registered before RefreshCommands, since that call is what brings the
    // buttons and menu items in line with the registered windows. A test that registers another
    // factory later has to call RefreshCommands again.
    RegisterWindowFactory(ChildWindowId::ModPLanPol, plans.Factory());
    RegisterWindowFactory(ChildWindowId::ModZavPar, deps.Factory());
    Main().show();
    Main().RefreshCommands();
  }

  // The user clicks a tool button.
  void Click(const char* name) {
    // The click goes through Qt's mouse events, as a user's would, and the pending events are then
    // handled so that the checks after it see the finished state.
    QTest::mouseClick(Main().Button(name), Qt::LeftButton);
    ProcessPendingEvents();
  }

  // Two separate counters, so a test can tell which of the two windows was made anew.
  FakeWindows plans, deps;
};

// The button is a toggle while its own window is the active child: the first click makes the
// window, the second closes it, the third makes another. That gives two windows made in three
// clicks, and the open flag and the pressed look of the button change together.
TEST_F(ChildWindowsTest, PlanButtonOnTheActiveWindowClosesIt) {
  Click("Plan_pol0");
  ASSERT_EQ(State().ModPLanPolOpen, 1);
  EXPECT_TRUE(Main().Button("Plan_pol0")->Down());
  EXPECT_EQ(Main().ActiveChild(), Form(State(), ChildWindowId::ModPLanPol));
  Click("Plan_pol0");
  EXPECT_EQ(State().ModPLanPolOpen, 0);
  EXPECT_FALSE(Main().Button("Plan_pol0")->Down());
  EXPECT_EQ(Main().ChildCount(), 0);
  Click("Plan_pol0");  // the next click makes a fresh window
  EXPECT_EQ(plans.made, 2);
}

// The same second click as in the toggle test, but with the other window in front: it must raise
// the plan window instead of closing it. The flag stays 1, the button stays down and the count
// stays at 1.
TEST_F(ChildWindowsTest, PlanButtonWithAnotherChildActiveRaisesIt) {
  Click("Plan_pol0");
  Click("Zav_par0");
  ASSERT_EQ(Main().ActiveChild(), Form(State(), ChildWindowId::ModZavPar));
  Click("Plan_pol0");
  EXPECT_EQ(State().ModPLanPolOpen, 1);
  EXPECT_TRUE(Main().Button("Plan_pol0")->Down());
  EXPECT_EQ(Main().ActiveChild(), Form(State(), ChildWindowId::ModPLanPol));
  EXPECT_EQ(plans.made, 1);
}

// The close starts from the window and not from the button, so the flag and the button have to
// follow the window by themselves.
TEST_F(ChildWindowsTest, ClosingByItsCloseBoxRaisesTheButton) {
  Click("Plan_pol0");
  Form(State(), ChildWindowId::ModPLanPol)->Close();
  ProcessPendingEvents();
  EXPECT_EQ(State().ModPLanPolOpen, 0);
  EXPECT_FALSE(Main().Button("Plan_pol0")->Down());
}

// A new window takes over the maximised state of the child that was active, and that child is
// cascaded back. The second half shows that this applies to making a window only, not to bringing
// one forward.
TEST_F(ChildWindowsTest, MaximisedChildMakesTheNewOneOpenMaximisedAfterCascade) {
  Click("Zav_par0");
  Form(State(), ChildWindowId::ModZavPar)->SetState(WindowState::Maximized);
  Click("Plan_pol0");
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol)->State(), WindowState::Maximized);
  EXPECT_NE(Form(State(), ChildWindowId::ModZavPar)->State(), WindowState::Maximized);  // cascaded
  // An open window brought forward by its menu item is not made again nor maximised.
  Form(State(), ChildWindowId::ModPLanPol)->SetState(WindowState::Normal);
  // With both children back to normal size, the menu item may only change which one is active: the
  // count stays at 1 and the state stays Normal.
  Form(State(), ChildWindowId::ModZavPar)->SetState(WindowState::Normal);
  Main().Item("Plan_Pol")->Click();
  EXPECT_EQ(plans.made, 1);
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol)->State(), WindowState::Normal);
  EXPECT_EQ(Main().ActiveChild(), Form(State(), ChildWindowId::ModPLanPol));
}

// Only the plan and dependency windows have factories from the fixture, so their commands are
// enabled while those of the argument and mass windows are not.
TEST_F(ChildWindowsTest, CommandsOfMissingWindowsWaitDisabled) {
  TVELT_main& w = Main();
  EXPECT_TRUE(w.Button("Plan_pol0")->isEnabled());
  EXPECT_TRUE(w.Item("Plan_Pol")->Enabled());
  EXPECT_FALSE(w.Button("Arg_Model")->isEnabled());
  EXPECT_FALSE(w.Item("Vvod_Arg")->Enabled());
  EXPECT_FALSE(w.Button("Mass_Mod")->isEnabled());
  // The shell's own windows wait for nothing.
  EXPECT_TRUE(w.Item("Param_calk")->Enabled());
  EXPECT_TRUE(w.Button("Discreetly")->isEnabled());
  EXPECT_TRUE(w.Item("HELP_All")->Enabled());
  EXPECT_TRUE(w.Item("About")->Enabled());
  // Switched off for the whole run, registered or not.
  RegisterWindowFactory(ChildWindowId::ModDin2, plans.Factory());
  // Registration followed by a refresh enables an ordinary command. These must stay disabled or
  // hidden even so, which shows that their state does not depend on a factory.
  RegisterWindowFactory(ChildWindowId::ModulusOfElasticity, plans.Factory());
  w.RefreshCommands();
  EXPECT_FALSE(w.Button("Din_2")->isEnabled());
  EXPECT_FALSE(w.Item("Calk_dinam_par")->Enabled());
  EXPECT_FALSE(w.Item("Vvod_ypr")->Visible());
  EXPECT_TRUE(w.Button("Synthesis_Par1")->isHidden());
  EXPECT_FALSE(w.Item("N14")->Visible());
  EXPECT_FALSE(w.Item("Energe")->Visible());
}

// Opening from the menu must leave the same state as a click on the tool button: one window, its
// flag at 1 and StrVM1 down, so that the next click on the button finds it pressed.
TEST_F(ChildWindowsTest, StructureMenuItemPressesItsButtonFirst) {
  FakeWindows structure;
  RegisterWindowFactory(ChildWindowId::StrVM, structure.Factory());
  Main().RefreshCommands();
  Main().Item("Str_vect_mod")->Click();
  EXPECT_EQ(structure.made, 1);
  EXPECT_EQ(State().StrVMOpen, 1);
  EXPECT_TRUE(Main().Button("StrVM1")->Down());
}

// The names of items and buttons cross over here: the item Continuous_motion starts mode 1 and
// presses Period, while N_motion starts mode 2 and presses Continuously. Both modes share the id
// ALLRUNForm, so a change of mode replaces the window: the count goes from 1 to 2 and the flag is
// still 1.
TEST_F(ChildWindowsTest, RunModeMenuItemsStartTheirMode) {
  FakeWindows run;
  RegisterWindowFactory(ChildWindowId::ALLRUNForm, run.Factory());
  Main().RefreshCommands();
  Main().Item("Continuous_motion")->Click();
  EXPECT_EQ(run.made, 1);
  EXPECT_EQ(run.lastMode, 1);
  EXPECT_TRUE(Main().Button("Period")->Down());
  // Another mode stops the running one and starts its own.
  Main().Item("N_motion")->Click();
  EXPECT_EQ(run.made, 2);
  EXPECT_EQ(run.lastMode, 2);
  EXPECT_EQ(State().ALLRUNFormOpen, 1);
  EXPECT_TRUE(Main().Button("Continuously")->Down());
  EXPECT_FALSE(Main().Button("Period")->Down());
  // Raising the pressed mode's button stops the run.
  Click("Continuously");
  EXPECT_EQ(State().ALLRUNFormOpen, 0);
  EXPECT_FALSE(Main().Button("Continuously")->Down());
}

// Two commands share one window here: Create_file_VLT makes it in mode 1, and Avtor_name would
// make it in mode 2 but finds it already open.
TEST_F(ChildWindowsTest, PassportOpensInCreateOrEditModeAndKeepsItsMode) {
  FakeWindows passport;
  RegisterWindowFactory(ChildWindowId::DateNVvod0, passport.Factory());
  Main().RefreshCommands();
  Main().Item("Create_file_VLT")->Click();
  EXPECT_EQ(passport.lastMode, 1);
  EXPECT_TRUE(Main().Button("Create_Model")->Down());
  // A marker in the open model's configuration: if the second create command reset the passport,
  // this text would be gone at the check below.
  Main().Document().Config.CfgModelAuthor = "someone";
  Main().Item("Avtor_name")->Click();  // brings it forward, no new window, no mode switch
  EXPECT_EQ(passport.made, 1);
  // Pressing create again brings the window forward; the open model keeps its passport (the
  // window holds the new model's texts).
  Main().Item("Create_file_VLT")->Click();
  EXPECT_EQ(Main().Document().Config.CfgModelAuthor, "someone");
  EXPECT_EQ(passport.made, 1);
}

// Every window the main window makes gets the open model from its request, once; opening
// another model refills that same document, so the window stays bound to the open model.
TEST_F(ChildWindowsTest, WindowsAreBoundToTheOpenModelOnce) {
  // The factory writes the new window here through a captured reference, so the test can look at
  // the very object the main window received.
  ModelWindow* made = nullptr;
  RegisterWindowFactory(ChildWindowId::ModSum, [&made](const OpenRequest& r) -> QWidget* {
    made = new ModelWindow(r.frame);
    return made;
  });
  Main().RefreshCommands();
  Click("Sum_par0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->binds, 1);
  EXPECT_EQ(made->document, &Main().Document());
  // The main window is itself the host. The cast gives the address of its DocumentHost part, which
  // is the pointer type the window keeps.
  EXPECT_EQ(made->host, static_cast<DocumentHost*>(&Main()));
  EXPECT_EQ(made->program, &Main().Program());
  Click("Zav_par0");
  Click("Sum_par0");  // brought forward, not made or bound again
  EXPECT_EQ(made->binds, 1);

  const fs::path folder = home_ / "gear";
  std::string error;
  // The answer is queued before the call, because the question about creating the folder's model
  // is asked inside OpenModel.
  DialogScript::Push(DialogAnswer::Yes());  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
  // The address is the same as before while the content is new: the name read through the window's
  // old pointer is now that of the folder, \"gear\".
  EXPECT_EQ(made->document, &Main().Document());
  EXPECT_EQ(ModelNameOf(made->document->Model), "gear");
}

// One expected pair: the key as text, and the name of the menu item that must answer to it.
struct ShortcutCase {
  const char* key;
  const char* item;
};

// Joins the shell fixture with a parameter, so each pair runs as a test of its own with its own
// set-up.
class ShortcutTest : public ShellTest, public ::testing::WithParamInterface<ShortcutCase> {};

// Asks the menu which item it would fire for the key, without pressing it. For \"Ctrl+L\" the
// answer has to be the very item called Load_file_VLT, not another one with the same shortcut.
TEST_P(ShortcutTest, SharedShortcutBelongsToTheFirstItem) {
  EXPECT_EQ(Main().MainMenu1->ItemForShortcut(GetParam().key), Main().Item(GetParam().item));
}

INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest,
                         ::testing::Values(ShortcutCase{"Ctrl+L", "Load_file_VLT"},
                                           ShortcutCase{"Ctrl+7", "Vvod_Points"},
                                           ShortcutCase{"Ctrl+8", "Vvod_Arg_pos"},
                                           ShortcutCase{"Ctrl+9", "Vvod_time_pos"}, ShortcutCase{"Ctrl+P", "Print_Mod"},
                                           ShortcutCase{"Ctrl+N", "Create_file_VLT"},
                                           ShortcutCase{"Ctrl+K", "Godograf"}));

// Complements the lookup tests with a real key press. The folder dialog being asked for is the
// proof that the open command ran.
TEST_F(ShellTest, CtrlLFiresTheOpenCommand) {
  TVELT_main& w = Main();
  w.show();
  w.activateWindow();
  // Qt fires a window shortcut only in the active window, so the main window is made active before
  // the key is sent.
  QApplication::setActiveWindow(&w);
  // Cancel ends the folder dialog without opening a model; the test needs only the question.
  DialogScript::Push(DialogAnswer::Cancel());
  QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Folder);
}

TEST_F(ShellTest, HelpWindowsShowOnlyTheCurrentLanguage) {
  // Set before the window is made, because a help window chooses its texts when it opens. In
  // LangText too, 1 stands for English and 0 for Russian.
  State().LangEnglish = 1;
  TVELT_main& w = Main();
  w.Item("HELP1")->Click();
  auto* kin = dynamic_cast<TForm_Help2*>(OpenWindow(ChildWindowId::FormHelp2));
  ASSERT_NE(kin, nullptr);
  EXPECT_EQ(State().FormHelp2Open, 1);
  EXPECT_EQ(kin->Caption(), LangText(1, 83));
  // The check uses isHidden because it tells the widget's own state. isVisible would also be false
  // for a widget whose parent window is not shown.
  for (QWidget* shown : std::initializer_list<QWidget*>{kin->Memo3, kin->Memo5, kin->Memo6, kin->Image4, kin->Label1,
                                                        kin->Image1, kin->Image3})
    EXPECT_FALSE(shown->isHidden());
  for (QWidget* hidden : std::initializer_list<QWidget*>{kin->Memo1, kin->Memo2, kin->Memo4, kin->Image2})
    EXPECT_TRUE(hidden->isHidden());
  // Opening it again brings the same window forward.
  w.Item("HELP1")->Click();
  EXPECT_EQ(OpenWindow(ChildWindowId::FormHelp2), kin);
  // A window opened while the language is Russian is Russian.
  State().LangEnglish = 0;
  w.Item("HELP3")->Click();
  auto* rules = dynamic_cast<TForm_Help_Calk*>(OpenWindow(ChildWindowId::FormHelpCalk));
  ASSERT_NE(rules, nullptr);
  EXPECT_FALSE(rules->Memo1->isHidden());
  EXPECT_TRUE(rules->Memo2->isHidden());
  EXPECT_NE(rules->Memo1->Text().find("Ctrl+Delete"), std::string::npos);
  w.Item("HELP_All")->Click();
  auto* general = dynamic_cast<TForm_Help1*>(OpenWindow(ChildWindowId::FormHelp1));
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->RichEdit2->isHidden());
  // The text must open at its beginning, not scrolled to where loading it may have left the view.
  EXPECT_EQ(general->RichEdit1->FirstVisibleLine(), 0);
  w.Item("HELP2")->Click();
  auto* dyn = dynamic_cast<TForm_Help*>(OpenWindow(ChildWindowId::FormHelp));
  ASSERT_NE(dyn, nullptr);
  EXPECT_TRUE(dyn->Memo2->isHidden());
  EXPECT_EQ(dyn->Caption(), LangText(0, 84));
  // Closing a help window clears its flag.
  dyn->close();
  ProcessPendingEvents();
  EXPECT_EQ(State().FormHelpOpen, 0);
  EXPECT_EQ(OpenWindow(ChildWindowId::FormHelp), nullptr);
}

TEST_F(ShellTest, KinematicPicturesAreDrawn) {
  TVELT_main& w = Main();
  w.Item("HELP1")->Click();
  auto* kin = dynamic_cast<TForm_Help2*>(OpenWindow(ChildWindowId::FormHelp2));
  ASSERT_NE(kin, nullptr);
  for (ImageBox* box : {kin->Image1, kin->Image2, kin->Image3, kin->Image4}) {
    ImageCanvas& pic = box->Picture();
    int dark = 0;
    // Looks at every second pixel in both directions, a quarter of the picture, and adds 1 for
    // each that is not white. More than 20 such samples mean something was drawn, whatever its
    // exact shape.
    for (int y = 0; y < pic.Height(); y += 2)
      for (int x = 0; x < pic.Width(); x += 2) dark += pic.Pixel(x, y) != kColorWhite;
    EXPECT_GT(dark, 20);
  }
}

// No manual is put into the help folder here, so the command must end in one error dialog that
// names the Russian file.
TEST_F(ShellTest, UserManualMissingIsReported) {
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::Ok());
  w.Item("helphelpruspdf")->Click();
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  EXPECT_NE(DialogScript::Asked()[0].text.find("help_rus.pdf"), std::string::npos);
}

TEST_F(ShellTest, UserManualReachesTheViewerAsOneArgument) {
  TVELT_main& w = Main();
  fs::create_directories(home_ / "help");
  WriteFile(home_ / "help" / "help_eng.pdf", "%PDF");
  const fs::path out = home_ / "args.txt";
  const fs::path viewer = home_ / "viewer.sh";
  // The script writes the number of its arguments and then each argument, with a bar after every
  // item. One argument gives \"1|path|\"; a path split at a blank would give a larger number and
  // more bars.
  WriteFile(viewer, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.string() + "'\n");
  fs::permissions(viewer, fs::perms::owner_all);
  Main().Program().ViewerProgram = viewer.string();
  State().LangEnglish = 1;
  w.Item("helphelpruspdf")->Click();
  EXPECT_TRUE(DialogScript::Asked().empty());
  // The viewer is a separate process that the command does not wait for, so the test polls for its
  // output for up to 100 times 20 ms, about two seconds.
  for (int i = 0; i < 100 && !fs::exists(out); ++i) QTest::qWait(20);
  // The shell creates the output file before printf fills it, so the file can exist while still
  // empty; this short wait lets the text arrive.
  QTest::qWait(50);
  // The program folder has blanks in its name; the viewer still gets one argument.
  EXPECT_EQ(ReadFile(out), "1|" + (home_ / "help" / "help_eng.pdf").string() + "|");
  EXPECT_EQ(UserManualPath(w.Program(), 1), (home_ / "help" / "help_eng.pdf").string());
  EXPECT_EQ(UserManualPath(w.Program(), 0), (home_ / "help" / "help_rus.pdf").string());
}

TEST_F(ShellTest, UserManualViewerThatDoesNotStartIsReported) {
  TVELT_main& w = Main();
  fs::create_directories(home_ / "help");
  WriteFile(home_ / "help" / "help_rus.pdf", "%PDF");
  // The manual exists this time, so the single error dialog can only come from the viewer, whose
  // path names no program in this test's surroundings.
  Main().Program().ViewerProgram = "C:\\Program Files\\Microsoft Office\\OFFICE11\\WINWORD.EXE";
  DialogScript::Push(DialogAnswer::Ok());
  w.Item("helphelpruspdf")->Click();
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
}

// Win_min works as a toggle: the first use minimises the children, the second restores them.
// CloseAll must also clear the flags and raise the buttons, as closing each window by hand does.
TEST_F(ShellTest, WindowCommandsMinimiseAndCloseEveryChild) {
  FakeWindows plans;
  RegisterWindowFactory(ChildWindowId::ModPLanPol, plans.Factory());
  RegisterWindowFactory(ChildWindowId::ModZavPar, plans.Factory());
  TVELT_main& w = Main();
  w.show();
  w.RefreshCommands();
  w.Item("Plan_Pol")->Click();
  w.Item("Zav_par")->Click();
  w.Item("Win_min")->Click();
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol)->State(), WindowState::Minimized);
  w.Item("Win_min")->Click();
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol)->State(), WindowState::Normal);
  w.Item("CloseAll")->Click();
  EXPECT_EQ(w.ChildCount(), 0);
  EXPECT_EQ(State().ModPLanPolOpen + State().ModZavParOpen, 0);
  EXPECT_FALSE(w.Button("Zav_par0")->Down());
}

TEST_F(ShellTest, WheelTurnsArriveAsArrowKeys) {
  Main();
  // Checked first, so that a missing event filter stops the test here and is not mistaken for
  // wrong keys further down.
  ASSERT_TRUE(WheelAsArrowKeysInstalled());
  QWidget target;
  struct Keys : QObject {
    std::vector<int> keys;
    // Notes the key presses and returns false, which lets every event go on to the widget as if
    // nobody were listening.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
      return false;
    }
  } keys;
  target.setFocusPolicy(Qt::StrongFocus);
  target.installEventFilter(&keys);
  target.show();
  target.setFocus();
  QApplication::setActiveWindow(&target);
  // Only a turn above zero counts as up: 120 gives Key_Up, while -120 and also 0 give Key_Down.
  for (int delta : {120, -120, 0}) {
    // The fourth point is the angle delta, and its y part is the vertical turn; 120 is one notch
    // of a common wheel. The pixel delta before it is left empty.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
  }
  EXPECT_EQ(keys.keys, (std::vector<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}));
}

TEST_F(ShellTest, AboutBoxShowsTheDescriptionInTheStartLanguage) {
  TVELT_main& w = Main();
  // The language is set before the box is constructed, since its captions are expected in the
  // language of that moment.
  w.State().LangEnglish = 1;
  TAboutVELT about(&w, w.State());
  State().AboutVELT = &about;
  EXPECT_EQ(about.Caption(), LangText(1, 81));
  EXPECT_EQ(about.Comments->Caption(), LangText(1, 811));
  EXPECT_EQ(about.Version->Caption(), "Version   23.03.14");
  EXPECT_TRUE(about.OKButton->isDefault());
  DialogScript::Push(DialogAnswer::Modal(kModalOk));
  w.Item("About")->Click();
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Modal);
  EXPECT_EQ(DialogScript::Asked()[0].title, LangText(1, 81));
  // The state holds a bare pointer to a box on this test's stack, so it is cleared before the box
  // is destroyed.
  State().AboutVELT = nullptr;
}

// The passport starts with no button tied to it, because Avtor_name made it in mode 2.
// Create_Model then takes it over, and closing the window must raise that button although the
// button did not make it.
TEST_F(ChildWindowsTest, PassportOpenedFromTheMenuRaisesTheButtonThatBroughtItForward) {
  FakeWindows passport;
  RegisterWindowFactory(ChildWindowId::DateNVvod0, passport.Factory());
  Main().RefreshCommands();
  Main().Item("Avtor_name")->Click();  // made by a menu item, with no button of its own
  ASSERT_EQ(passport.made, 1);
  EXPECT_EQ(passport.lastMode, 2);
  Click("Create_Model");  // brings it forward: the button goes down, no second window
  EXPECT_EQ(passport.made, 1);
  ASSERT_TRUE(Main().Button("Create_Model")->Down());
  Form(State(), ChildWindowId::DateNVvod0)->Close();
  ProcessPendingEvents();
  EXPECT_EQ(State().DateNVvod0Open, 0);
  EXPECT_FALSE(Main().Button("Create_Model")->Down());
}

TEST_F(ChildWindowsTest, HelpWindowMadeElsewhereIsBroughtForwardNotMadeAgain) {
  auto* made = new TForm_Help2(&Main(), State());  // as the run and report windows make their helpers
  // Nothing but the constructor has run by now, so the help window sets its open flag itself,
  // without the main window's opener.
  ASSERT_EQ(State().FormHelp2Open, 1);
  Main().Item("HELP1")->Click();
  EXPECT_EQ(Main().findChildren<TForm_Help2*>().size(), 1u);
  EXPECT_EQ(OpenWindow(ChildWindowId::FormHelp2), made);
  EXPECT_TRUE(made->isVisible());
  // Once it is closed, the command makes a fresh one.
  made->close();
  ProcessPendingEvents();
  EXPECT_EQ(State().FormHelp2Open, 0);
  EXPECT_EQ(OpenWindow(ChildWindowId::FormHelp2), nullptr);
  Main().Item("HELP1")->Click();
  // The count is again 1 and not 2, so the closed window has really been destroyed and not just
  // hidden.
  EXPECT_EQ(Main().findChildren<TForm_Help2*>().size(), 1u);
  EXPECT_EQ(State().FormHelp2Open, 1);
}

TEST_F(ChildWindowsTest, ChildMadeElsewhereIsTakenOverByItsButton) {
  auto* made = new MdiChildForm(&Main(), "plan");
  // The form stands in for a plan window made without the factory: it gets the object name of that
  // class, and its flag is set by hand. The flag alone would not do, as
  // OpenFlagWithoutAWindowMakesNone shows.
  made->setObjectName(WindowInfo(ChildWindowId::ModPLanPol).className);
  made->Show();
  State().ModPLanPolOpen = 1;
  Click("Zav_par0");
  Click("Plan_pol0");
  EXPECT_EQ(plans.made, 0);
  // The two children are this form and the dependency window; a plan window made by the factory
  // would be the third.
  EXPECT_EQ(Main().ChildCount(), 2);
  EXPECT_EQ(Main().ActiveChild(), made);
  EXPECT_TRUE(Main().Button("Plan_pol0")->Down());
  made->Close();
  ProcessPendingEvents();
  EXPECT_EQ(State().ModPLanPolOpen, 0);
  EXPECT_FALSE(Main().Button("Plan_pol0")->Down());
}

// Two main windows keep two sets of open windows: a window one of them opened is neither open
// nor reachable for the other, and the other's own window closing leaves the first's open.
TEST_F(ChildWindowsTest, TwoMainWindowsKeepTheirOwnOpenWindows) {
  Click("Plan_pol0");
  MdiChildForm* mine = Form(State(), ChildWindowId::ModPLanPol);
  ASSERT_NE(mine, nullptr);
  // Uses the same registered factories as the first main window, so plans counts the windows of
  // both, while each keeps its open flags in a State of its own.
  TVELT_main other;
  other.show();
  other.RefreshCommands();
  EXPECT_EQ(other.State().ModPLanPolOpen, 0);
  EXPECT_EQ(Form(other.State(), ChildWindowId::ModPLanPol), nullptr);
  QTest::mouseClick(other.Button("Plan_pol0"), Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(plans.made, 2);  // the other frame made its own
  MdiChildForm* theirs = Form(other.State(), ChildWindowId::ModPLanPol);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol), mine);
  theirs->Close();
  ProcessPendingEvents();
  EXPECT_EQ(other.State().ModPLanPolOpen, 0);
  EXPECT_FALSE(other.Button("Plan_pol0")->Down());
  EXPECT_EQ(State().ModPLanPolOpen, 1);
  EXPECT_EQ(Form(State(), ChildWindowId::ModPLanPol), mine);
  EXPECT_TRUE(Main().Button("Plan_pol0")->Down());
}

// The flag says open but the frame has no such child. Neither the button nor the menu item may
// make a second window then, and the button must not stay down with nothing behind it.
TEST_F(ChildWindowsTest, OpenFlagWithoutAWindowMakesNone) {
  State().ModPLanPolOpen = 1;  // a window of the class exists somewhere the frame does not see
  Click("Plan_pol0");
  Main().Item("Plan_Pol")->Click();
  EXPECT_EQ(plans.made, 0);
  EXPECT_EQ(Main().ChildCount(), 0);
  EXPECT_FALSE(Main().Button("Plan_pol0")->Down());
}

TEST_F(ShellTest, HorizontalWheelIsNotTurnedIntoKeys) {
  Main();
  QWidget target;
  struct Seen : QObject {
    std::vector<int> keys;
    int wheels = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
      if (e->type() == QEvent::Wheel) ++wheels;
      return false;
    }
  } seen;
  target.setFocusPolicy(Qt::StrongFocus);
  target.installEventFilter(&seen);
  target.show();
  target.setFocus();
  QApplication::setActiveWindow(&target);
  for (int delta : {120, -120}) {
    // The turn is in the x part of the angle delta this time, with y at 0. The vertical test turns
    // a y of 0 into Key_Down, so the filter has to notice the sideways turn before it looks at y.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(delta, 0), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
  }
  EXPECT_TRUE(seen.keys.empty());
  // Both turns still reach the widget as wheel events: the filter leaves them alone and does not
  // swallow them.
  EXPECT_EQ(seen.wheels, 2);
}

namespace {

// A picture that notes the box of every text written on it.
class TextBoxCanvas : public ImageCanvas {
 public:
  using ImageCanvas::ImageCanvas;
  // Measures the text with the canvas's own width and height at the moment of writing, so the box
  // fits the font then in use, and afterwards draws it as usual.
  void TextOut(int x, int y, const std::string& text) override {
    boxes.push_back({text, CanvasRect{x, y, x + TextWidth(text), y + TextHeight(text)}});
    ImageCanvas::TextOut(x, y, text);
  }
  // Kept in the order of writing, so the last entry is the text written last.
  std::vector<std::pair<std::string, CanvasRect>> boxes;
};

}  // namespace

// Runs for both languages, since the same formula has texts of different lengths in each and has
// to fit the same fixed picture size.
TEST_F(ShellTest, FormulaPictureTextsFitThePicture) {
  for (int language : {0, 1}) {
    TextBoxCanvas pic(kFormulaPictureWidth, kFormulaPictureHeight);
    DrawFormulaPicture(pic, language);
    ASSERT_FALSE(pic.boxes.empty());
    for (const auto& [text, box] : pic.boxes) {
      EXPECT_GE(box.left, 0) << text;
      EXPECT_GE(box.top, 0) << text;
      EXPECT_LE(box.right, pic.Width()) << text;
      EXPECT_LE(box.bottom, pic.Height()) << text;
    }
    // The caption is below everything else, and no two texts overlap.
    EXPECT_EQ(pic.boxes.back().first,
              language == 0 ? "Параметрическая формула модели" : "Parametric formula of the model");
    // Compares each pair of texts once, as j starts after i.
    for (std::size_t i = 0; i < pic.boxes.size(); ++i)
      for (std::size_t j = i + 1; j < pic.boxes.size(); ++j) {
        const CanvasRect& a = pic.boxes[i].second;
        const CanvasRect& b = pic.boxes[j].second;
        // Two boxes are apart when one ends before the other begins, across or down. Touching
        // edges are allowed: a box from 0 to 40 and one from 40 to 70 pass, because 40 <= 40.
        EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
            << pic.boxes[i].first << " / " << pic.boxes[j].first;
      }
  }
}

TEST_F(ShellTest, StatusPanelsHaveTheirAlignmentAndBevel) {
  PanelStatusBar& bar = *Main().StatusBar1;
  // One row per panel, in panel order. Reading direction is separate from alignment: the third
  // panel is aligned left yet runs right to left, and only the fourth is aligned right and has no
  // bevel.
  const struct {
    PanelAlignment alignment;
    bool rightToLeft;
    PanelBevel bevel;
  } expected[] = {{PanelAlignment::Left, false, PanelBevel::Lowered},
                  {PanelAlignment::Left, false, PanelBevel::Lowered},
                  {PanelAlignment::Left, true, PanelBevel::Lowered},
                  {PanelAlignment::Right, false, PanelBevel::None}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bar.GetPanelAlignment(i), expected[i].alignment) << i;
    EXPECT_EQ(bar.PanelRightToLeft(i), expected[i].rightToLeft) << i;
    EXPECT_EQ(bar.GetPanelBevel(i), expected[i].bevel) << i;
  }
}
