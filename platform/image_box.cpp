#include "platform/image_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>
#include <utility>

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageBox::ClearPicture(Color fill) {
  // The same picture, cleared, while the control keeps its size: its fonts and the widths of
  // its texts stay with it.
  if (picture_.Width() == width() && picture_.Height() == height()) {
    picture_.Clear(fill);
    ImageCanvas().CopyStateTo(picture_);  // the pen, brush and font a new picture has
  } else {
    picture_ = ImageCanvas(width(), height(), fill);
  }
  update();
}

void ImageBox::Repaint() {
  repainting_ = true;
  repaint();
  repainting_ = false;
}

void ImageBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& image = std::as_const(picture_).Image();
  // The picture is opaque: only the rest of the control takes the background colour.
  const QRegion rest = QRegion(rect()).subtracted(QRect(QPoint(0, 0), image.size()));
  for (const QRect& r : rest) p.fillRect(r, palette().color(QPalette::Window));
  p.drawImage(0, 0, image);
  if (!repainting_) ScheduleOnExposed();
}

void ImageBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Before the control shows, its first paint follows anyway.
  if (isVisible()) ScheduleOnExposed();
}

void ImageBox::ScheduleOnExposed() {
  if (!OnExposed || exposurePending_) return;
  exposurePending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        exposurePending_ = false;
        if (OnExposed) OnExposed();
      },
      Qt::QueuedConnection);
}

void ImageBox::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(ToMouseEvent(*e));
}

void ImageBox::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(ToMouseEvent(*e));
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(ToMouseEvent(*e));
}

void ImageBox::wheelEvent(QWheelEvent* e) {
  if (!OnWheel) {
    e->ignore();
    return;
  }
  MouseEvent m;
  m.x = static_cast<int>(e->position().x());
  m.y = static_cast<int>(e->position().y());
  m.shift = e->modifiers().testFlag(Qt::ShiftModifier);
  m.ctrl = e->modifiers().testFlag(Qt::ControlModifier);
  OnWheel(e->angleDelta().y() / 120, m);
}
