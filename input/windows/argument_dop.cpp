/*
 * Sets up the shared ArgumentsWindow for the intermediate model; behaviour differs through two
 * option records alone.
 */
#include "input/windows/argument_dop.h"

#include "model/model_record.h"
#include "shell/windows/program_state.h"

namespace {

TableOptions IntermediateArgumentsOptions() {
  TableOptions o;
  o.className = "TArgument_dop";
  o.openFlag = &ProgramState::ArgumentDopOpen;
  // Besides its use in the base window, this makes a change of the argument count create series
  // files.
  o.intermediate = true;
  o.fewKeys = FewKeys::Keep;
  o.positions = PositionRule::Whole;
  o.reopenCurrent = false;
  o.itemStepping = true;
  o.cycleShift = true;
  o.picture = true;
  o.csvImport = true;
  o.frameEveryDraw = true;
  o.highlightNextStep = false;
  o.reportPass = false;
  o.chartRightMargin = 10;
  return o;
}

ArgumentsSettings IntermediateArgumentsSettings() {
  ArgumentsSettings s;
  // Upper limit to which ApplyPositionCount cuts a typed count.
  s.maxPositions = kMaxIntermediatePositionCount;
  s.strictNumbers = true;
  // Takes headings from ArgumentKindFixedHeader instead of ArgumentKindHeader.
  s.fixedHeaders = true;
  s.picturePrefix = "Arg_dop";
  s.captionId = 27;
  s.captionSuffixId = 2116;
  return s;
}

}  // namespace

TArgument_dop::TArgument_dop(MdiFrame* frame, ProgramState& state)
    : ArgumentsWindow(frame, state, IntermediateArgumentsOptions(), IntermediateArgumentsSettings()) {}
