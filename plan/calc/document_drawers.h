#pragma once
// The drawings of the loads, the centres of mass and the user points of an open document,
// installed into the plan's drawer hooks (PlanSources::drawers).
#include "plan/calc/plan_inputs.h"

class ModelDocument;

void InstallDocumentDrawers(PlanSources& sources, ModelDocument& doc);
