#pragma once
// Short texts of the vector model's designations (UTF-8).
#include <cstdint>
#include <string>

// Name of a vector-link operation: 0 "+", 1 "-", 2 "*", 3 "/", 4 "^", 5 "i=", 6 "add ",
// 7 "rem ", 8 "sim "; any other code gives "".
std::string LinkOpName(int32_t code);

// The operation and the value of a link as they read, from the link's type and its value as
// formatted. An additive link (type 0 "+", 1 minus) whose value is negative takes the opposite
// operation and the value's magnitude: "+" with "-20.00" reads `minus` and "20.00", and minus
// with "-20.00" reads "+" and "20.00"; a value that rounds to zero ("-0.00") loses its sign.
// minus is the minus sign of the text: "−" on the screen, a character of the text's own code
// page in a file. Other types keep their name (LinkOpName) and the value as it is.
struct LinkTerm {
  std::string op;
  std::string value;
};
LinkTerm LinkTermOf(int32_t type, const std::string& value, const std::string& minus = "−");

// Name of a vector parameter: 0 "r", 1 "α", 2 "β", 3 "V", 4 "ωα", 5 "ωβ", 6 "W", 7 "Ɛα",
// 8 "Ɛβ"; any other code gives "".
std::string VectorParamName(int32_t code);

// The reaction at the hinge that vector `vector` shares with its neighbour `neighbour` in the
// contour, as the reports and the plans name it: "R<neighbour>-<vector>", the vector's own
// number last. ReactionSubscript is the part after "R" ("<neighbour>-<vector>"), which the
// plans write as the subscript of an "R".
std::string ReactionSubscript(int vector, int neighbour);
std::string ReactionName(int vector, int neighbour);
