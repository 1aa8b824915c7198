// What the kinematic model editor computes without its controls: the solver module texts,
// the vector a drawn band stands for, where drawn vectors turn round, typed vector numbers
// and parameter values, the stepping of the displayed position, and the scale text.
#include <gtest/gtest.h>

#include <cmath>

#include "input/calc/kinem_model_edit.h"
#include "model/pi.h"
#include "model/units.h"
#include "texts/lang_text.h"

// The second argument picks the language, 0 for Russian and 1 for English. In the PR cases the
// module number is the code less ten: 11 gives PR1 and 25 gives PR15, which has a text of its own.
TEST(ContourModuleText, NamesTheSolverModuleOfEachTypeCode) {
  struct Case {
    int code;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {0, "Нерасчётный контур", "Uncounted contour"},
      {3, "Модуль PL3", "Module PL3"},
      {11, "Модуль PR1", "Module PR1"},
      {25, "Модуль PR15 не описан в VELT", "Module PR15 not described in VELT"},
      {28, "Модуль PR18", "Module PR18"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContourModuleText(c.code, 0), c.russian) << c.code;
    EXPECT_EQ(ContourModuleText(c.code, 1), c.english) << c.code;
  }
}

// Pixels divided by the scale give model lengths, and y changes sign because the screen counts it
// downwards. From (100, 200) to (160, 120) at scale 200 the band is 60 / 200 = 0.3 across and 80 /
// 200 = 0.4 up, so its length is 0.5.
TEST(DraftBandVector, GivesTheLengthAndDirectionOfTheBand) {
  struct Case {
    int x0, y0, x1, y1;
    double scale;
    int action;
    bool reverse;
    double r, alpha;
  };
  const double a = std::atan2(0.4, 0.3);  // 0.9273 rad
  // The same band drawn backwards points at a - pi, about -2.214. Adding keeps that, and creating
  // adds a whole turn to give a + pi, about 4.069. The reverse case also expects a + pi, which is
  // above pi: the half turn is added without bringing the angle back into the adding range.
  const Case cases[] = {
      // Creating gives the direction in (0, 2 pi], adding in (-pi, pi]; reverse turns it round.
      {100, 200, 160, 120, 200, kDraftCreating, false, 0.5, a},
      {100, 200, 160, 120, 200, kDraftAdding, false, 0.5, a},
      {100, 200, 160, 120, 200, kDraftAdding, true, 0.5, a + kPi},
      {160, 120, 100, 200, 200, kDraftCreating, false, 0.5, a + kPi},
      {160, 120, 100, 200, 200, kDraftAdding, false, 0.5, a - kPi},
      // Straight down the screen is -pi/2 (y up in the model); creating keeps it within (0, 2 pi].
      {50, 50, 50, 150, 100, kDraftCreating, false, 1.0, 1.5 * kPi},
      {50, 50, 50, 150, 100, kDraftAdding, false, 1.0, -0.5 * kPi},
  };
  for (const Case& c : cases) {
    double r = -1, alpha = -1;
    ASSERT_TRUE(DraftBandVector({c.x0, c.y0, c.x1, c.y1}, c.scale, c.action, c.reverse, r, alpha));
    EXPECT_NEAR(r, c.r, 1e-12) << c.x1 << "," << c.y1;
    EXPECT_NEAR(alpha, c.alpha, 1e-12) << c.x1 << "," << c.y1 << " action " << c.action;
  }
  // Both outputs start at 7 to show that a refused band leaves them as they were.
  double r = 7, alpha = 7;
  EXPECT_FALSE(DraftBandVector({10, 10, 10, 10}, 200, kDraftCreating, false, r, alpha));  // empty band
  EXPECT_FALSE(DraftBandVector({0, 0, 10, 10}, 0, kDraftCreating, false, r, alpha));      // no scale yet
  EXPECT_EQ(r, 7);
  EXPECT_EQ(alpha, 7);
}

// The result is an index into Vectors, not a vector number: 12 stands at index 2 and 13 at index
// 3. The second argument chooses how many unknown slots are searched, and the later index wins.
TEST(DraftReverseFrom, IsTheLastPositionOfAFunctionVector) {
  CONTUR c;
  c.VectorCount = 4;
  for (int k = 0; k < 4; ++k) c.Vectors[k] = 10 + k;
  c.UnknownVector[0] = 12;
  c.UnknownVector[1] = 13;
  EXPECT_EQ(DraftReverseFrom(c, 0), 2);  // planar: the first function vector only
  EXPECT_EQ(DraftReverseFrom(c, 1), 3);  // spatial: the first two
  // Vector 13 is still in the second slot, but the planar search does not look there. The result 4
  // is one past the last index, so no vector of the contour is at or after it.
  c.UnknownVector[0] = 99;
  EXPECT_EQ(DraftReverseFrom(c, 0), 4);  // none listed: the vector count
}

