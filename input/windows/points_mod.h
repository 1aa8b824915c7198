#pragma once
// TPoints_Mod: the user points of the model (tool button "Точки"): how many points (at most
// 20), and for each the vector it lies on and its offset from that vector, the form of its
// results (Cartesian or polar, absolute or from the end of another vector) and the quantity
// shown (trajectory, velocity, acceleration). The table and the chart show the point over the
// whole cycle in the chosen form; its track file keeps absolute Cartesian values, which the
// plans and reports read. "pt%d.csv" exports what the table shows.
#include <string>
#include <vector>

#include "input/calc/point_table.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"

class ComboBox;
class DocumentHost;
class Edit;
class GroupBox;
class ImageBox;
class Label;
class ModelDocument;
class PushButton;
class RadioGroup;
class StringGrid;
struct KeyEvent;
struct MODEL;
struct ProgramSettings;

class TPoints_Mod : public MdiChildForm, public ModelBound, public RunPanelDrawer {
  Q_OBJECT
 public:
  TPoints_Mod(MdiFrame* frame, ProgramState& state);
  ~TPoints_Mod() override;

  void BindModel(const OpenRequest& request) override;
  void RunPanelDraw(int mode) override;
  void Local_Interface_Point();
  // The current point's definition file -> record -> panel and headers.
  void Arg_t_Tip_arg();
  // Panel -> record -> definition file; false (with a message) when a field is refused.
  bool Tip_arg_Arg_t();
  // The point over the cycle into the table (and its track file, absolute).
  void ArgToGrid();
  void Button_ReViewClick();
  void decrease_tekClick();
  void increase_tekClick();
  void N_POINTExit();
  void N_vectExit();
  void Edit11Exit();
  void Edit1Exit();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void Tip_argChange();
  bool Av_vfKeyDown(const KeyEvent& key);
  bool DG_ARGKeyDown(const KeyEvent& key);
  void Button1Click();  // CSV export
  void Button2Click();  // picture
  void Save_argClick();
  void Esc_argClick();

  int CurrentItem() const { return currentItem_; }
  const std::vector<PointTableRow>& Rows() const { return rows_; }

  QWidget* Panel1;
  ImageBox* Plot;
  Label* Label1;
  Edit* N_POINT;
  GroupBox* N_arg_txt;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  Label* Label8;
  Edit* N_vect;
  Edit* dr0;
  Label* Label15;
  Edit* dr1;
  Label* Label14;
  Edit* dr2;
  Label* Label12;
  RadioGroup* RadioGroup1;
  RadioGroup* RadioGroup2;
  Label* Label2;
  Edit* Edit11;
  Label* Label4;
  ComboBox* Tip_arg;
  Label* Label5;
  Edit* Edit1;
  Label* Label3;
  StringGrid* DG_ARG;
  PushButton* Button1;
  PushButton* Button2;
  PushButton* Button_ReView;
  PushButton* Save_arg;
  PushButton* Esc_arg;

 protected:
  void FormClose() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  MODEL& Model() const;
  Point_K& Current();
  std::string Text(int id) const;
  void ShowNumber();
  void ShowHeaders();
  void ShowRows();
  void SetShownFactors(int channel);
  // A vector number 0-500 of an edit; throws ConversionError for any other.
  int ReadVector(const Edit* edit, int what) const;
  // The point count typed (0-20; above 20 taken as 20); refuses a negative count.
  int ReadPointCount() const;
  void Step(int delta);
  // Runs a handler: a refused field ends it with a message.
  bool Handle(const std::function<void()>& body);
  // A number that moves with the points' definitions (EditNote).
  uint64_t PointsKey() const;

  ProgramState& state_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
  int currentItem_ = 0;
  double valueFactor_ = 1;
  double angleFactor_ = 1;
  int quantity_ = 0;
  std::vector<PointTableRow> rows_;
  // The pictures of the curve's stretches (DrawPointStretches).
  std::vector<DrawingCache> pointStretches_;
};
