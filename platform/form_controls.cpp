/*
 * Places plain Qt widgets by pixel geometry, without layouts. The radio group keeps its buttons as
 * child widgets and lists them in the order added, so an index is a position in that list. Adding
 * an item or setting the bounds lays the rows out again.
 */
#include "platform/form_controls.h"

#include <algorithm>

#include "platform/qt_convert.h"

// ---- Panel ----

Panel::Panel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
}

void Panel::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

// ---- RadioGroup ----

RadioGroup::RadioGroup(QWidget* parent, const std::string& caption) : QGroupBox(parent) { SetCaption(caption); }
void RadioGroup::SetCaption(const std::string& caption) { setTitle(ToQString(caption)); }
std::string RadioGroup::Caption() const { return FromQString(title()); }

void RadioGroup::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, width, height);
  PlaceItems();
}

void RadioGroup::ClearItems() {
  for (RadioButton* b : items_) delete b;
  items_.clear();
}

void RadioGroup::AddItem(const std::string& caption) {
  auto* b = new RadioButton(this, caption);
  // The group's OnClick is looked up at the click, so it may be set after the items are added.
  b->OnClick = [this] {
    if (OnClick) OnClick();
  };
  items_.push_back(b);
  PlaceItems();
  // A child added to a parent already on screen stays hidden until shown.
  b->show();
}

RadioButton* RadioGroup::Item(int index) const {
  return index >= 0 && index < ItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

int RadioGroup::ItemIndex() const {
  for (int i = 0; i < ItemCount(); ++i)
    if (items_[static_cast<std::size_t>(i)]->isChecked()) return i;
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  if (RadioButton* b = Item(index)) {
    b->SetChecked(true);
    return;
  }
  for (RadioButton* b : items_) b->SetChecked(false);
}

void RadioGroup::PlaceItems() {
  // The items share the room below the caption, one row each.
  const int n = ItemCount();
  if (n == 0) return;
  const int top = fontMetrics().height() + 2;
  // With a text height of 16 and three items in a height of 100, top is 18 and each row is max(18,
  // 78 / 3) = 26.
  const int row = std::max(fontMetrics().height() + 2, (height() - top - 4) / n);
  for (int i = 0; i < n; ++i) items_[static_cast<std::size_t>(i)]->setGeometry(8, top + i * row, width() - 12, row);
}
