#pragma once
// The value a number edit of an input window stands for.
class Edit;

// `stored` while the user has not typed in `edit` since the window put the value's text there:
// that text is the value rounded to the display precision, in the units of that moment, so
// reading it back would change a value nobody touched (a mass of 1.5 kg shown as "0.00" t
// saved as 0, an offset of 0.2 m read back as 0.2 mm after the units changed). Otherwise the
// number typed, in display units, divided by `factor`; a text that is no number throws
// ConversionError.
double EditValue(const Edit& edit, double stored, double factor, bool english);
