/*
 * Builds a settings group for a graph set, moves its values between the controls and a ZAV, and
 * paints the cells of a curve table. ShowSet and ReadInto are counterparts for the modes and check
 * boxes, while the position list has its own pair, ShowPositions and ReadPositions. Those two
 * share positions_, of which only the first count_ entries are valid, and ShowList writes these
 * into the field. NeededWidth and Place measure the same texts, so captions have to be set before
 * either is called.
 */
#include "graphs/windows/graph_settings_controls.h"

#include <algorithm>

#include "graphs/calc/plot_kit.h"
#include "graphs/windows/text_need.h"
#include "model/model_record.h"
#include "model/text_utils.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "texts/lang_text.h"

// positions_ gets its full size here and is then filled by index, so count_, not the vector's
// size, tells how many entries count. The class deletes none of the controls; each is handed a
// parent when it is created.
GraphSettingsControls::GraphSettingsControls(QWidget* parent, const char* gridLabelName)
    : positions_(kPositionListSize, 0) {
  GroupBox4 = new GroupBox(parent);
  GroupBox4->setObjectName("GroupBox4");
  GroupBox2 = new GroupBox(GroupBox4);
  GroupBox2->setObjectName("GroupBox2");
  RadioButton1 = new RadioButton(GroupBox2);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton1->SetChecked(true);
  RadioButton2 = new RadioButton(GroupBox2);
  RadioButton2->setObjectName("RadioButton2");
  List_pol = new Edit(GroupBox2);
  List_pol->setObjectName("List_pol");
  // Matches RadioButton1 being checked at the start: the list can be typed into only while
  // RadioButton2 is checked.
  List_pol->setEnabled(false);
  GroupBox3 = new GroupBox(GroupBox4);
  GroupBox3->setObjectName("GroupBox3");
  RadioButton3 = new RadioButton(GroupBox3);
  RadioButton3->setObjectName("RadioButton3");
  RadioButton3->SetChecked(true);
  RadioButton4 = new RadioButton(GroupBox3);
  RadioButton4->setObjectName("RadioButton4");
  RadioGroup1 = new RadioGroup(GroupBox4);
  RadioGroup1->setObjectName("RadioGroup1");
  CheckBox1 = new CheckBox(GroupBox4);
  CheckBox1->setObjectName("CheckBox1");
  GridLabel = new Label(GroupBox4);
  GridLabel->setObjectName(gridLabelName);
  CheckBox2 = new CheckBox(GroupBox4);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox5 = new CheckBox(GroupBox4);
  CheckBox5->setObjectName("CheckBox5");
}

void GraphSettingsControls::SetCaptions(int language) {
  const auto Text = [language](int id) { return LangText(language, id); };
  GroupBox2->SetCaption(Text(3202));
  RadioButton1->SetCaption(Text(3203));
  RadioButton2->SetCaption(Text(3204));
  GroupBox3->SetCaption(Text(3300));
  RadioButton3->SetCaption(Text(3301));
  RadioButton4->SetCaption(Text(3302));
  RadioGroup1->SetCaption(Text(3303));
  // The choice is read before the item texts are replaced and set again afterwards, so a change of
  // language keeps it. With nothing chosen (a negative index) the first item is taken.
  const int scale = RadioGroup1->ItemIndex();
  RadioGroup1->SetItems({Text(3304), Text(3305), Text(3306)});
  RadioGroup1->SetItemIndex(scale < 0 ? 0 : scale);
  CheckBox1->SetCaption(Text(3307));
  GridLabel->SetCaption(Text(3210));
  CheckBox2->SetCaption(Text(3211));
  CheckBox5->SetCaption(Text(3212));
}

