// The plans and the structure window lay down from pictures what no position changes (the
// strip with the scale bar and the structure table): every frame of a play is, pixel for
// pixel, the frame drawn in full, and so is every frame after the model, its count of
// positions or the window's size changed.
#include <functional>
#include <string>
#include <vector>

#include "platform/main_menu.h"
#include "tests/plan/windows/plan_window_fixture.h"

namespace {

class KeptPicturesTest : public PlanWindowTest {
 protected:
  void TearDown() override {
    ImageCanvas::SetKeepingDrawings(true);
    PlanWindowTest::TearDown();
  }

  // The window's pictures of the positions 0 .. last played one after another, as the run
  // window plays them, after the window was drawn in full; with the pictures of what does not
  // change kept or every frame drawn in full.
  std::vector<QImage> Play(TPlanWindow& w, int last, bool keep) {
    ImageCanvas::SetKeepingDrawings(keep);
    std::vector<QImage> frames;
    Doc().Model.CurrentPosition = 0;
    w.RunPanelDraw(0);
    for (int p = 0; p <= last; ++p) {
      PlayFrame(w, p);
      frames.push_back(w.aDrawBox->Picture().Image().copy());
    }
    ImageCanvas::SetKeepingDrawings(true);
    return frames;
  }

  void ExpectSameFrames(TPlanWindow& w, int last, const std::string& when) {
    // The first play after a change may differ from the next in the window's own state (a
    // user point's mark): the play drawn in full and the one from the pictures kept, which are
    // those of before the change, follow a first one.
    Play(w, last, false);
    const std::vector<QImage> drawn = Play(w, last, false);
    const std::vector<QImage> kept = Play(w, last, true);
    ASSERT_EQ(kept.size(), drawn.size());
    for (std::size_t p = 0; p < kept.size(); ++p) {
      EXPECT_TRUE(kept[p] == drawn[p]) << when << ", position " << p;
    }
  }
};

TEST_F(KeptPicturesTest, StructureAndPlansFramesAreTheFramesDrawnInFull) {
  struct Kind {
    const char* name;
    bool photo;
    std::function<TPlanWindow&()> open;
  };
  const Kind kinds[] = {{"structure, movie", false, [this]() -> TPlanWindow& { return OpenStructure(); }},
                        {"structure, photo", true, [this]() -> TPlanWindow& { return OpenStructure(); }},
                        {"plans, movie", false, [this]() -> TPlanWindow& { return OpenPlans(); }}};
  OpenWeightedSixBar();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Doc().Model.PlanOptions.OverlayMode = kind.photo ? 0 : 1;
    TPlanWindow& w = kind.open();
    ExpectSameFrames(w, 12, "as opened");
    // Each change shows in the picture: what was kept of the strip is not laid down again.
    const QImage before = Play(w, 3, true).back();
    Doc().Model.Contours[1].VariantCode = Doc().Model.Contours[1].VariantCode == 1 ? 2 : 1;
    ExpectSameFrames(w, 3, "the contours changed");
    EXPECT_FALSE(Play(w, 3, true).back() == before);
    Doc().Model.PositionCount -= 3;
    ExpectSameFrames(w, 3, "fewer positions");
    w.SubWindow()->resize(w.SubWindow()->width() - 37, w.SubWindow()->height() + 23);
    ProcessPendingEvents();
    ExpectSameFrames(w, 3, "resized");
    Main().Item("CloseAll")->Click();
    ProcessPendingEvents();
  }
}

}  // namespace
