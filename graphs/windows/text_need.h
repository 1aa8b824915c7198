#pragma once
// The width a control needs to show a text whole, in its own font and style: the graph
// windows and the analysis windows over them size their controls to texts they keep as UTF-8
// strings.
#include <QString>
#include <string>

#include "platform/text_fit.h"

inline int Need(const QWidget* w, const std::string& text) { return WidthForText(w, QString::fromStdString(text)); }

// The width a control needs to show its own caption whole.
template <class W>
int Need(const W* w) {
  return Need(w, w->Caption());
}