namespace {

// Widths of the parts that decide the group's width.
struct Parts {
  int rb1, rb2, rb34, items, box3, label, cb2, cb5;
};

Parts Measure(const GraphSettingsControls& g) {
  Parts p{};
  p.rb1 = Need(g.RadioButton1);
  p.rb2 = Need(g.RadioButton2);
  // Both view buttons get the wider one's width, as they stand one above the other.
  p.rb34 = std::max(Need(g.RadioButton3), Need(g.RadioButton4));
  p.items = WidthForText(g.RadioGroup1, g.RadioGroup1->title());
  // Item returns null past the last button, which ends the loop. The group must fit its widest
  // item plus 12 pixels, or its title if that is wider.
  for (int i = 0; const QAbstractButton* item = g.RadioGroup1->Item(i); ++i)
    p.items = std::max(p.items, WidthForText(item, item->text()) + 12);
  p.box3 = std::max(p.rb34 + 14, Need(g.GroupBox3));
  p.label = Need(g.GridLabel);
  p.cb2 = Need(g.CheckBox2);
  p.cb5 = Need(g.CheckBox5);
  return p;
}

}  // namespace

int GraphSettingsControls::NeededWidth() const {
  const Parts p = Measure(*this);
  // The widest row decides. The constants cover the offsets used in Place: with p.rb1 = 60 and
  // p.rb2 = 100 the first row asks for 200, GroupBox2 becomes 192 wide and the second button ends
  // at 176 inside it. A new offset in Place needs the matching constant here.
  return std::max({p.rb1 + p.rb2 + 40, p.box3 + p.items + 24, Need(CheckBox1) + 20, p.label + p.cb2 + p.cb5 + 36,
                   Need(GroupBox2) + 16});
}

void GraphSettingsControls::Place(int x, int y, int width) {
  const Parts p = Measure(*this);
  const int iw = width;
  // The rows below are fixed pixel positions; the last ends at 168 + 18 = 186, inside the 192 of
  // Height(). A row added or made taller means changing Height() too.
  GroupBox4->SetBounds(x, y, iw, Height());
  GroupBox2->SetBounds(4, 2, iw - 8, 62);
  RadioButton1->SetBounds(8, 18, p.rb1, 18);
  RadioButton2->SetBounds(16 + p.rb1, 18, p.rb2, 18);
  List_pol->SetBounds(8, 38, iw - 24, 20);
  GroupBox3->SetBounds(4, 66, p.box3, 60);
  RadioButton3->SetBounds(8, 18, p.rb34, 18);
  RadioButton4->SetBounds(8, 37, p.rb34, 18);
  // Takes the width GroupBox3 leaves over and ends 4 pixels before the right edge, in line with
  // GroupBox2.
  RadioGroup1->SetBounds(8 + p.box3, 66, iw - 12 - p.box3, 76);
  CheckBox1->SetBounds(8, 146, iw - 12, 18);
  GridLabel->SetBounds(8, 168, p.label, 18);
  CheckBox2->SetBounds(14 + p.label, 168, p.cb2, 18);
  CheckBox5->SetBounds(20 + p.label + p.cb2, 168, p.cb5, 18);
}

void GraphSettingsControls::ShowSet(const ZAV& set) {
  // Other position modes check neither button.
  RadioButton1->SetChecked(set.PositionsMode == 0);
  RadioButton2->SetChecked(set.PositionsMode == 1);
  // Must follow the two radio buttons, since it enables the list field from their state.
  FollowPositionsMode();
  // A view mode other than 0 or 1 leaves the buttons as they were.
  if (set.ViewMode == 0) RadioButton3->SetChecked(true);
  if (set.ViewMode == 1) RadioButton4->SetChecked(true);
  RadioGroup1->SetItemIndex(set.ScaleMode);
  CheckBox1->SetChecked(set.EqualScale == 1);
  // Code 3 is the grid alone, 4 the axes alone, 5 both; any other code clears both boxes.
  CheckBox2->SetChecked(set.GridAxes == 3 || set.GridAxes == 5);
  CheckBox5->SetChecked(set.GridAxes == 4 || set.GridAxes == 5);
}

