#pragma once
// The plan drawing state that every plan window and the model editor of one open model
// share: drawing passes run one at a time on the GUI thread, so the colour mode, the
// trajectories and the draft anchor carry from one window's call to the next.
#include "plan/calc/plan_inputs.h"

class ModelDocument;

// The shared state of `doc`, made on first use and owned by the document (it goes with it, so
// a new document starts with a fresh state). GUI thread only.
PlanDrawState& SharedPlanState(ModelDocument& doc);
