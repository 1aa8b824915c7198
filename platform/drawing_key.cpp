/*
 * Turns a drawing into a byte string that can be compared with another drawing's. The constructor
 * writes the target's size and state as a header, then each recorded call appends a letter for the
 * operation and its arguments. State setters also go through the base class, since texts are
 * measured in the font kept there. Measuring works on the target itself, while copying pictures or
 * reading pixels clears the flag that says the key may be kept.
 */
#include "platform/drawing_key.h"

// A state field added here also belongs in the header written by the DrawingKeyCanvas constructor,
// or two different starting states would share a key.
void Canvas::CopyStateTo(Canvas& to) const {
  to.SetPenColor(penColor_);
  to.SetPenWidth(penWidth_);
  to.SetPenStyle(penStyle_);
  to.SetBrushColor(brushColor_);
  to.SetBrushStyle(brushStyle_);
  to.SetFontName(fontName_);
  to.SetFontSize(fontSize_);
  to.SetFontStyle(fontStyle_);
  to.SetFontColor(fontColor_);
  to.MoveTo(penPos_.x, penPos_.y);
}

DrawingKeyCanvas::DrawingKeyCanvas(Canvas& target) : target_(target), width_(target.Width()), height_(target.Height()) {
  key_.reserve(4096);
  target.CopyStateTo(*this);
  // The setters called by CopyStateTo already reach this class's overrides, which append to the
  // key; clearing it leaves the fixed-layout header below as its start.
  key_.clear();
  Op('K');
  Int(width_);
  Int(height_);
  Int(penColor_);
  Int(penWidth_);
  Int(static_cast<int>(penStyle_));
  Int(brushColor_);
  Int(static_cast<int>(brushStyle_));
  Text(fontName_);
  Int(fontSize_);
  Int(fontStyle_);
  Int(fontColor_);
  Int(penPos_.x);
  Int(penPos_.y);
}

void DrawingKeyCanvas::Op(char code) { key_.push_back(code); }

// Each number takes eight raw bytes, so no separator is needed: SetPenWidth(2) adds 9 bytes, the
// letter and the value.
void DrawingKeyCanvas::Int(std::int64_t value) { key_.append(reinterpret_cast<const char*>(&value), sizeof value); }

// The length goes first so that a text cannot run into the operation after it.
void DrawingKeyCanvas::Text(const std::string& text) {
  Int(static_cast<std::int64_t>(text.size()));
  key_ += text;
}

// Changes the target's own font and leaves it so after measuring.
Canvas& DrawingKeyCanvas::Measuring() {
  target_.SetFontName(fontName_);
  target_.SetFontSize(fontSize_);
  target_.SetFontStyle(fontStyle_);
  return target_;
}

void DrawingKeyCanvas::SetPenColor(Color c) {
  Canvas::SetPenColor(c);
  Op('p');
  Int(c);
}

void DrawingKeyCanvas::SetPenWidth(int w) {
  Canvas::SetPenWidth(w);
  Op('w');
  Int(w);
}

void DrawingKeyCanvas::SetPenStyle(PenStyle s) {
  Canvas::SetPenStyle(s);
  Op('s');
  Int(static_cast<int>(s));
}

void DrawingKeyCanvas::SetBrushColor(Color c) {
  Canvas::SetBrushColor(c);
  Op('b');
  Int(c);
}

void DrawingKeyCanvas::SetBrushStyle(BrushStyle s) {
  Canvas::SetBrushStyle(s);
  Op('B');
  Int(static_cast<int>(s));
}

void DrawingKeyCanvas::SetFontName(const std::string& name) {
  Canvas::SetFontName(name);
  Op('n');
  Text(name);
}

void DrawingKeyCanvas::SetFontSize(int points) {
  Canvas::SetFontSize(points);
  Op('z');
  Int(points);
}

void DrawingKeyCanvas::SetFontStyle(int styleBits) {
  Canvas::SetFontStyle(styleBits);
  Op('y');
  Int(styleBits);
}

void DrawingKeyCanvas::SetFontColor(Color c) {
  Canvas::SetFontColor(c);
  Op('c');
  Int(c);
}

void DrawingKeyCanvas::MoveTo(int x, int y) {
  Canvas::MoveTo(x, y);
  Op('m');
  Int(x);
  Int(y);
}

void DrawingKeyCanvas::LineTo(int x, int y) {
  Op('l');
  Int(x);
  Int(y);
  // Set directly, because MoveTo would also write an 'm' into the key.
  penPos_ = {x, y};
}

void DrawingKeyCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Op('r');
  for (const int v : {x1, y1, x2, y2}) Int(v);
}

void DrawingKeyCanvas::FillRect(const CanvasRect& r) {
  Op('f');
  for (const int v : {r.left, r.top, r.right, r.bottom}) Int(v);
}

void DrawingKeyCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Op('e');
  for (const int v : {x1, y1, x2, y2}) Int(v);
}

void DrawingKeyCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Op('a');
  for (const int v : {x1, y1, x2, y2, x3, y3, x4, y4}) Int(v);
}

void DrawingKeyCanvas::Polygon(const std::vector<CanvasPoint>& points) {
  Op('g');
  Int(static_cast<std::int64_t>(points.size()));
  for (const CanvasPoint& p : points) {
    Int(p.x);
    Int(p.y);
  }
}

void DrawingKeyCanvas::TextOut(int x, int y, const std::string& text) {
  Op('t');
  Int(x);
  Int(y);
  Text(text);
  // The pen goes to the end of the text, as on the target.
  penPos_ = {x + TextWidth(text), y};
}

int DrawingKeyCanvas::TextWidth(const std::string& text) { return Measuring().TextWidth(text); }

int DrawingKeyCanvas::TextHeight(const std::string& text) { return Measuring().TextHeight(text); }

void DrawingKeyCanvas::CopyRect(const CanvasRect&, Canvas&, const CanvasRect&, CopyMode) { keepable_ = false; }

// Nothing is drawn here, so the answer is the target's present pixel, not what this drawing would
// have put there.
Color DrawingKeyCanvas::Pixel(int x, int y) const {
  const_cast<DrawingKeyCanvas*>(this)->keepable_ = false;
  return target_.Pixel(x, y);
}

void DrawingKeyCanvas::SetPixel(int x, int y, Color c) {
  Op('x');
  Int(x);
  Int(y);
  Int(c);
}

void DrawingKeyCanvas::DrawCached(DrawingCache&, const std::function<void(Canvas&)>& draw) { draw(*this); }
