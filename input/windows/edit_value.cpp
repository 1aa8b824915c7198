/*
 * Converts typed display text to stored units: 250 at factor 1000 gives 0.25.
 */
#include "input/windows/edit_value.h"

#include "model/text_utils.h"
#include "platform/input_controls.h"

double EditValue(const Edit& edit, double stored, double factor, bool english) {
  if (!edit.TypedIn()) return stored;
  return ParseNumber(edit.Text(), english) / factor;
}
