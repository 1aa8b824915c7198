#pragma once
// Simple controls of fixed-content windows: a text label, a read-only multi-line text
// (memo) and a push button, each placed by pixel position on its parent.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

enum class TextAlign { Left, Centre, Right };

// Shows `whole` in the label: whole when it fits the label's width, else cut to that width
// with an ellipsis at the end `mode` names, the whole text then in the label's tooltip.
void ShowElided(QLabel* label, const QString& whole, Qt::TextElideMode mode);

// A file's path cut to `width` pixels of `metrics` so that the user still sees where the file
// is: whole when it fits; else its middle gives way to "…" while the file name and its folder
// stay whole, after as much of the path's start as fits ("/home/…/REP/Plan.bmp"). Where
// those two do not fit, the file name alone stays ("/h…/Plan.bmp"); where it does not fit
// either, as much of its end as fits ("…ng name.bmp").
QString ElidePath(const QFontMetrics& metrics, const QString& path, int width);
// ShowElided for a path: the label shows ElidePath of it, the whole path in its tooltip when
// it is cut.
void ShowElidedPath(QLabel* label, const QString& path);

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  // The whole caption, also while it shows cut.
  std::string Caption() const;
  // From now on a caption wider than the label shows cut to its width, as ShowElided does
  // (a path keeps its end with Qt::ElideLeft or both ends with Qt::ElideMiddle), again at
  // every resize.
  void SetElideMode(Qt::TextElideMode mode);
  void SetAlign(TextAlign align);
  void SetWordWrap(bool on);
  // Font: serif (true) or sans, pixel size, bold.
  void SetFont(bool serif, int pixelSize, bool bold = false);
  void SetUnderline(bool on);
  void SetBounds(int left, int top, int width, int height);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString whole_;
  Qt::TextElideMode elide_ = Qt::ElideNone;
};

// Multi-line text with scroll bars as needed; read-only unless SetReadOnly(false).
class Memo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit Memo(QWidget* parent, const std::string& text = {});
  void SetText(const std::string& text);
  std::string Text() const;
  void SetBounds(int left, int top, int width, int height);
  void SetWhite(bool on);
  // Scrolls to the start with nothing selected.
  void ScrollToStart();
  // First visible line; 0 when the text shows from its start.
  int FirstVisibleLine() const;
  void SetReadOnly(bool on) { setReadOnly(on); }
  // The lines of the text (a final line end adds no empty line).
  int LineCount() const;
  std::string Line(int index) const;
  // The line that holds the caret (0 for the first).
  int CaretLine() const;
  void SetCaretLine(int index);
  // The text as lines, one per line of the text: Lines() gives back what SetLines() was given,
  // an empty last line included.
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  // A fixed-pitch font of this pixel size, no wrapping and both scroll bars always shown, so
  // the columns of a table line up.
  void SetFixedPitch(int pixelSize);
};

class PushButton;

// Lays push buttons side by side from left to right so that the last ends at `right`, each
// as wide as the widest caption needs and at least minWidth; returns the left edge of the
// first.
int PlaceButtonsEndingAt(int right, int top, int height, int minWidth, std::initializer_list<PushButton*> buttons,
                         int gap = 6);

class PushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit PushButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  std::function<void()> OnClick;
  // The keyboard brought the focus to the button (Tab, Shift+Tab, its shortcut). A click that
  // gives it the focus runs OnClick alone; the focus coming back with its window, or after a
  // message box, runs nothing.
  std::function<void()> OnEnter;

 protected:
  void focusInEvent(QFocusEvent* e) override;
};
