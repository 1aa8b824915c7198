#pragma once
// Parameter codes of the graph lists. A parameter is a pair (kind, component); the graph
// settings store the entry chosen for each axis as one integer code, shown as a short
// column or axis title.
//
// Plot codes (sums, reduced loads, energy, dynamic parameters, parameter analysis):
// kind -1 position number (code 0), -2 time (code 1), 0 position, 1 velocity,
// 2 acceleration, 3 a fourth kind; planar codes 2-16, spatial 18-36.
// Dependency codes (dependency and reactions windows): kind -3 the first entry (0),
// -2 time (1), -1 position number (2), kinds 0-4 (position, velocity, acceleration,
// coordinates X Y Z, length L) codes 3-15.
// Titles are UTF-8.
#include <cstdint>
#include <string>

// Plot code of (kind, component).
int32_t PlotParamCode(int32_t spatial, int32_t kind, int32_t component);

// Decodes a plot code in place. Code 0 gives kind -1, code 1 kind -2 (component left as
// it was). A code outside 0..36 (spatial) or 0..16 (planar) is reset to 0 and kind and
// component are left as they were. Otherwise kind and component are decoded; a spatial
// code below 18 is raised to 18 first, and an odd code maps like the even code below it.
void PlotParamOfCode(int32_t spatial, int32_t& code, int32_t& kind, int32_t& component);

// Title of (kind, component) in a plot list. table 0-3 and 10 and above: kinematic
// letters (spatial = table, table + 1 letters taken); 4-9: load letters (spatial =
// table - 4, two letters): " r", " ω", " Ɛβ", " Fn", "№пол", " T ". The position number's
// title is in `language` ("Npos" in English); the letters are the same in both.
std::string PlotParamTitle(int32_t table, int32_t kind, int32_t component, int language = 0);

// Letters of a reduced-load quantity: curve type 0-3 (reduced force or moment, reduced mass or
// moment of inertia, its derivative along the coordinate, balancing force or moment) and the
// component of the coordinate it is reduced to (0 a length: the force and mass letters; 1 or 2
// an angle: the moment and inertia letters). "Fn", "Mn", "m", "J", "dm", "dJ", "Fy", "My", taken
// from the loads table; "" for another type or a negative component.
std::string ReducedLoadLetters(int32_t type, int32_t component);

// Dependency code of (kind, component); -1 for a kind that has no code.
int32_t DepParamCode(int32_t kind, int32_t component);

// Decodes a dependency code 0-15 in place. In planar mode (spatial 0) the third
// component of a kind is skipped: the code moves on to the first component of the next
// kind (5 becomes 6, 8 becomes 9, ...). Other codes change nothing.
void DepParamOfCode(int32_t spatial, int32_t& code, int32_t& kind, int32_t& component);

// Title of (kind, component) in a dependency list. A negative table selects the reactions
// letters (" R", " Rx", ... " Rs"); 0-3 and 10 and above the dependency letters; 4-9 the
// load letters. With a nonzero table the rate titles get their angle letter (" ωα").
// A kind without a code gives "". The position number's title is in `language`.
std::string DepParamTitle(int32_t table, int32_t kind, int32_t component, int language = 0);
