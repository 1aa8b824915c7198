#pragma once
// Flat tool buttons that stay down. Buttons with the same non-zero group index under the same
// parent form a group: pressing one puts it down and raises the others. With AllowAllUp a
// press on the down button raises it, so every button of the group may be up; without it the
// down button stays down. A button alone in its group with AllowAllUp is a plain toggle.
// Group index 0 is an ordinary push button that never stays down.
#include <QImage>
#include <QToolButton>
#include <array>
#include <functional>
#include <string>

class Canvas;

// Pictures of the row buttons of table windows.
enum class ButtonGlyph { Add, Remove, Up, Down };

class SpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SpeedButton(QWidget* parent = nullptr, const std::string& caption = {});

  void SetCaption(const std::string& caption);
  void SetHint(const std::string& hint);
  // A picture shown above the caption, or below it with below set. The picture is copied
  // from the canvas (an ImageCanvas, or any canvas read pixel by pixel); the colour of its
  // bottom-left pixel is its background and shows the button through it.
  void SetPicture(Canvas& picture, bool below = false);
  // Shows a picture in place of a caption.
  void SetGlyph(ButtonGlyph glyph);

  void SetGroupIndex(int index);
  // Shared by the whole group, as the program sets it on one button.
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool on);

  bool Down() const { return isChecked(); }
  // Sets the state without running OnClick; putting a grouped button down raises the others.
  void SetDown(bool down);

  // Runs after a press by the user changed or kept the state.
  std::function<void()> OnClick;

 protected:
  void nextCheckState() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<SpeedButton*> GroupMates() const;
  void RaiseOthers();
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  QImage picture_;
  bool pictureBelow_ = false;
};

// The four row buttons of a table window (add, remove, up, down), named SpeedButton1 to
// SpeedButton4, with their pictures, each running its handler when clicked.
std::array<SpeedButton*, 4> MakeRowButtons(QWidget* parent, const std::array<std::function<void()>, 4>& handlers);
