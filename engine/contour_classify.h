#pragma once
// Type code of a contour from its unknown slots: which solver closes it.
#include "model/contour_record.h"

// Sets contour.TypeCode from the unknown slots (kinds and vectors); spatial is the model's
// planar/spatial flag (0 planar, 1 spatial). Slots that fit no rule give code 0.
void ClassifyContour(CONTUR& contour, int spatial);
