// The walk over the positions and their intermediate positions, and the drawing pass's form of
// it, which leaves the intermediate model where the windows read it afterwards.
#include "engine/position_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct Models {
  std::unique_ptr<MODEL> main = std::make_unique<MODEL>();
  std::unique_ptr<MODEL> steps = std::make_unique<MODEL>();
  Models(int positions, int intermediate) {
    main->PositionCount = positions;
    steps->PositionCount = intermediate;
    steps->CurrentPosition = 7;
  }
};

using Visits = std::vector<std::pair<int, int>>;

TEST(PositionWalk, VisitsEveryIntermediateStepOfEachPositionInOrder) {
  Models m(2, 3);
  Visits seen;
  WalkPositions(*m.main, m.steps.get(), [&](int p, int s) {
    EXPECT_EQ(m.main->CurrentPosition, p);
    EXPECT_EQ(m.steps->CurrentPosition, s);
    seen.emplace_back(p, s);
  });
  EXPECT_EQ(seen, (Visits{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(m.steps->CurrentPosition, 3);  // one past the last step, as a pass over the cycle
}

TEST(PositionWalk, DrawingPassLeavesTheIntermediateModelAtTheLastStepDrawn) {
  struct Case {
    const char* name;
    bool withIntermediate;
    int drawnUpTo;  // visits after this many are not drawn
    int expected;
  };
  for (const Case& c : {Case{"every step drawn", true, 100, 2}, Case{"stopped after four", true, 4, 0},
                        Case{"stopped after two", true, 2, 1}, Case{"main positions alone", false, 100, 0},
                        Case{"nothing drawn", true, 0, 7}}) {
    Models m(3, 3);
    int visits = 0;
    WalkDrawnPositions(*m.main, *m.steps, c.withIntermediate, [&](int, int) { return visits++ < c.drawnUpTo; });
    EXPECT_EQ(m.steps->CurrentPosition, c.expected) << c.name;
    EXPECT_EQ(visits, c.withIntermediate ? 9 : 3) << c.name;
  }
}

}  // namespace
