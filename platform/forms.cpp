#include "platform/forms.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "platform/dialogs.h"
#include "platform/image_canvas.h"
#include "platform/qt_convert.h"
#include "platform/translations.h"

// ---- MdiFrame ----

MdiFrame::MdiFrame(const std::string& caption, QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this)) {
  // A child larger than the area (the plans and module windows on a small main window) or
  // moved partly out of it is reached with the area's scroll bars, as in an MDI client.
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(area_);
  SetCaption(caption);
}

MdiFrame::~MdiFrame() {
  // Free the children while the frame's members are still alive: they unregister on the way out.
  delete area_;
  area_ = nullptr;
}

void MdiFrame::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }
std::string MdiFrame::Caption() const { return FromQString(windowTitle()); }

void MdiFrame::Register(MdiChildForm* child) { children_.emplace_back(child); }

void MdiFrame::Unregister(MdiChildForm* child) {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [child](const QPointer<MdiChildForm>& p) { return p.isNull() || p.data() == child; }),
                  children_.end());
}

int MdiFrame::ChildCount() const {
  return static_cast<int>(
      std::count_if(children_.begin(), children_.end(), [](const QPointer<MdiChildForm>& p) { return !p.isNull(); }));
}

MdiChildForm* MdiFrame::Child(int index) const {
  int i = 0;
  for (const auto& p : children_) {
    if (p.isNull()) continue;
    if (i++ == index) return p.data();
  }
  return nullptr;
}

MdiChildForm* MdiFrame::ActiveChild() const {
  if (!area_) return nullptr;
  QMdiSubWindow* sub = area_->activeSubWindow();
  return sub ? qobject_cast<MdiChildForm*>(sub->widget()) : nullptr;
}

// Qt's own cascade gives every window its size hint, which a form laid out by hand does not
// have (it shrinks to its title bar): here each window keeps its size and steps one title bar
// down and right from the one behind it, in their stacking order, the front one last.
void MdiFrame::Cascade() {
  if (!area_) return;
  const int step = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, area_);
  int placed = 0;
  for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder)) {
    if (sub->isHidden() || sub->isMinimized()) continue;
    if (sub->isMaximized()) sub->showNormal();
    sub->move(placed * step, placed * step);
    sub->raise();
    ++placed;
  }
}

void MdiFrame::Tile() {
  if (area_) area_->tileSubWindows();
}

