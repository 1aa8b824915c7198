/*
 * Builds flat buttons on QToolButton, whose checked flag serves as the down state. A user's press
 * passes through nextCheckState, which settles the group, and then clicked runs OnClick; SetDown
 * settles the group without OnClick. No list of a group is kept: GroupMates searches the parent's
 * children on each call. Pictures go through the style as icons, except one below the caption,
 * which paintEvent draws itself.
 */
#include "platform/speed_button.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/image_canvas.h"
#include "platform/qt_convert.h"
#include "platform/tool_group.h"

SpeedButton::SpeedButton(QWidget* parent, const std::string& caption) : QToolButton(parent) {
  setAutoRaise(true);
  setCheckable(false);
  SetCaption(caption);
  // Qt emits clicked after the state has changed, and setChecked does not emit it, so the handler
  // sees the final state and SetDown stays silent.
  connect(this, &QToolButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void SpeedButton::SetCaption(const std::string& caption) {
  setText(ToQString(caption));
  // A button on a tool panel may need a wider panel for its new caption.
  for (QWidget* p = parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<PanelArea*>(p)) {
      area->Refit();
      break;
    }
}
void SpeedButton::SetHint(const std::string& hint) { setToolTip(ToQString(hint)); }

void SpeedButton::SetPicture(Canvas& picture, bool below) {
  // The format must have an alpha channel, or the 0 written below would be black instead of
  // transparent.
  picture_ = CanvasRectImage(picture, {0, 0, picture.Width(), picture.Height()}).convertToFormat(QImage::Format_ARGB32);
  // The colour of the bottom-left pixel is the picture's background: it shows the button.
  if (!picture_.isNull()) {
    // Read before the loop, which clears this pixel too. Pixels of exactly this colour inside the
    // picture become transparent as well.
    const QRgb key = picture_.pixel(0, picture_.height() - 1);
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x)
        if (picture_.pixel(x, y) == key) picture_.setPixel(x, y, 0);
  }
  pictureBelow_ = below;
  setIcon(QIcon(QPixmap::fromImage(picture_)));
  setIconSize(picture_.size());
  // Set for both orders: the style then reserves room for icon and caption, and paintEvent swaps
  // them when the picture is below.
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  updateGeometry();
  update();
}

void SpeedButton::paintEvent(QPaintEvent* event) {
  if (picture_.isNull() || !pictureBelow_) {
    QToolButton::paintEvent(event);
    return;
  }
  // The caption above the picture: the button's frame from the style, then both by hand.
  QStylePainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  opt.icon = QIcon();
  p.drawComplexControl(QStyle::CC_ToolButton, opt);
  const QFontMetrics fm(font());
  const int total = fm.height() + 2 + picture_.height();
  // Centres the pair: height 60, font height 14 and picture height 32 give total 48, top 6 and the
  // picture at 22. On a button too low for both, top stays 0 and the bottom is cut.
  const int top = std::max(0, (height() - total) / 2);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(QRect(0, top, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, text());
  // Drawing by hand passes by the style's greying, so a disabled picture is fetched through QIcon.
  const QImage shown =
      isEnabled() ? picture_ : QIcon(QPixmap::fromImage(picture_)).pixmap(picture_.size(), QIcon::Disabled).toImage();
  p.drawImage((width() - picture_.width()) / 2, top + fm.height() + 2, shown);
}

void SpeedButton::SetGlyph(ButtonGlyph glyph) {
  constexpr int kSize = 16;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = glyph == ButtonGlyph::Remove ? QColor(176, 0, 0) : QColor(0, 112, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  switch (glyph) {
    case ButtonGlyph::Add:
      p.drawRect(7, 2, 3, 12);
      p.drawRect(2, 7, 12, 3);
      break;
    case ButtonGlyph::Remove:
      p.drawRect(2, 7, 12, 3);
      break;
    case ButtonGlyph::Up:
    case ButtonGlyph::Down: {
      p.setBrush(QColor(0, 0, 128));
      QPainterPath arrow;
      const bool up = glyph == ButtonGlyph::Up;
      // Down is Up mirrored from y to 16 - y: the tip at 2 moves to 14, the base at 10 to 6.
      arrow.moveTo(8, up ? 2 : 14);
      arrow.lineTo(14, up ? 10 : 6);
      arrow.lineTo(2, up ? 10 : 6);
      arrow.closeSubpath();
      p.drawPath(arrow);
      p.drawRect(6, up ? 10 : 2, 4, 4);
      break;
    }
  }
  p.end();
  setText(QString());
  setIcon(QIcon(pixmap));
  setIconSize(QSize(kSize, kSize));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SpeedButton::SetGroupIndex(int index) {
  // A negative index counts as 0. Leaving a group makes the button uncheckable, which also raises
  // it.
  groupIndex_ = std::max(0, index);
  setCheckable(groupIndex_ > 0);
  if (groupIndex_ > 0 && isChecked()) RaiseOthers();
}

void SpeedButton::SetAllowAllUp(bool on) {
  allowAllUp_ = on;
  // Reaches only the mates present now, so the group indexes must be set first.
  for (SpeedButton* b : GroupMates()) b->allowAllUp_ = on;
}

void SpeedButton::SetDown(bool down) {
  if (groupIndex_ == 0) return;
  if (!down && !allowAllUp_) {
    // In a group that must keep one button down, the down button cannot be raised alone.
    bool otherDown = false;
    for (SpeedButton* b : GroupMates()) otherDown = otherDown || b->isChecked();
    if (!otherDown) return;
  }
  setChecked(down);
  if (down) RaiseOthers();
}

// Replaces Qt's plain toggle. With A down, pressing B checks B and raises A; pressing B again
// raises it only with allowAllUp_ set.
void SpeedButton::nextCheckState() {
  if (groupIndex_ == 0) return;
  if (isChecked()) {
    if (allowAllUp_) setChecked(false);
    return;
  }
  setChecked(true);
  RaiseOthers();
}

std::vector<SpeedButton*> SpeedButton::GroupMates() const {
  std::vector<SpeedButton*> mates;
  if (groupIndex_ == 0 || !parentWidget()) return mates;
  for (SpeedButton* b : parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly))
    if (b != this && b->groupIndex_ == groupIndex_) mates.push_back(b);
  return mates;
}

void SpeedButton::RaiseOthers() {
  for (SpeedButton* b : GroupMates()) b->setChecked(false);
}

std::array<SpeedButton*, 4> MakeRowButtons(QWidget* parent, const std::array<std::function<void()>, 4>& handlers) {
  // The order pairs pictures with handlers: handlers[1] runs for Remove. The parent owns the
  // buttons; without one the caller must delete them.
  constexpr ButtonGlyph kGlyphs[] = {ButtonGlyph::Add, ButtonGlyph::Remove, ButtonGlyph::Up, ButtonGlyph::Down};
  std::array<SpeedButton*, 4> buttons{};
  for (int i = 0; i < 4; ++i) {
    buttons[i] = new SpeedButton(parent);
    buttons[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
    buttons[i]->SetGlyph(kGlyphs[i]);
    buttons[i]->OnClick = handlers[i];
  }
  return buttons;
}
