#pragma once
// Short texts of the vector model's designations (UTF-8).
#include <cstdint>
#include <string>

// Name of a vector-link operation: 0 "+", 1 "-", 2 "*", 3 "/", 4 "^", 5 "i=", 6 "add ",
// 7 "rem ", 8 "sim "; any other code gives "".
std::string LinkOpName(int32_t code);

// Name of a vector parameter: 0 "r", 1 "α", 2 "β", 3 "V", 4 "ωα", 5 "ωβ", 6 "W", 7 "Ɛα",
// 8 "Ɛβ"; any other code gives "".
std::string VectorParamName(int32_t code);