void MdiFrame::closeEvent(QCloseEvent* event) {
  // The children are asked first: the frame's own close questions (and what they save) run
  // only once nothing can keep the frame open any more.
  for (int i = 0; i < ChildCount(); ++i) {
    if (Child(i)->ClosedOnlyByItself()) continue;
    const int boxes = MessageBoxCount();
    if (!Child(i)->CanClose()) {
      // The frame never stays open without a word: a child that said nothing is named.
      if (MessageBoxCount() == boxes && OnChildKeepsOpen) OnChildKeepsOpen(Child(i));
      event->ignore();
      return;
    }
  }
  if (OnCanClose && !OnCanClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

// ---- MdiChildForm ----

MdiChildForm::MdiChildForm(MdiFrame* frame, const std::string& caption) : QWidget(nullptr), frame_(frame) {
  sub_ = frame_->Area()->addSubWindow(this);
  sub_->setAttribute(Qt::WA_DeleteOnClose);
  SetCaption(caption);
  frame_->Register(this);
}

MdiChildForm::~MdiChildForm() {
  if (frame_) frame_->Unregister(this);
}

void MdiChildForm::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
  sub_->setWindowTitle(ToQString(caption));
}

std::string MdiChildForm::Caption() const { return FromQString(windowTitle()); }

void MdiChildForm::Show() {
  const bool first = !placed_;
  placed_ = true;
  sub_->show();
  show();
  if (first) KeepInArea();
}

void MdiChildForm::KeepInArea() {
  // The area places a window it was not told where to put where it overlaps the others
  // least, which may be below its visible part when a large window is open: a window
  // shown for the first time is moved back into view, as far as its size allows.
  if (!frame_ || !frame_->Area() || sub_->isMaximized() || sub_->isMinimized()) return;
  const QSize room = frame_->Area()->viewport()->size();
  const QRect g = sub_->geometry();
  const int x = std::clamp(g.x(), 0, std::max(0, room.width() - g.width()));
  const int y = std::clamp(g.y(), 0, std::max(0, room.height() - g.height()));
  if (x != g.x() || y != g.y()) sub_->move(x, y);
}

bool MdiChildForm::Close() {
  if (closing_) return true;
  return sub_->close();
}

WindowState MdiChildForm::State() const {
  if (sub_->isMaximized()) return WindowState::Maximized;
  if (sub_->isMinimized()) return WindowState::Minimized;
  return WindowState::Normal;
}

void MdiChildForm::SetState(WindowState state) {
  switch (state) {
    case WindowState::Maximized:
      sub_->showMaximized();
      break;
    case WindowState::Minimized:
      sub_->showMinimized();
      break;
    default:
      sub_->showNormal();
      break;
  }
}

void MdiChildForm::BringToFront() {
  sub_->show();
  sub_->raise();
  frame_->Area()->setActiveSubWindow(sub_);
}

void MdiChildForm::SetBounds(int left, int top, int width, int height) { sub_->setGeometry(left, top, width, height); }

void MdiChildForm::SetBorderIcons(bool systemMenu, bool minimize, bool maximize) {
  Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (maximize) flags |= Qt::WindowMaximizeButtonHint;
  sub_->setWindowFlags(flags);
}

void MdiChildForm::SetOuterSize(int width, int height) { sub_->resize(width, height); }

void MdiChildForm::SetClientSize(int width, int height) {
  resize(width, height);
  // The sub-window's frame and title bar: what its layout keeps around the form once its style is applied.
  sub_->ensurePolished();
  const QMargins m = sub_->contentsMargins();
  const int title = sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub_);
  const int frame = sub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub_);
  const int extraW = std::max(m.left() + m.right(), 2 * frame);
  const int extraH = std::max(m.top() + m.bottom(), title + frame);
  sub_->resize(width + extraW, height + extraH);
}

void MdiChildForm::CentreInFrame() {
  if (!frame_ || !frame_->Area()) return;
  const QSize area = frame_->Area()->viewport()->size();
  sub_->move(std::max(0, (area.width() - sub_->width()) / 2), std::max(0, (area.height() - sub_->height()) / 2));
}

bool MdiChildForm::CloseSelf() {
  selfClosing_ = true;
  const bool closed = Close();
  if (!closed) selfClosing_ = false;
  return closed;
}

bool MdiChildForm::Dismiss() {
  if (closing_) return true;
  if (OnDismiss) {
    OnDismiss();
    return closing_;
  }
  return closedOnlyByItself_ ? CloseSelf() : Close();
}

bool MdiChildForm::CanClose() { return OnCanClose ? OnCanClose() : true; }

void MdiChildForm::FormClose() {
  if (OnClose) OnClose();
}

void MdiChildForm::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  if (closedOnlyByItself_ && !selfClosing_) {
    event->ignore();
    return;
  }
  if (!CanClose()) {
    event->ignore();
    return;
  }
  closing_ = true;
  FormClose();
  if (frame_) frame_->Unregister(this);
  event->accept();
}

void MdiChildForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (OnResize) OnResize();
}

void MdiChildForm::paintEvent(QPaintEvent* event) {
  if (!OnPaint) {
    QWidget::paintEvent(event);
    return;
  }
  QPainter painter(this);
  PainterCanvas canvas(painter, width(), height());
  canvas.SetBrushColor(FromQColor(palette().color(QPalette::Window)));
  OnPaint(canvas);
}

