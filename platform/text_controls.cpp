#include "platform/text_controls.h"

#include <QFont>
#include <QScrollBar>
#include <QTextCursor>

#include "platform/qt_convert.h"

Label::Label(QWidget* parent, const std::string& caption) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  SetCaption(caption);
}

void Label::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string Label::Caption() const { return FromQString(text()); }

void Label::SetAlign(TextAlign align) {
  const Qt::Alignment h = align == TextAlign::Center ? Qt::AlignHCenter
                          : align == TextAlign::Right ? Qt::AlignRight
                                                      : Qt::AlignLeft;
  setAlignment(h | Qt::AlignTop);
}

void Label::SetWordWrap(bool on) { setWordWrap(on); }

void Label::SetFont(bool serif, int pixelSize, bool bold) {
  QFont f(serif ? QStringLiteral("serif") : QStringLiteral("sans"));
  f.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  setFont(f);
}

void Label::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

Memo::Memo(QWidget* parent, const std::string& text) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  SetText(text);
}

void Memo::SetText(const std::string& text) { setPlainText(ToQString(text)); }
std::string Memo::Text() const { return FromQString(toPlainText()); }
void Memo::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }

void Memo::SetWhite(bool on) {
  QPalette p = palette();
  p.setColor(QPalette::Base, on ? Qt::white : QPalette().color(QPalette::Base));
  setPalette(p);
}

void Memo::ScrollToStart() {
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

int Memo::FirstVisibleLine() const { return verticalScrollBar()->value(); }

PushButton::PushButton(QWidget* parent, const std::string& caption) : QPushButton(parent) {
  SetCaption(caption);
  connect(this, &QPushButton::clicked, this, [this] {
    if (OnClick) OnClick();
  });
}

void PushButton::SetCaption(const std::string& caption) { setText(ToQString(caption)); }
std::string PushButton::Caption() const { return FromQString(text()); }
void PushButton::SetBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
