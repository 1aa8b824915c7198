// Type codes of contours from their unknown slots.
#include <gtest/gtest.h>

#include "engine/contour_classify.h"

namespace {

// One row of the classification table: the three unknown slots of a contour, whether the model is
// spatial, and the type code expected for them. The test copies the slots into a fresh contour,
// runs ClassifyContour on it and compares the code it leaves there.
struct ClassCase {
  const char* name;
  // Passed straight to ClassifyContour. The same slots can give another code in space: three
  // angles in vectors 5, 6, 7 give 5 with 0 here and 26 with 1.
  int spatial;
  // Paired by index with kinds. An empty slot is marked by kind 3, not by its vector, which may
  // still affect the result.
  int vectors[3];  // unknown vector of each slot
  int kinds[3];    // 0 r, 1 alpha, 2 beta, 3 none
  // 0 is expected where the slots fit no type, such as two lengths of one vector.
  int code;
};

class Classify : public ::testing::TestWithParam<ClassCase> {};

TEST_P(Classify, TypeCodeFromSlots) {
  const ClassCase c = GetParam();
  CONTUR contour;
  // The contour holds vectors 5, 6, 7 and 8.
  contour.VectorCount = 4;
  // Rows must take their unknowns from 5 to 8 to count as inside the contour; the row with vectors
  // 1 and 2 relies on those being absent and expects 0.
  for (int i = 0; i < 4; ++i) contour.Vectors[i] = 5 + i;
  for (int s = 0; s < 3; ++s) {
    contour.UnknownVector[s] = c.vectors[s];
    contour.UnknownKind[s] = c.kinds[s];
  }
  // No row expects 99, so a call that leaves the code untouched fails even in the rows that expect
  // 0.
  contour.TypeCode = 99;
  ClassifyContour(contour, c.spatial);
  // The row's name is printed because the instances themselves are only numbered.
  EXPECT_EQ(contour.TypeCode, c.code) << c.name;
}

// Some rows differ in one respect to pin down what decides. With kind 3 in slot 0 and lengths in
// slots 1 and 2, vectors 5, 6, 7 give 2 but 6, 6, 7 give 0, although the two lengths belong to
// different vectors both times. With kinds 0, 1, 2 the vector standing alone picks the code: 5, 5,
// 7 gives 14, 5, 7, 5 gives 16 and 7, 5, 5 gives 18.
INSTANTIATE_TEST_SUITE_P(
    Table, Classify,
    ::testing::Values(ClassCase{"r and alpha of one vector", 0, {5, 5, 0}, {0, 1, 3}, 1},
                      ClassCase{"alpha and r of one vector", 0, {5, 5, 0}, {1, 0, 3}, 1},
                      ClassCase{"r and alpha of two vectors", 0, {5, 6, 0}, {0, 1, 3}, 3},
                      ClassCase{"two lengths", 0, {5, 6, 0}, {0, 0, 3}, 2},
                      ClassCase{"two lengths of one vector", 0, {5, 5, 0}, {0, 0, 3}, 0},
                      ClassCase{"two angles", 0, {5, 6, 0}, {1, 1, 3}, 4},
                      ClassCase{"two angles of one vector", 0, {5, 5, 0}, {1, 1, 3}, 0},
                      ClassCase{"empty first slot, slot 0's vector decides", 0, {5, 6, 7}, {3, 0, 0}, 2},
                      ClassCase{"empty first slot on the same vector as slot 1", 0, {6, 6, 7}, {3, 0, 0}, 0},
                      ClassCase{"three angles, planar", 0, {5, 6, 7}, {1, 1, 1}, 5},
                      ClassCase{"three angles, spatial", 1, {5, 6, 7}, {1, 1, 1}, 26},
                      ClassCase{"one unknown", 0, {5, 0, 0}, {0, 3, 3}, 0},
                      ClassCase{"unknowns outside the contour", 0, {1, 2, 0}, {1, 1, 3}, 0},
                      ClassCase{"kind outside 0-3", 0, {5, 6, 0}, {7, 1, 3}, 0},
                      ClassCase{"angle and beta, planar", 0, {5, 6, 0}, {1, 2, 3}, 0},
                      ClassCase{"r alpha beta of one vector", 1, {5, 5, 5}, {0, 1, 2}, 11},
                      ClassCase{"alpha beta of one vector, slot 2 empty", 1, {5, 5, 0}, {1, 2, 3}, 11},
                      ClassCase{"three equal vectors with a repeated kind", 1, {5, 5, 5}, {0, 0, 1}, 0},
                      ClassCase{"beta alone in its vector", 1, {5, 5, 7}, {0, 1, 2}, 14},
                      ClassCase{"alpha alone in its vector", 1, {5, 7, 5}, {0, 1, 2}, 16},
                      ClassCase{"r alone in its vector", 1, {7, 5, 5}, {0, 1, 2}, 18},
                      ClassCase{"r alpha beta in three vectors", 1, {5, 6, 7}, {0, 1, 2}, 25},
                      ClassCase{"two r and alpha, two vectors", 1, {5, 6, 6}, {0, 0, 1}, 12},
                      ClassCase{"two r and alpha, three vectors", 1, {5, 6, 7}, {0, 0, 1}, 22},
                      ClassCase{"r and two alpha, two vectors", 1, {5, 5, 6}, {0, 1, 1}, 13},
                      ClassCase{"r and two alpha, three vectors", 1, {5, 6, 7}, {0, 1, 1}, 24},
                      ClassCase{"two r and beta, two vectors", 1, {5, 6, 6}, {0, 0, 2}, 15},
                      ClassCase{"two r and beta, three vectors", 1, {5, 6, 7}, {0, 0, 2}, 23},
                      ClassCase{"r and two beta, two vectors", 1, {5, 6, 6}, {0, 2, 2}, 17},
                      ClassCase{"r and two beta, three vectors", 1, {5, 6, 7}, {0, 2, 2}, 28},
                      ClassCase{"two alpha and beta, two vectors", 1, {5, 6, 6}, {1, 1, 2}, 19},
                      ClassCase{"two alpha and beta, three vectors", 1, {5, 6, 7}, {1, 1, 2}, 27},
                      ClassCase{"alpha and two beta, two vectors", 1, {5, 6, 6}, {1, 2, 2}, 20},
                      ClassCase{"alpha and two beta, three vectors", 1, {5, 6, 7}, {1, 2, 2}, 29},
                      ClassCase{"three r", 1, {5, 6, 7}, {0, 0, 0}, 21},
                      ClassCase{"three beta", 1, {5, 6, 7}, {2, 2, 2}, 30},
                      ClassCase{"two angles keep the planar code in space", 1, {5, 6, 0}, {1, 1, 3}, 4}));

}  // namespace
