// Parameter codes of the graph lists: codes, their inverses and their titles.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "model/param_codes.h"

namespace {

// The expected planar codes fit 2 + 2 * (2 * kind + component), so (1, 1) gives 8. The spatial
// ones fit 18 + 2 * (3 * kind + component), so (2, 2) gives 34.
TEST(PlotParamCode, PlanarAndSpatialCodesAndTitles) {
  EXPECT_EQ(PlotParamCode(0, 1, 1), 8);
  EXPECT_EQ(PlotParamTitle(0, 1, 1), " ω");
  EXPECT_EQ(PlotParamCode(1, 2, 2), 34);
  EXPECT_EQ(PlotParamTitle(1, 2, 2), " Ɛβ");
  // The two negative kinds have fixed codes, 0 for -1 and 1 for -2, and the component, here 5,
  // plays no part in them.
  EXPECT_EQ(PlotParamCode(0, -1, 5), 0);
  EXPECT_EQ(PlotParamCode(1, -2, 5), 1);
  for (int table : {0, 1, 4}) {
    EXPECT_EQ(PlotParamTitle(table, -1, 0), "№пол");
    EXPECT_EQ(PlotParamTitle(table, -2, 0), " T ");
  }
}

// The position number is named in the interface language in every list; the letters of the
// quantities are the same in both.
TEST(ParamTitles, ThePositionNumberSpeaksTheLanguage) {
  for (int table : {0, 1, 4}) {
    EXPECT_EQ(PlotParamTitle(table, -1, 0, 1), "Npos") << table;
    // The last argument selects the language. Comparing the two results, not a literal, keeps this
    // check valid if a letter changes.
    EXPECT_EQ(PlotParamTitle(table, 1, 1, 1), PlotParamTitle(table, 1, 1, 0)) << table;
  }
  for (int table : {0, 1, 4}) {
    EXPECT_EQ(DepParamTitle(table, -1, 0, 0), "№пол") << table;
    EXPECT_EQ(DepParamTitle(table, -1, 0, 1), "Npos") << table;
    EXPECT_EQ(DepParamTitle(table, 0, 1, 1), DepParamTitle(table, 0, 1, 0)) << table;
  }
}

TEST(PlotParamTitle, EveryListTitle) {
  const std::vector<std::string> planar = {" r", " α", " V", " ω", " W", " Ɛ"};
  const std::vector<std::string> spatial = {" r ", " α ", " β ", " V ", " ωα", " ωβ", " W ", " Ɛα", " Ɛβ"};
  const std::vector<std::string> loads = {" Fn", " Mn", " m ", " J ", " dm", " dJ", " Fy", " My"};
  // The expected titles lie flat, two components to a kind: kind 1, component 1 is planar[3], "
  // ω".
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(PlotParamTitle(0, k, c), planar[2 * k + c]) << k << c;
  // Spatial quantities take three components to a kind, so kind 2, component 2 is spatial[8], "
  // Ɛβ".
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(PlotParamTitle(1, k, c), spatial[3 * k + c]) << k << c;
  // The load list is laid out in pairs like the planar one but has four kinds, hence the bound of
  // 4.
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(PlotParamTitle(4, k, c), loads[2 * k + c]) << k << c;
}

// Every reduced-load curve type named by the loads' letters, a length coordinate by the force
// and mass letters, either angle by the moment and inertia letters; nothing outside the types.
TEST(ReducedLoadLetters, EveryTypeOnEveryCoordinate) {
  const char* const linear[] = {"Fn", "m", "dm", "Fy"};
  const char* const angular[] = {"Mn", "J", "dJ", "My"};
  for (int type = 0; type < 4; ++type) {
    EXPECT_EQ(ReducedLoadLetters(type, 0), linear[type]) << type;
    EXPECT_EQ(ReducedLoadLetters(type, 1), angular[type]) << type;
    // Coordinates 1 and 2 are the two angles and must give the same letters.
    EXPECT_EQ(ReducedLoadLetters(type, 2), angular[type]) << type;
  }
  // One type below the range, one above it, and a valid type with a negative coordinate: each must
  // give an empty string.
  for (const auto& [type, component] : {std::pair{-1, 0}, std::pair{4, 1}, std::pair{0, -1}})
    EXPECT_EQ(ReducedLoadLetters(type, component), "") << type << " " << component;
}

TEST(PlotParamOfCode, DecodesResetsAndRaises) {
  struct Case {
    // codeOut is the code after the call, since PlotParamOfCode takes it by reference and may
    // rewrite it.
    int spatial, code, codeOut, kind, component;
  };
  const Case cases[] = {
      {0, 17, 0, 9, 9},  // above the planar range: reset, kind and component kept
      {1, 37, 0, 9, 9},  // above the spatial range
      {0, -4, 0, 9, 9},  // a negative code is no code either
      {1, 5, 18, 0, 0},  // spatial code below 18 is raised
      {0, 9, 9, 1, 1},   // odd code maps like the even code below it
      {0, 16, 16, 3, 1}, {1, 36, 36, 3, 0}, {1, 25, 25, 1, 0}, {0, 0, 0, -1, 9},  // position number, component kept
      {1, 1, 1, -2, 9},                                                           // time, component kept
  };
  for (const auto& c : cases) {
    // The 9s are markers that no decoded kind or component equals, so a 9 left afterwards shows
    // that the call did not write that output.
    int code = c.code, kind = 9, component = 9;
    PlotParamOfCode(c.spatial, code, kind, component);
    EXPECT_EQ(code, c.codeOut) << c.spatial << " " << c.code;
    EXPECT_EQ(kind, c.kind) << c.spatial << " " << c.code;
    EXPECT_EQ(component, c.component) << c.spatial << " " << c.code;
  }
}

TEST(PlotParamOfCode, InvertsPlotParamCode) {
  for (int spatial : {0, 1})
    for (int kind = 0; kind <= 3; ++kind)
      for (int component = 0; component < (spatial ? 3 : 2); ++component) {
        int code = PlotParamCode(spatial, kind, component), k = -9, c = -9;
        // Spatial kind 3 is decodable only with component 0, code 36. Components 1 and 2 would
        // fall above the range, where decoding resets the code to 0, so they cannot make the round
        // trip.
        if (code > (spatial ? 36 : 16)) continue;
        PlotParamOfCode(spatial, code, k, c);
        EXPECT_EQ(k, kind);
        EXPECT_EQ(c, component);
      }
}

TEST(DepParamOfCode, EveryCodeSpatialAndPlanar) {
  struct Row {
    int code, kind, component;     // spatial
    int pCode, pKind, pComponent;  // planar
  };
  // From code 3 on, the spatial kind is (code - 3) / 3 and the component is the remainder: code 10
  // gives kind 2, component 1. Planar decoding has no component 2, so such a code moves up to the
  // next kind: 5 becomes 6, kind 1, component 0.
  const Row rows[] = {
      {0, -3, 0, 0, -3, 0}, {1, -2, 0, 1, -2, 0}, {2, -1, 0, 2, -1, 0}, {3, 0, 0, 3, 0, 0},
      {4, 0, 1, 4, 0, 1},   {5, 0, 2, 6, 1, 0},   {6, 1, 0, 6, 1, 0},   {7, 1, 1, 7, 1, 1},
      {8, 1, 2, 9, 2, 0},   {9, 2, 0, 9, 2, 0},   {10, 2, 1, 10, 2, 1}, {11, 2, 2, 12, 3, 0},
      {12, 3, 0, 12, 3, 0}, {13, 3, 1, 13, 3, 1}, {14, 3, 2, 15, 4, 0}, {15, 4, 0, 15, 4, 0},
  };
  for (const auto& r : rows) {
    int code = r.code, kind = 9, component = 9;
    DepParamOfCode(1, code, kind, component);
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(kind, r.kind) << r.code;
    EXPECT_EQ(component, r.component) << r.code;
    EXPECT_EQ(DepParamCode(kind, component), r.code);
    // All three variables are set afresh because the spatial call has already overwritten them.
    code = r.code, kind = 9, component = 9;
    DepParamOfCode(0, code, kind, component);
    EXPECT_EQ(code, r.pCode) << r.code;
    EXPECT_EQ(kind, r.pKind) << r.code;
    EXPECT_EQ(component, r.pComponent) << r.code;
  }
  // Codes outside 0 to 15 leave all three arguments untouched, whereas PlotParamOfCode resets a
  // code outside its range to 0.
  for (int bad : {-1, 16, 100}) {
    int code = bad, kind = 9, component = 9;
    DepParamOfCode(1, code, kind, component);
    EXPECT_EQ(code, bad);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(component, 9);
  }
  // Kinds run from -3 to 4, so the nearest ones outside have no code and give -1.
  EXPECT_EQ(DepParamCode(5, 0), -1);
  EXPECT_EQ(DepParamCode(-4, 0), -1);
}

// Title of a dependency code, decoded with the spatial table.
std::string TitleOfCode(int table, int code) {
  int kind = 0, component = 0;
  // Spatial decoding keeps codes 5, 8, 11 and 14 as they are; planar decoding would raise them and
  // their titles would go unchecked.
  DepParamOfCode(1, code, kind, component);
  return DepParamTitle(table, kind, component);
}

TEST(DepParamTitle, DependencyReactionAndLoadTitles) {
  // Each list is indexed by code. Table 0 gives codes 7 and 8 the same " ω", while table 1 tells
  // them apart as " ωα" and " ωβ".
  const std::vector<std::string> plain = {" n  ", " T  ", "№пол", " r", " α", " β", " V", " ω",
                                          " ω",   " W",   " Ɛ",   " Ɛ", " X", " Y", " Z", " L"};
  const std::vector<std::string> withAngles = {" n  ", " T  ", "№пол", " r",  " α", " β", " V", " ωα",
                                               " ωβ",  " W",   " Ɛα",  " Ɛβ", " X", " Y", " Z", " L"};
  // For table -1 the three negative kinds, codes 0 to 2, have titles of four spaces, not empty
  // strings.
  const std::vector<std::string> reactions = {"    ", "    ", "    ", " R",  " α",  " β",
                                              " Rx",  " Ry",  " Rz",  " Rs", " R ", " R "};
  for (int code = 0; code < 16; ++code) {
    EXPECT_EQ(TitleOfCode(0, code), plain[code]) << code;
    EXPECT_EQ(TitleOfCode(1, code), withAngles[code]) << code;
  }
  for (int code = 0; code < 12; ++code) EXPECT_EQ(TitleOfCode(-1, code), reactions[code]) << code;
  EXPECT_EQ(TitleOfCode(4, 3), " n");
  EXPECT_EQ(DepParamTitle(0, 7, 0), "") << "a kind without a code has no title";
}

TEST(ParamTitles, ExtremeKindsAndComponentsNeverReadOutsideTheLetters) {
  // INT_MIN and INT_MAX are included because an index such as 3 * kind + component would overflow
  // unless the arguments are checked before the arithmetic.
  for (int table : {INT_MIN, -1, 0, 1, 3, 4, 9, 10, 50, INT_MAX})
    for (int kind : {INT_MIN, -3, 0, 3, 4, 100, INT_MAX})
      for (int component : {INT_MIN, -1, 0, 2, 1000, INT_MAX}) {
        const std::string a = PlotParamTitle(table, kind, component);
        const std::string b = DepParamTitle(table, kind, component);
        // size() counts bytes, not letters, and a Greek letter takes two of them in UTF-8, so both
        // limits are byte counts.
        EXPECT_LE(a.size(), 1u + 3 * 40u);                // at most the whole letter table
        EXPECT_LE(b.size(), std::string("№пол").size());  // the longest dependency title
      }
}

}  // namespace
