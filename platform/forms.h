#pragma once
// Windows of the program: the MDI main frame, the child forms that live in it, stay-on-top
// tool windows and modal dialog forms. A form closes only with its owner's consent: CanClose
// (or the OnCanClose callback) may refuse, and OnClose runs once the close goes ahead.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

class Canvas;
class QMdiArea;
class QMdiSubWindow;
class MdiChildForm;
class ToolPanel;

enum class WindowState { Normal, Minimized, Maximized };

// Gives a control the name by which tests and the text checks find it; returns the control.
template <class W>
W* Named(W* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// Named, and placed at (left, top) with the given size by the control's own SetBounds.
template <class W>
W* Placed(W* control, const char* name, int left, int top, int width, int height) {
  Named(control, name)->SetBounds(left, top, width, height);
  return control;
}

// The main window: a menu bar, tool panels at its sides, a status bar and the MDI area.
class MdiFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit MdiFrame(const std::string& caption = {}, QWidget* parent = nullptr);
  ~MdiFrame() override;

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  QMdiArea* Area() const { return area_; }

  // Open child forms, in the order they were created.
  int ChildCount() const;
  MdiChildForm* Child(int index) const;
  MdiChildForm* ActiveChild() const;

  void Cascade();
  void Tile();

  // Asked before the frame closes, after every child agreed; returning false keeps it open.
  std::function<bool()> OnCanClose;
  // A child refused to close (which keeps the frame open) and told the user nothing itself.
  std::function<void(MdiChildForm* child)> OnChildKeepsOpen;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class MdiChildForm;
  void Register(MdiChildForm* child);
  void Unregister(MdiChildForm* child);

  QMdiArea* area_;
  std::vector<QPointer<MdiChildForm>> children_;
};

// Base of every MDI child window. The form is freed when it closes.
class MdiChildForm : public QWidget {
  Q_OBJECT
 public:
  MdiChildForm(MdiFrame* frame, const std::string& caption = {});
  ~MdiChildForm() override;

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  void Show();
  // Asks to close; returns false (and the form stays) when the owner refuses.
  bool Close();
  bool IsClosing() const { return closing_; }

  WindowState State() const;
  void SetState(WindowState state);
  void BringToFront();
  // Outer size and position of the child window inside the MDI area.
  void SetBounds(int left, int top, int width, int height);
  MdiFrame* Frame() const { return frame_; }
  QMdiSubWindow* SubWindow() const { return sub_; }

  // The buttons of the child's title bar: the system menu with its close box, minimise and
  // maximise. A tool window without border icons shows none and is closed by its buttons.
  void SetBorderIcons(bool systemMenu, bool minimize, bool maximize);
  // Outer size of the child window, its title bar and frame included.
  void SetOuterSize(int width, int height);
  // Size of the form itself (its client area); the title bar and frame come around it.
  void SetClientSize(int width, int height);
  // Puts the child in the middle of the frame's MDI area (at its top-left when larger).
  void CentreInFrame();
  // While set, close requests from outside (the close box, a plain Close) are refused and
  // the form is closed by its own buttons through CloseSelf, or by Dismiss; it never holds
  // up the closing of the frame.
  void SetClosedOnlyByItself(bool on) { closedOnlyByItself_ = on; }
  bool ClosedOnlyByItself() const { return closedOnlyByItself_; }
  bool CloseSelf();
  // Closes the form on the frame's behalf (close-all, another model opened): through OnDismiss
  // when the form has one (its own cancel, which puts back what it changed and clears its
  // flag), else a form closed only by itself as its own buttons close it and any other as
  // its close box does. True when the form is closing.
  bool Dismiss();
  std::function<void()> OnDismiss;

  // Consent to close: the virtual asks the callback when there is one.
  virtual bool CanClose();
  std::function<bool()> OnCanClose;
  // Runs when the close goes ahead, before the form is freed.
  std::function<void()> OnClose;

  // Events of the form itself (its controls report their own). OnPaint draws on the form with
  // a canvas open for the duration of the call.
  std::function<void()> OnResize;
  std::function<void(Canvas& canvas)> OnPaint;
  std::function<void(const MouseEvent&)> OnMouseDown;
  std::function<void(const MouseEvent&)> OnMouseMove;
  std::function<void(int delta, const MouseEvent&)> OnWheel;
  // Keys that no control of the form took; returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyDown;
  std::function<bool(const KeyEvent&)> OnKeyPress;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Called when the close goes ahead; the default runs OnClose.
  virtual void FormClose();

 private:
  MdiFrame* frame_;
  QMdiSubWindow* sub_;
  void KeepInArea();
  bool placed_ = false;
  bool closing_ = false;
  bool closedOnlyByItself_ = false;
  bool selfClosing_ = false;
};

// A small window that stays above the main frame (tool and display-setting dialogs, help):
// a tool window of its owner's window, kept above that window by the window system and
// above no other program's windows. It opens over the working area of its owner's frame,
// centred on it and never above its top-left corner, so it covers neither the menu nor the
// tool panel at the left; a window whose owner is no frame opens centred on the owner's
// window. Escape closes it, as its close button does, unless the window has no close button
// (SetCloseOnEscape(false)).
class ToolWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ToolWindow(QWidget* owner, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void BringToFront();
  // The buttons of the title bar: the system menu with its close box, and minimise. Without
  // a call the window system's usual buttons of a tool window show.
  void SetBorderIcons(bool systemMenu, bool minimize);

  void SetCloseOnEscape(bool on) { closeOnEscape_ = on; }

  virtual bool CanClose();
  std::function<bool()> OnCanClose;
  std::function<void()> OnClose;
  // Keys that no control of the window took (Escape included when it does not close the
  // window); returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyPress;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PlaceOverOwner();
  bool placed_ = false;
  bool closeOnEscape_ = true;
};

// The rectangle, in screen pixels, over which the windows of `owner` open: the working area
// of its main frame (the MDI area between the tool panels, below the menu, above the status
// bar), else the owner's window; empty when there is no owner.
QRect WorkingAreaOf(const QWidget* owner);

// Results of a modal form, numbered as the program's forms return them.
enum ModalResult : int { kModalNone = 0, kModalOk = 1, kModalCancel = 2 };

// A dialog form shown modally. ShowModal takes its result from the dialog script when it
// holds an answer (recording the form's caption), so tests never enter the modal loop.
class ModalForm : public QDialog {
  Q_OBJECT
 public:
  explicit ModalForm(QWidget* owner = nullptr, const std::string& caption = {});
  void SetCaption(const std::string& caption);
  std::string Caption() const;
  int ShowModal();
  // Ends the modal loop with a result (an OK or Cancel button handler calls it).
  void EndModal(int result);
};
