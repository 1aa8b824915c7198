// The plan drawing state shared by the plan windows and the model editor of one document:
// another document never sees it, and a document made after one was destroyed starts with a
// fresh state even where it takes the destroyed one's place in memory.
#include <gtest/gtest.h>

#include <memory>

#include "model/model_document.h"
#include "plan/calc/shared_plan_state.h"

namespace {

// Draws into the state as a pass leaves it: a colour mode, a force scale, a trajectory point
// and the model editor's draft anchor.
void LeaveDrawing(PlanDrawState& state) {
  state.PlanColourMode = 2;
  state.ForceScaleRef = 40;
  state.TrackLastX[0] = 120;
  state.TrackStarted[0] = true;
  state.DraftAnchorVector = 7;
  state.ReportedBadNumbers.insert(600);
}

void ExpectFresh(const PlanDrawState& state) {
  EXPECT_EQ(state.PlanColourMode, 0);
  EXPECT_EQ(state.ForceScaleRef, 0);
  EXPECT_EQ(state.TrackLastX[0], 0);
  EXPECT_FALSE(state.TrackStarted[0]);
  EXPECT_EQ(state.DraftAnchorVector, 0);
  EXPECT_TRUE(state.ReportedBadNumbers.empty());
}

TEST(SharedPlanState, EachDocumentHasItsOwn) {
  ModelDocument first, second;
  LeaveDrawing(SharedPlanState(first));
  EXPECT_EQ(&SharedPlanState(first), &SharedPlanState(first));
  EXPECT_EQ(SharedPlanState(first).DraftAnchorVector, 7);
  ExpectFresh(SharedPlanState(second));
}

TEST(SharedPlanState, ADocumentMadeWhereADestroyedOneWasStartsAfresh) {
  std::allocator<ModelDocument> memory;
  ModelDocument* place = memory.allocate(1);
  LeaveDrawing(SharedPlanState(*std::construct_at(place)));
  std::destroy_at(place);
  ModelDocument* next = std::construct_at(place);  // the same address
  ExpectFresh(SharedPlanState(*next));
  std::destroy_at(next);
  memory.deallocate(place, 1);
}

}  // namespace
