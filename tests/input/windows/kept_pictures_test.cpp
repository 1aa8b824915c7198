// The value tables and the points window lay their curve down from pictures kept of it, but
// for the stretch of the point the play marks: every frame of a play is, pixel for pixel, the
// frame drawn in full, and so is every frame after a value of the series, the count of
// positions or the window's size changed.
#include <filesystem>
#include <functional>
#include <vector>

#include "input/windows/argument_mod.h"
#include "input/windows/points_mod.h"
#include "input/windows/time_mod.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "shell/windows/run_order.h"
#include "tests/input/windows/window_fixture.h"

namespace {

namespace fs = std::filesystem;

class KeptPicturesTest : public InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    const fs::path copy = temp_.path() / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
  }

  void TearDown() override {
    ImageCanvas::SetKeepingDrawings(true);
    InputWindowTest::TearDown();
  }

  // The window's pictures of the positions 0 .. last played one after another, as the run
  // window plays them, after the window was drawn in full; with the pictures of the curve kept
  // or every frame drawn in full.
  std::vector<QImage> Play(RunPanelDrawer& w, ImageBox& plot, int last, bool keep) {
    ImageCanvas::SetKeepingDrawings(keep);
    std::vector<QImage> frames;
    doc_->Model.CurrentPosition = 0;
    w.RunPanelDraw(0);
    for (int p = 0; p <= last; ++p) {
      doc_->Model.CurrentPosition = p;
      w.RunPanelDraw(1);
      frames.push_back(plot.Picture().Image().copy());
    }
    doc_->Model.CurrentPosition = 0;
    ImageCanvas::SetKeepingDrawings(true);
    return frames;
  }

  void ExpectSameFrames(RunPanelDrawer& w, ImageBox& plot, int last, const std::string& when) {
    // The play drawn in full leaves the pictures kept before a change as they were.
    const std::vector<QImage> drawn = Play(w, plot, last, false);
    const std::vector<QImage> kept = Play(w, plot, last, true);
    ASSERT_EQ(kept.size(), drawn.size());
    for (std::size_t p = 0; p < kept.size(); ++p) EXPECT_TRUE(kept[p] == drawn[p]) << when << ", position " << p;
  }
};

TEST_F(KeptPicturesTest, ValueTablesAndPointsFramesAreTheFramesDrawnInFull) {
  struct Kind {
    const char* name;
    ChildWindowId id;
  };
  const Kind kinds[] = {{"arguments", ChildWindowId::ArgumentMod},
                        {"time", ChildWindowId::TimeMod},
                        {"points", ChildWindowId::PointsMod}};
  const int count = doc_->Model.PositionCount;
  ASSERT_GT(count, 30);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    doc_->Model.PositionCount = count;
    auto* window = Open<MdiChildForm>(kind.id);
    ASSERT_NE(window, nullptr);
    auto* drawer = dynamic_cast<RunPanelDrawer*>(window);
    ASSERT_NE(drawer, nullptr);
    ImageBox* plot = window->findChild<ImageBox*>();
    ASSERT_NE(plot, nullptr);
    // More than a stretch of points, so that the marked point moves from one to the next.
    ExpectSameFrames(*drawer, *plot, 70 < count ? 70 : count - 1, "as opened");
    const QImage before = Play(*drawer, *plot, 5, true).back();
    if (auto* table = dynamic_cast<ValueTableWindow*>(window)) {
      // A value the user types, and the table refreshed.
      TypeIntoCell(table->DG_ARG, 1, 3, "0.123");
      Click(table->Button_ReView);
      ExpectSameFrames(*drawer, *plot, 5, "a value typed");
      EXPECT_FALSE(Play(*drawer, *plot, 5, true).back() == before);
    }
    doc_->Model.PositionCount = count - 7;
    // The points window shows the positions of its table, which its refresh makes anew.
    if (auto* points = dynamic_cast<TPoints_Mod*>(window)) Click(points->Button_ReView);
    ExpectSameFrames(*drawer, *plot, 5, "fewer positions");
    // A table's curve spans the positions there are.
    if (dynamic_cast<ValueTableWindow*>(window)) {
      EXPECT_FALSE(Play(*drawer, *plot, 5, true).back() == before);
    }
    window->SubWindow()->resize(window->SubWindow()->width() - 41, window->SubWindow()->height() + 17);
    ProcessPendingEvents();
    ExpectSameFrames(*drawer, *plot, 5, "resized");
    window->SubWindow()->close();
    ProcessPendingEvents();
  }
}

}  // namespace
