#pragma once
// The graph window of the reduced loads and the reduced inertia (graph kind 3, the model's
// reduced-loads set): a curve per chosen quantity (reduced force or moment, reduced mass or
// moment of inertia, its derivative, a second reduced force or moment) reduced to the
// coordinate of one vector, and the sums of each curve over the cycle: its mean (the line of
// equal areas, drawn on the plot), its positive and negative areas and its extremes. The two
// windows of the reduced loads are members of it: the energy window (the sums in a table with
// the power and the efficiency) and the earlier one (the sums as a line of text per curve).
#include <array>
#include <string>

#include "graphs/windows/graph_window.h"

// The sums of one curve over what a drawing covered.
struct CurveSums {
  int steps = 0;     // steps summed (the energy window's mean of two neighbours)
  double sum = 0;    // the values summed (the earlier window)
  double plus = 0;   // A(+)
  double minus = 0;  // A(-)
  double max = 0, min = 0;
  double previous = 0;
  bool started = false;  // the extremes have their first value
};

// The design the two windows share: graph kind 3, its picture, the three columns of the table
// (shown, quantity, vector) with their widths.
GraphWindowDesign ReducedLoadsDesign(const char* className, ChildWindowId id, std::vector<int> columnWidths);

class ReducedLoadsWindow : public GraphWindow {
  Q_OBJECT
 public:
  ReducedLoadsWindow(MdiFrame* frame, ProgramState& state, GraphWindowDesign design, bool blankBeforeLetters);

  void RunPanelDraw(int mode) override;
  void GrafToGrid() override;
  void SG_vectClick() override;

  const CurveSums& Sums(int curve) const { return sums_[static_cast<std::size_t>(curve)]; }
  // What the foot of the last drawing said of the contours that leave the reduced loads
  // uncomputed (ReducedLoadsCoverNote); "" when they were computed and drawn.
  const std::string& CoverNote() const { return coverNote_; }
  // Whether curve k (0-based) gets its summary: all curves, or the one numbered in Edit2.
  bool Treated(int k) const;

  CheckBox* CheckBox3;
  GroupBox* GroupBox6;
  RadioButton* RadioButton5;
  RadioButton* RadioButton6;
  Edit* Edit2;

 protected:
  ZAV& Set() override;
  std::string QuantityTitle(int32_t code, int32_t component) const override;
  void NextQuantity(int32_t& code, int32_t& component) const override;
  void AfterLayout() override;
  int OwnPanelWidth() const override;
  // Adds one step of curve k's value y at abscissa index h to its sums.
  virtual void AddToSums(CurveSums& s, int h, double y) = 0;
  // The summary of the curves, drawn once the last position was summed.
  virtual void DrawSummary() = 0;
  // In place of the summary, when the reduced loads are not computed: the member window's
  // figures say so (none by default).
  virtual void SummaryNotComputed() {}
  // The pixel row of a value on curve k's Y axis.
  int PixelRow(const Graf& curve, double value) const;
  // Lays out what the member window adds under the table; returns the y below it.
  virtual int LayoutExtras(int y) { return y; }

  std::array<CurveSums, kGraphSetCurveMax> sums_{};
  std::string coverNote_;

 private:
  bool blankBeforeLetters_;
  bool drawingOwn_ = false;
};
