#pragma once
// The settings group of a graph set as the graph windows and the parametric analysis show it:
// the positions drawn (all, or those typed into the list field), the view (points or a
// curve), the scale mode, equal scales and the grid and axes. It fills itself from a set,
// reads itself into one, and lays itself out at the width its texts need.
#include <string>
#include <vector>

#include "model/graph_records.h"

#include "platform/canvas.h"

class CheckBox;
class Edit;
class GroupBox;
class Label;
class QWidget;
class RadioButton;
class RadioGroup;
struct MODEL;

class GraphSettingsControls {
 public:
  // Builds the group inside `parent`; `gridLabelName` is the object name of the label before
  // the grid and axes boxes.
  GraphSettingsControls(QWidget* parent, const char* gridLabelName);

  // Every caption from the catalogue in `language`.
  void SetCaptions(int language);
  // The width at which every text of the group shows whole.
  int NeededWidth() const;
  // Places the group at (x, y), `width` wide; it is Height() high.
  void Place(int x, int y, int width);
  static int Height() { return 192; }

  // The set's settings into the controls; the list field is enabled in the selected-positions
  // mode only.
  void ShowSet(const ZAV& set);
  // The controls into the set: the positions mode, the view, the scale mode, equal scales and
  // the grid and axes code (1 with the grid, plus 4 with the axes, else plus 2).
  void ReadInto(ZAV& set) const;
  // The positions field: the set's own selection while it draws selected positions, the
  // plans' selection otherwise (a start for a new choice).
  void ShowPositions(const ZAV& set, const MODEL& model);
  // The positions typed into the field become the set's own position flags; false, with the
  // reason, when the field holds a number too long to read (the field then shows the list
  // as it was).
  bool ReadPositions(ZAV& set, int language, std::string* error);
  // The number of positions in the list last shown or read.
  int Count() const { return count_; }
  // The list field follows the positions radio buttons.
  void FollowPositionsMode();

  GroupBox* GroupBox4;
  GroupBox* GroupBox2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  Edit* List_pol;
  GroupBox* GroupBox3;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  RadioGroup* RadioGroup1;
  CheckBox* CheckBox1;
  Label* GridLabel;
  CheckBox* CheckBox2;
  CheckBox* CheckBox5;

 private:
  void ShowList();
  std::vector<int32_t> positions_;
  int32_t count_ = 0;
};

// A cell of a curve table: the header in the button face, curve rows on white in their
// curve's palette colour, a selected cell framed in lime; the text 2 pixels in.
void DrawCurveTableCell(Canvas& canvas, const std::string& text, int row, const CanvasRect& rect, int state, bool bold);
