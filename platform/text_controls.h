#pragma once
// Simple controls of fixed-content windows: a text label, a read-only multi-line text
// (memo) and a push button, each placed by pixel position on its parent.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <string>

enum class TextAlign { Left, Center, Right };

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetAlign(TextAlign align);
  void SetWordWrap(bool on);
  // Font: serif (true) or sans, pixel size, bold.
  void SetFont(bool serif, int pixelSize, bool bold = false);
  void SetBounds(int left, int top, int width, int height);
};

// Read-only text with scroll bars as needed.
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
};

class PushButton : public QPushButton {
  Q_OBJECT
 public:
  explicit PushButton(QWidget* parent, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBounds(int left, int top, int width, int height);
  std::function<void()> OnClick;
};
