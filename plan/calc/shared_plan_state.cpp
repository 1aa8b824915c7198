/*
 * Looks up the plan drawing state by type on the document.
 */
#include "plan/calc/shared_plan_state.h"

#include "model/model_document.h"

PlanDrawState& SharedPlanState(ModelDocument& doc) { return doc.Attached<PlanDrawState>(); }
