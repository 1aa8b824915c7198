// Which contours have their start placed: a contour that starts at the end of a vector is
// placed only by a contour solved before it (earlier in the solving order, itself placed).
#include "model/contour_start.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/model_record.h"

namespace {

// A contour written in short form: its number in the model's table, the vectors it runs through,
// and the vector at whose end it starts.
struct Loop {
  int number;
  std::vector<int> vectors;
  int startVector;  // 0: a fixed start
};

// A model of the loops listed, solved in the order given.
std::unique_ptr<MODEL> ModelOf(std::initializer_list<Loop> loops, std::initializer_list<int> order) {
  auto m = std::make_unique<MODEL>();
  for (const Loop& l : loops) {
    CONTUR& c = m->Contours[l.number];
    c.VectorCount = static_cast<int>(l.vectors.size());
    for (std::size_t k = 0; k < l.vectors.size(); ++k) c.Vectors[k] = l.vectors[k];
    // A start vector other than 0, a negative one too, switches to the relative start. Mode 1 with
    // vector 0 cannot be made here; the test that needs it sets the mode by hand.
    c.StartMode = l.startVector != 0 ? 1 : 0;
    c.StartVector = l.startVector;
  }
  m->ContourCount = 0;
  // ContourCount serves as the write position and ends as the length of the order. Repeated or
  // out-of-range numbers are stored as given, so {0, 50, 1, 2} makes a count of 4.
  for (int c : order) m->ContourOrder[m->ContourCount++] = c;
  return m;
}

// Turns the set into a list in rising number order, so the expected lists follow contour numbers
// and not the solving order.
std::vector<int> Unplaced(const MODEL& m) {
  std::vector<int> out;
  const ContourSet set = UnplacedStartContours(m);
  for (int c = 0; c < kModelContourCount; ++c)
    if (set.test(std::size_t(c))) out.push_back(c);
  return out;
}

TEST(ContourStart, PlacedOnlyByAContourSolvedBefore) {
  struct Case {
    const char* what;
    std::unique_ptr<MODEL> model;
    std::vector<int> unplaced;
  };
  // With the order 3, 2, 1, contour 3 has a fixed start and places vectors 5 and 6. Contour 2
  // needs vector 2, which only contour 1 holds, and that is solved later, so 2 is unplaced;
  // contour 1 starts at vector 5 and is placed. An unplaced contour places nothing in turn: where
  // 2 waits for its own vector 6 and 3 starts at 5, held only by 2, both are reported.
  Case cases[] = {
      {"fixed starts", ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6, 7}, 0}}, {1, 2}), {}},
      {"at a vector of an earlier contour", ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6, 7, 8}, 2}}, {1, 2}), {}},
      {"the slider-crank 2 3 4 1 from the end of its own vector 1", ModelOf({{1, {2, 3, 4, 1}, 1}}, {1}), {1}},
      {"the Stephenson's loop 6 7 8 1 5 from its own vector 5",
       ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {6, 7, 8, 1, 5}, 5}}, {1, 2}),
       {2}},
      {"at a vector of its own that an earlier contour also holds",
       ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6, 7, 8, 1}, 1}}, {1, 2}),
       {}},
      {"at a vector of a later contour",
       ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6}, 7}, {3, {7, 8}, 0}}, {1, 2, 3}),
       {2}},
      {"at a vector of no contour", ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6}, 9}}, {1, 2}), {2}},
      {"at a vector outside the table",
       ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6}, -7}, {3, {7, 8}, 501}, {4, {9}, 0}}, {1, 2, 3, 4}),
       {2, 3}},
      {"an order out of number order", ModelOf({{1, {1, 2}, 5}, {2, {3, 4}, 2}, {3, {5, 6}, 0}}, {3, 2, 1}), {2}},
      {"at a vector of a contour not computed itself",
       ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6}, 6}, {3, {7, 8}, 5}}, {1, 2, 3}),
       {2, 3}},
      {"a contour the order lists twice is judged where it is first listed",
       ModelOf({{1, {1, 2}, 0}, {2, {3, 4}, 5}, {3, {5, 6}, 0}}, {2, 1, 3, 2}),
       {2}},
      {"a contour the order does not list", ModelOf({{1, {1, 2}, 0}, {2, {3, 4}, 4}}, {1}), {}},
      {"numbers outside 1-49 in the order", ModelOf({{1, {1, 2}, 0}, {2, {3, 4}, 2}}, {0, 50, 1, 2}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Unplaced(*c.model), c.unplaced) << c.what;
  // "Relative" chosen and no vector typed yet (vector 0, the origin): the start is the point
  // given, as a fixed start.
  const auto origin = ModelOf({{1, {1, 2, 3, 4}, 0}, {2, {5, 6, 7}, 0}}, {2, 1});
  // Changes only the mode; the start vector stays 0. Contour 2 is also solved first here, so no
  // earlier contour could have placed it.
  origin->Contours[2].StartMode = 1;
  EXPECT_EQ(Unplaced(*origin), std::vector<int>{}) << "relative to vector 0";
}

TEST(ContourStart, TheOpensNoteNamesEachContourAndItsVectorOnce) {
  // Contours 4 and 1 start at their own vectors and stay unplaced. Contour 2 has a fixed start and
  // places vector 5, so contour 3 is fine. The note follows the solving order, 4 before 1, and
  // names 4 once although the order lists it twice.
  const auto m = ModelOf({{1, {2, 3, 4, 1}, 1}, {2, {5, 6}, 0}, {3, {7, 8}, 5}, {4, {9}, 9}}, {4, 1, 2, 3, 4});
  EXPECT_EQ(UnplacedStartNote(*m, 1),
            "Mend the start of these contours in the kinematic model:\n"
            "Contour 4 is not computed: it starts at the end of vector 9, which no contour solved before it places\n"
            "Contour 1 is not computed: it starts at the end of vector 1, which no contour solved before it places");
  // rfind with position 0 can match only at the very start, so this checks the first words of the
  // Russian note.
  EXPECT_EQ(UnplacedStartNote(*m, 0).rfind("Исправьте начало этих контуров", 0), 0u);
  // With no unplaced contour the note is empty, heading included.
  EXPECT_EQ(UnplacedStartNote(*ModelOf({{1, {1, 2}, 0}}, {1}), 1), "");
}

}  // namespace
