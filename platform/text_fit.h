#pragma once
// Whether the texts that controls show fit the room their controls give them, measured with
// each control's own font and style. Windows use it to size a control to its text (a panel,
// a button or a column grows where the platform's font is wider than the design's); tests
// walk a window and list every text that would be cut.
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "platform/color.h"

class QFont;
class QImage;
class QWidget;

// Pixels a text takes in a font, mnemonic marks ("&") not counted.
int TextWidth(const QFont& font, const QString& text);

// Pixels the widest word of a text takes (words are separated by blanks and line breaks):
// the least width a label that wraps its words needs for the text.
int WidestWord(const QFont& font, const QString& text);

// Width a control needs for `text` to show whole as its caption: the text's width plus what
// the control's style keeps around it (frame, margins, indent). Labels, push, tool, check
// and radio buttons and group boxes; other controls: the text's width alone.
int WidthForText(const QWidget* control, const QString& text);

// A text that does not show whole: its control, the text, and the pixels it needs and has.
struct ClippedText {
  std::string control;  // object name, else class name
  std::string text;
  int needed = 0;
  int available = 0;
  std::string why;  // "too narrow", "too low", "cut by <parent>", "not in the menu bar"
};

// Width a window needs for its caption to show whole in its title bar: the caption in the
// title bar's bold font plus the room the style's title bar keeps for an icon and the three
// buttons (a window manager may draw them whatever the window's flags ask for) and the
// looser spacing of a window manager's title bar (two bar heights).
int WidthForTitle(const QWidget* window, const QString& caption);

// The cut texts of root and of every visible control under it: captions of labels, buttons
// and group boxes (a wrapped label: every word within its width; a label whose text breaks its
// own lines: every line), the tabs of tab bars,
// fixed cells of string grids, menu-bar titles, and controls that a parent
// up to root hides in part (a button under the status bar). Texts that scroll (memos, the
// cells of a grid, the MDI area's children) are not walked: they can be scrolled into view.
std::vector<ClippedText> FindClippedTexts(const QWidget* root);

// The columns of the string grids under root (root included) that do not fit in their grid's
// width beside a vertical scroll bar: such a grid scrolls sideways as soon as a cell at its
// right becomes current and hides its first columns, headings and all.
std::vector<ClippedText> FindColumnsOutOfView(const QWidget* root);

// The captions of labels and buttons under root that another control of the same parent
// (a label, button, edit, combo box or group box) lies over: the text's own extent (a label's
// text from its left edge, a button whole) against the other control's rectangle.
std::vector<ClippedText> FindCoveredTexts(const QWidget* root);

// How far apart two colours are in lightness, as the contrast ratio of their relative
// luminances (sRGB): 1 for equal colours, 21 for black on white. Text reads well from 4.5 up.
double ContrastRatio(Color a, Color b);

// Black or white, whichever stands out more from `background`: the colour to write on a cell
// painted in a colour of the user's choice. Always at least 4.5 from the background.
Color InkOn(Color background);

// The pixels of `area` in `image` that differ from `background`: their bounding rectangle
// (empty when there is none), and the contrast of the one that stands out most from it. A
// test reads from it where a drawing reaches and whether the text on a cell can be read.
struct InkInArea {
  QRect bounds;
  double strongestContrast = 1;
};
InkInArea FindInk(const QImage& image, const QRect& area, Color background);

// One line per cut text, for a test's failure message.
std::string DescribeClippedTexts(const std::vector<ClippedText>& clipped);
