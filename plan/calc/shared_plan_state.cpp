#include "plan/calc/shared_plan_state.h"

#include <map>
#include <memory>

namespace {

std::map<const ModelDocument*, std::unique_ptr<PlanDrawState>>& States() {
  static std::map<const ModelDocument*, std::unique_ptr<PlanDrawState>> states;
  return states;
}

}  // namespace

PlanDrawState& SharedPlanState(const ModelDocument& doc) {
  std::unique_ptr<PlanDrawState>& state = States()[&doc];
  if (!state) state = std::make_unique<PlanDrawState>();
  return *state;
}

void ForgetSharedPlanState(const ModelDocument& doc) { States().erase(&doc); }