void GraphSettingsControls::ReadInto(ZAV& set) const {
  // When neither button of a pair is checked, the set keeps its old value; the same holds for a
  // scale group with nothing chosen.
  if (RadioButton1->Checked()) set.PositionsMode = 0;
  if (RadioButton2->Checked()) set.PositionsMode = 1;
  if (RadioButton3->Checked()) set.ViewMode = 0;
  if (RadioButton4->Checked()) set.ViewMode = 1;
  if (RadioGroup1->ItemIndex() >= 0) set.ScaleMode = RadioGroup1->ItemIndex();
  set.EqualScale = CheckBox1->Checked() ? 1 : 0;
  // Gives 2 for neither box, 3 for the grid, 4 for the axes and 5 for both, the codes ShowSet
  // reads back. The result is never 0, which DrawCurvePoint treats as a request for dashed
  // projections.
  set.GridAxes = (CheckBox2->Checked() ? 1 : 0) + (CheckBox5->Checked() ? 4 : 2);
}

void GraphSettingsControls::FollowPositionsMode() { List_pol->setEnabled(RadioButton2->Checked()); }

void GraphSettingsControls::ShowPositions(const ZAV& set, const MODEL& model) {
  count_ = 0;
  if (set.PositionsMode == 1) {
    // Turns flags into a rising list of position numbers counted from 0: flags set at 0, 3 and 5
    // give 0, 3, 5. Flags beyond the model's position count are passed over.
    for (int p = 0; p < kGraphSetPositionFlagCount && p < model.PositionCount; ++p)
      if (set.PositionSelected[p] != 0) positions_[static_cast<std::size_t>(count_++)] = p;
  } else {
    int list[kPositionListSize];
    int n = 0;
    FillPositionList(model, list, n);
    for (int k = 0; k < n; ++k) positions_[static_cast<std::size_t>(k)] = list[k];
    count_ = n;
  }
  ShowList();
}

void GraphSettingsControls::ShowList() {
  List_pol->SetText(FormatIntList(positions_, 0, count_));
  List_pol->setCursorPosition(0);  // a long list shows from its start
}

bool GraphSettingsControls::ReadPositions(ZAV& set, int language, std::string* error) {
  // Parsing counts in a local copy, so count_ changes only on success. Numbers are limited to
  // 0..kMaxPositionCount - 1. On a conversion error the set's flags stay untouched and the reason
  // is stored if `error` is not null. The positions mode is not changed here; ReadInto does that.
  int32_t count = count_;
  try {
    ParseIntList(List_pol->Text(), positions_, count, kPositionListSize, 0, kMaxPositionCount - 1, language);
  } catch (const ConversionError& e) {
    if (error) *error = e.what();
    ShowList();
    return false;
  }
  count_ = count;
  SetGraphPositionFlags(set, positions_.data(), count_);
  return true;
}

void DrawCurveTableCell(Canvas& canvas, const std::string& text, int row, const CanvasRect& rect, int state,
                        bool bold) {
  constexpr Color kButtonFace = 0xF0F0F0;
  constexpr Color kLime = 0x00FF00;
  const bool fixed = (state & kCellFixed) != 0;
  if (fixed) {
    canvas.SetBrushColor(kButtonFace);
    canvas.SetFontColor(kColorBlack);
  } else if (row >= 1 && row <= kGraphSetCurveMax) {
    canvas.SetBrushColor(kColorWhite);
    canvas.SetFontColor(kCurvePalette[static_cast<std::size_t>(row - 1)]);
  }
  if (bold) canvas.SetFontStyle(kFontBold);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.FillRect(rect);
  if ((state & kCellSelected) != 0 && !fixed) {
    canvas.SetPenColor(kLime);
    canvas.SetPenWidth(1);
    // With a clear brush the rectangle draws only its outline and leaves the filled cell as it is.
    // Fixed cells get no frame even when selected.
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    canvas.SetBrushStyle(BrushStyle::Solid);
  }
  canvas.TextOut(rect.left + 2, rect.top + 2, text);
}
