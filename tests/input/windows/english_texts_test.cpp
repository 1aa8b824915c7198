// The windows of the real main window speak English once the user picked English: captions
// made before the choice, units inside composed texts, the number reader's message and the
// system's reason inside a message.
#include <filesystem>
#include <functional>

#include "graphs/calc/graph_kinds.h"
#include "graphs/windows/mod_z_v.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/argument_dop.h"
#include "input/windows/argument_mod.h"
#include "input/windows/time_mod_dop.h"
#include "platform/main_menu.h"
#include "platform/recording_canvas.h"
#include "platform/speed_button.h"
#include "shell/windows/about_velt.h"
#include "shell/windows/velt_main.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class EnglishTextsTest : public InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    frame_.reset();
    RegisterGraphWindows();
    const fs::path model = temp_.path() / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", model, fs::copy_options::recursive);
    // Made in Russian, as at a start without li.ini; the example is a Russian model too.
    main_ = std::make_unique<TVELT_main>();
    about_ = std::make_unique<TAboutVELT>(main_.get(), main_->State());
    main_->State().AboutVELT = about_.get();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(main_->Document(), model.string(), &error)) << error;
    main_->show();
    main_->RefreshCommands();
    ProcessPendingEvents();
    // Then the user chooses English in the calculation parameters window.
    main_->State().LangEnglish = 1;
    main_->Konf_Local_Interface();
  }
  void TearDown() override {
    main_->State().AboutVELT = nullptr;
    about_.reset();
    main_.reset();
    InputWindowTest::TearDown();
  }

  void Command(const char* item) {
    main_->Item(item)->Click();
    ProcessPendingEvents();
  }
  QWidget* OpenWindow(ChildWindowId id) { return ::OpenWindow(main_->State(), id); }
  // The text of the one message the last action raised.
  static std::string Message() {
    EXPECT_EQ(DialogScript::Asked().size(), 1u);
    return DialogScript::Asked().empty() ? std::string() : DialogScript::Asked().back().text;
  }

  std::unique_ptr<TVELT_main> main_;
  std::unique_ptr<TAboutVELT> about_;
};

// Each case drives the window as a user does and gives the text the user then reads.
struct EnglishCase {
  const char* window;
  std::function<std::string()> shown;
  std::string expected;  // the English text, whole or within what is shown
};

TEST_F(EnglishTextsTest, WindowsShowTheirTextsInEnglish) {
  const EnglishCase cases[] = {
      {"the about box made before the choice",
       [this] {
         DialogScript::Push(DialogAnswer::Modal(kModalOk));
         Command("About");
         return DialogScript::Asked().empty() ? std::string() : DialogScript::Asked()[0].title;
       },
       "About the program"},
      {"the heading of the arguments of one position",
       [this] {
         Command("Vvod_Arg_pos");
         auto* w = dynamic_cast<TArgument_dop*>(OpenWindow(ChildWindowId::ArgumentDop));
         return w ? w->DG_ARG->Cell(1, 0) : std::string();
       },
       " α, deg. "},
      {"the heading of the time of one position",
       [this] {
         Command("Vvod_time_pos");
         auto* w = dynamic_cast<TTime_Mod_dop*>(OpenWindow(ChildWindowId::TimeModDop));
         return w ? w->DG_ARG->Cell(1, 0) : std::string();
       },
       " Time, s    "},
      {"the start value under the increments' legend (the example's rocker angle)",
       [this] {
         Command("Z_V");
         if (!dynamic_cast<TMod_Z_V*>(OpenWindow(ChildWindowId::ModZV))) return std::string();
         // What the window draws at the first position of its pass, on a canvas that lists
         // the calls; the window left the model solved at its position 0.
         ModelDocument& doc = main_->Document();
         MODEL& m = doc.Model;
         RecordingCanvas canvas;
         GraphPassState pass;
         PlotKinDiagramPosition(m.KinDiagramSet, m.DerivMethod, {0, 0, true}, m.Units, main_->State().LangEnglish,
                                CurveSources{doc.VectorTable(), &doc.Series(), doc.VectorTracks}, pass, canvas);
         std::string texts;
         for (const std::string& call : canvas.Calls())
           if (call.rfind("TextOut", 0) == 0) texts += call + "\n";
         return texts;
       },
       "\"=-82.82 deg.\""},
      {"letters typed into a number cell",
       [this] {
         QTest::mouseClick(main_->Button("Arg_Model"), Qt::LeftButton);
         ProcessPendingEvents();
         auto* w = dynamic_cast<TArgument_Mod*>(OpenWindow(ChildWindowId::ArgumentMod));
         if (!w) return std::string();
         DialogScript::Push(DialogAnswer::Ok());
         TypeIntoCell(w->DG_ARG, 1, 2, "abc");
         const std::string text = Message();
         // The cell is mended so that the window can close.
         TypeIntoCell(w->DG_ARG, 1, 2, "360");
         return text;
       },
       "'abc' is not a valid floating point value"},
      {"a picture refused by a folder the user may not write",
       [this] {
         const fs::path reports = temp_.path() / "reports";
         fs::create_directories(reports);
         velt_test::MakeReadOnlyForOthers(reports, temp_.path());
         main_->Program().ReportDir = reports.string();
         QTest::mouseClick(main_->Button("Arg_Model"), Qt::LeftButton);
         ProcessPendingEvents();
         auto* w = dynamic_cast<TArgument_Mod*>(OpenWindow(ChildWindowId::ArgumentMod));
         if (!w) return std::string();
         velt_test::AsUserWithoutWriteRights user;
         if (!user.Active()) return "no user without write rights: " + user.why();
         DialogScript::Push(DialogAnswer::Ok());
         QTest::mouseClick(w->PictureButton, Qt::LeftButton);
         ProcessPendingEvents();
         return Message();
       },
       ": No permission"},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.window);
    DialogScript::Reset();
    const std::string shown = c.shown();
    EXPECT_NE(shown.find(c.expected), std::string::npos) << shown;
    main_->CloseAllClick();
  }
}

}  // namespace