// The table ends at 500, which is still accepted. A comma is read as the decimal separator and the
// fraction is dropped, so "12,7" gives 12 and not 13.
TEST(ReadVectorNumber, TakesWholeNumbersOfTheTableOnly) {
  struct Case {
    const char* text;
    bool ok;
    int vector;
  };
  const Case cases[] = {{"0", true, 0},   {"500", true, 500}, {"12,7", true, 12},  {"abc", false, 0}, {"501", false, 0},
                        {"-1", false, 0}, {"1e9", false, 0},  {"1+2+3", false, 0}, {"777", false, 0}};
  for (const Case& c : cases) {
    // A number that no case accepts, so a refused text that wrote to the output would be seen.
    int vector = -7;
    std::string error;
    EXPECT_EQ(ReadVectorNumber(c.text, vector, &error, 1), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(vector, c.vector) << c.text;
    else {
      EXPECT_EQ(vector, -7) << c.text;
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
  std::string error;
  int vector = 0;
  ASSERT_FALSE(ReadVectorNumber("777", vector, &error, 1));
  EXPECT_EQ(error, "vector number is 777, outside 0..500");
}

// The typed number is divided by the display factor: 250 / 1000 is stored as 0.25, and -90 degrees
// as -pi / 2. A lone sign stores 0. Letters and an empty text count as success but leave the value
// alone, so a cell showing a word can be committed without harm.
TEST(CommitParamText, ReadsNumbersAndLeavesMarksAndLetters) {
  struct Case {
    const char* text;
    double factor;
    double expected;  // starting from 5
  };
  // clang-format off
  const Case cases[] = {{"-", 1000, 0},
                        {"+", 1000, 0},
                        {"250", 1000, 0.25},
                        {",5", 1, 0.5},
                        {"-90", 57.29577951308232, -kPi / 2},
                        {"Функция", 1000, 5},
                        {"abc", 1000, 5},
                        {"", 1000, 5}};
  // clang-format on
  for (const Case& c : cases) {
    double value = 5;
    ASSERT_TRUE(CommitParamText(c.text, c.factor, value, 0, nullptr)) << c.text;
    EXPECT_NEAR(value, c.expected, 1e-12) << c.text;
  }
  double value = 5;
  std::string error;
  // Unlike plain letters, a malformed number is refused with false, and the value again stays as
  // it was.
  EXPECT_FALSE(CommitParamText("1+2+3", 1, value, 0, &error));
  EXPECT_EQ(value, 5);
}

// The arguments are the position, the number of positions in the cycle and the step. With 37
// positions the valid ones are 0 to 36.
TEST(StepPosition, WrapsAtBothEndsAndKeepsTypedPositionsInTheCycle) {
  EXPECT_EQ(StepPosition(0, 37, -1), 36);
  EXPECT_EQ(StepPosition(36, 37, 1), 0);
  EXPECT_EQ(StepPosition(5, 37, -1), 4);
  EXPECT_EQ(StepPosition(1000, 37, 1), 0);
  // The result is 36 and not 35: a position beyond the end is not clamped first and then stepped.
  // In the same way -9 stepped forward lands on 0.
  EXPECT_EQ(StepPosition(1000, 37, -1), 36);
  EXPECT_EQ(StepPosition(-9, 37, 1), 0);
  EXPECT_EQ(ClampPosition(1000, 37), 36);
  EXPECT_EQ(ClampPosition(-3, 37), 0);
}

TEST(ContourVectorList, InsertsRemovesAndSwapsWithinTwentyVectors) {
  CONTUR c;
  c.VectorCount = 5;
  for (int k = 0; k < 5; ++k) c.Vectors[k] = k + 1;
  // The new vector goes after the given index, so 9 lands at index 3, behind the 3.
  ASSERT_TRUE(InsertContourVector(c, 2, 9));
  EXPECT_EQ(c.VectorCount, 6);
  EXPECT_EQ(std::vector<int>(c.Vectors, c.Vectors + 6), (std::vector<int>{1, 2, 3, 9, 4, 5}));
  ASSERT_TRUE(RemoveContourVector(c, 0));
  ASSERT_TRUE(SwapContourVectors(c, 0, 4));
  // Removing index 0 left 2, 3, 9, 4, 5, and the swap then exchanged the two ends.
  EXPECT_EQ(std::vector<int>(c.Vectors, c.Vectors + 5), (std::vector<int>{5, 3, 9, 4, 2}));
  // Five vectors remain, so index 5 is one past the last.
  EXPECT_FALSE(SwapContourVectors(c, 4, 5));
  c.VectorCount = kContourVectorMax;
  EXPECT_FALSE(InsertContourVector(c, 3, 7));
  EXPECT_EQ(c.VectorCount, kContourVectorMax);
  // A contour keeps at least one vector, so the last one cannot be removed.
  c.VectorCount = 1;
  EXPECT_FALSE(RemoveContourVector(c, 0));
}

// From a thousand up the text is rounded to a whole number, so 25000.7 keeps five digits as 25001
// instead of turning into an exponent. Below that trailing zeros are dropped, as in "100", and
// very small scales do use an exponent.
TEST(ScaleText, ShowsFourSignificantDigitsAndWholeNumbersFromAThousand) {
  struct Case {
    double scale;
    char separator;
    const char* text;
  };
  const Case cases[] = {{807.372233775259, '.', "807.4"},
                        {807.372233775259, ',', "807,4"},
                        {12.3456, '.', "12.35"},
                        {1000.4, '.', "1000"},
                        {25000.7, '.', "25001"},
                        {0.0123456, '.', "0.01235"},
                        {100, '.', "100"},
                        {2.5e-5, '.', "2.5e-05"}};
  for (const Case& c : cases) EXPECT_EQ(ScaleText(c.scale, c.separator), c.text) << c.scale;
  // Without a separator the display separator, the point.
  EXPECT_EQ(ScaleText(807.372233775259), "807.4");
}
