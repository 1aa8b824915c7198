// The walk over the places of the contours that the reaction tables of every report form
// share: solving order, neighbours wrapping at the contour's ends, numbers out of range.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/text/report_format.h"
#include "reports/text/report_walk.h"

using report_detail::ContourAt;
using report_detail::ContourPlace;
using report_detail::ForEachContourPlace;

namespace {

// Every call of the walk as a line: "place i j v before after" or "end i".
std::vector<std::string> Calls(const MODEL& m) {
  std::vector<std::string> calls;
  ForEachContourPlace(
      m,
      [&](const ContourPlace& at) {
        EXPECT_EQ(&at.contour, ContourAt(m, at.index));
        EXPECT_EQ(at.Neighbour(0), at.before);
        EXPECT_EQ(at.Neighbour(1), at.after);
        calls.push_back(CFormat("place %d %d %d %d %d", at.index, at.place, at.vector, at.before, at.after));
      },
      [&](int i, const CONTUR& c) {
        EXPECT_EQ(&c, ContourAt(m, i));
        calls.push_back(CFormat("end %d", i));
      });
  return calls;
}

void SetContour(MODEL& m, int number, const std::vector<int>& vectors) {
  CONTUR& c = m.Contours[number];
  c.VectorCount = static_cast<int>(vectors.size());
  for (std::size_t j = 0; j < vectors.size(); ++j) c.Vectors[j] = vectors[j];
}

}  // namespace

TEST(ReportWalk, PlacesFollowTheSolvingOrderAndWrapAtTheContourEnds) {
  auto m = std::make_unique<MODEL>();
  SetContour(*m, 2, {5, 7, 9});
  SetContour(*m, 1, {4, 600, 6});  // 600 is past the vector table
  SetContour(*m, 3, {8});
  m->ContourCount = 4;
  const int order[] = {2, 60, 1, 3};  // 60 is no contour
  for (int i = 0; i < 4; ++i) m->ContourOrder[i] = order[i];
  EXPECT_EQ(Calls(*m),
            (std::vector<std::string>{"place 0 0 5 9 7", "place 0 1 7 5 9", "place 0 2 9 7 5", "end 0",
                                      // The vector out of the table has no place, yet stays its neighbours' neighbour.
                                      "place 2 0 4 6 600", "place 2 2 6 600 4", "end 2",
                                      // A lone vector is its own neighbour on both sides.
                                      "place 3 0 8 8 8", "end 3"}));
}
