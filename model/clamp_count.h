#pragma once
// The count of a record's array that a loop may visit: the count a record, a file or a typed
// field gives, held within 0..capacity, so a damaged file or a slip of the keyboard never
// makes a loop run past the array. The one helper for every such count (contours, vectors of
// a contour, curves of a set, arguments, loads, positions, chambers, colour rows, ...).
#include <algorithm>

constexpr int ClampCount(int count, int capacity) { return std::clamp(count, 0, capacity); }
