#pragma once
// The windows of the elastic and damping elements: for every vector the model's contours use,
// a table (`Arg2`) shown as a grid of its key records (number, length, one or two values) with
// the plot of its curves beside it. They step through the vectors in use, keep with each
// table the force number that receives its force and whether it takes part in the
// calculation, and their "Расчёт сил" writes the force laws of the model (input/calc/element_tables.h).
// Tables exist for vectors 0-49 only: a vector beyond them is shown with an empty, disabled
// grid and refused with a message. Their texts are fixed Russian texts in both languages.
#include <string>
#include <vector>

#include "input/calc/element_tables.h"
#include "input/windows/value_table_window.h"

class CheckBox;
class Edit;
class GroupBox;
class Label;
struct Arg2;

// The options the element windows share: their class name, open flag and cycle shift.
TableOptions ElementTableOptions(const char* className, WindowFlag openFlag, bool cycleShift);

struct ElementWindowDesign {
  ElementKind kind = ElementKind::Elastic;
  const char* caption = "";
  std::vector<std::string> headers;  // the number column first; "%s" takes the length unit
  std::vector<int> widths;           // of the columns, px
};

class ElementTableWindow : public ValueTableWindow {
  Q_OBJECT
 public:
  ElementTableWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options, ElementWindowDesign design);

  // The table of the shown vector; null when the vector has none.
  Arg2* Table();
  int CurrentVector() const;
  // Records the table holds: 500 for the elastic characteristic, the positions for damping.
  int Records() const;

  // Grid -> table (GridToArgT) and table -> grid (ArgToGridT).
  void GridToArg() override;
  void ArgToGrid() override;
  void RunPanelDraw(int mode) override;
  void Add_argClick() override;
  void Del_argClick() override;
  // The data rows as the grid shows them, one list per value column.
  ElementRows GridElementRows();

  Edit* List_contur;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  GroupBox* GroupBox3;
  Label* LabelForce;
  Edit* N_vect;
  CheckBox* CheckBox1;

 protected:
  Arg* SeriesOf(int) override { return nullptr; }
  int ItemCount() const override;
  ValueScale Scale() const override;
  std::string ValueHeader() const override { return {}; }
  void OnBind() override;
  void ShowItem() override;
  void ApplyEdits(bool saving) override;
  void MoveValue(int delta) override;
  void Shift(bool left) override;

  // The shown columns of the table with the model's units.
  virtual std::vector<ElementColumn> Columns() const;
  // The boxes of the window <-> the table's own fields.
  virtual void PanelToTable(Arg2& table);
  virtual void TableToPanel(const Arg2& table);

  const ElementWindowDesign& Design() const { return design_; }
  void ShowElementRows(const ElementRows& rows);

 private:
  ElementWindowDesign design_;
  ElementRows origins_;
  int shownVector_ = -1;  // the vector whose refusal was last shown
};