void MdiChildForm::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) OnMouseDown(ToMouseEvent(*event));
}

void MdiChildForm::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) OnMouseMove(ToMouseEvent(*event));
}

void MdiChildForm::wheelEvent(QWheelEvent* event) {
  if (!OnWheel) {
    event->ignore();
    return;
  }
  MouseEvent m;
  m.x = static_cast<int>(event->position().x());
  m.y = static_cast<int>(event->position().y());
  OnWheel(event->angleDelta().y() / 120, m);
}

void MdiChildForm::keyPressEvent(QKeyEvent* event) {
  const KeyEvent k = ToKeyEvent(*event);
  if ((OnKeyDown && OnKeyDown(k)) || (!k.text.empty() && OnKeyPress && OnKeyPress(k))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- ToolWindow ----

// No stay-on-top hint: the window system would keep such a window above every program's
// windows. A tool window with an owner is kept above its owner's window, which is what the
// program's own windows need.
ToolWindow::ToolWindow(QWidget* owner, const std::string& caption) : QWidget(owner, Qt::Tool) {
  setAttribute(Qt::WA_DeleteOnClose);
  SetCaption(caption);
}

void ToolWindow::SetBorderIcons(bool systemMenu, bool minimize) {
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (minimize) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
}

void ToolWindow::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }
std::string ToolWindow::Caption() const { return FromQString(windowTitle()); }

void ToolWindow::BringToFront() {
  show();
  raise();
  activateWindow();
}

bool ToolWindow::CanClose() { return OnCanClose ? OnCanClose() : true; }

void ToolWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    PlaceOverOwner();
  }
  QWidget::showEvent(event);
}

void ToolWindow::PlaceOverOwner() {
  const QRect area = WorkingAreaOf(parentWidget());
  if (area.isEmpty()) return;
  // The window's frame is not known before it is on the screen; the owner's frame, drawn by
  // the same window manager, tells how much the title bar and borders add.
  const QWidget* owner = parentWidget()->window();
  const QMargins decor(owner->geometry().left() - owner->frameGeometry().left(),
                       owner->geometry().top() - owner->frameGeometry().top(),
                       owner->frameGeometry().right() - owner->geometry().right(),
                       owner->frameGeometry().bottom() - owner->geometry().bottom());
  const QSize outer = size().grownBy(decor);
  int left = area.left() + (area.width() - outer.width()) / 2;
  int top = area.top() + (area.height() - outer.height()) / 2;
  left = std::max(left, area.left());
  top = std::max(top, area.top());
  move(left, top);
}

void ToolWindow::keyPressEvent(QKeyEvent* event) {
  if (closeOnEscape_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    event->accept();
    return;
  }
  if (OnKeyPress && OnKeyPress(ToKeyEvent(*event))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

QRect WorkingAreaOf(const QWidget* owner) {
  if (!owner) return {};
  const QWidget* window = owner->window();
  if (const auto* frame = qobject_cast<const MdiFrame*>(window)) {
    const QWidget* area = frame->Area();
    if (area && area->isVisible()) return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
  }
  return window->geometry();
}

void ToolWindow::closeEvent(QCloseEvent* event) {
  if (!CanClose()) {
    event->ignore();
    return;
  }
  if (OnClose) OnClose();
  event->accept();
}

// ---- ModalForm ----

ModalForm::ModalForm(QWidget* owner, const std::string& caption) : QDialog(owner) {
  setModal(true);
  SetCaption(caption);
}

void ModalForm::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }
std::string ModalForm::Caption() const { return FromQString(windowTitle()); }

int ModalForm::ShowModal() {
  SyncQtTexts();
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (auto a = DialogScript::Take(
          {DialogKind::Modal, Caption(), {}, {}, {}, owner ? FromQString(owner->objectName()) : std::string()})) {
    setResult(a->modalResult);
    return a->modalResult;
  }
  return exec();
}

void ModalForm::EndModal(int result) { done(result); }
