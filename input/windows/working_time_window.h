#pragma once
// The working-time windows: the time in seconds at which the mechanism reaches each position
// of the cycle (the model's time law), with the conversion between the cycle period and a
// rotational speed in revolutions per minute (one revolution per cycle: n = 60 / period).
// The window of the working model (TTime_Mod) and that of the intermediate positions
// (TTime_Mod_dop) are this window with different settings.
#include <string>

#include "input/windows/value_table_window.h"

class Label;
class Edit;

struct WorkingTimeSettings {
  bool fixedHeader = false;  // " Time, <unit label> " in every language
  bool showSpeed = true;     // filling the grid shows the speed of the period
  bool redrawAfterSpeed = true;
  int captionSuffixId = -1;  // appended to caption 22 without a blank
};

class WorkingTimeWindow : public ValueTableWindow {
  Q_OBJECT
 public:
  WorkingTimeWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options,
                    const WorkingTimeSettings& settings);

  void Local_Interface_01();
  void Button1Click();  // "t -> n"
  void Button2Click();  // "n -> t"

  Label* Label25;
  Edit* Edit19;
  PushButton* Button1;
  PushButton* Button2;

 protected:
  Arg* SeriesOf(int item) override;
  int ItemCount() const override { return 1; }
  ValueScale Scale() const override;
  std::string ValueHeader() const override;
  void AfterLoad() override;
  std::string PictureName(int item) const override;

 private:
  // The period of the cycle: the time of the last position less that of the first.
  double Period();
  WorkingTimeSettings settings_;
};
