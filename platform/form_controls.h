#pragma once
// Controls of the settings panels of the windows, each placed by pixel position on its parent:
// a plain panel and a radio group (a framed list of radio buttons with one chosen item). The
// single edits, check boxes, radio buttons and group boxes are those of platform/input_controls.h.
#include <QFrame>
#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "platform/input_controls.h"

class Panel : public QFrame {
  Q_OBJECT
 public:
  explicit Panel(QWidget* parent);
  void SetBounds(int left, int top, int width, int height);
};

// A framed list of radio buttons, one under the other, of which one may be chosen. OnClick runs
// when the user clicks an item, never for SetItemIndex.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  void ClearItems();
  void AddItem(const std::string& caption);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  RadioButton* Item(int index) const;
  // The chosen item, -1 when none; choosing an index outside the items chooses none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::function<void()> OnClick;

 private:
  void PlaceItems();
  std::vector<RadioButton*> items_;
};
