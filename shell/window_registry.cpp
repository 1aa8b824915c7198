/*
 * Keeps for each child window id a fixed description, the factory that can build the window and
 * the window now open. All three sit in arrays indexed by the number of the id. A factory is
 * registered first; a caller then finds it, hands it to MakeWindow and records the result with
 * SetOpenWindow. MakeWindow records nothing itself, and nothing here changes the window flags.
 */
#include "shell/window_registry.h"

#include <QWidget>

#include <array>

#include "shell/window_flags.h"

namespace {

// Count sizes all three arrays, so it has to stay behind the last real id.
constexpr int kCount = static_cast<int>(ChildWindowId::Count);

using Id = ChildWindowId;
// WindowInfo picks a row by its position and never compares the id in it, so the rows must follow
// the order of ChildWindowId. Two rows swapped would give each window the other's name and flag.
const std::array<ChildWindowInfo, kCount> kInfo{{
    {Id::ArgumentMod, "TArgument_Mod", &ArgumentModOpen, true},
    {Id::TimeMod, "TTime_Mod", &TimeModOpen, true},
    {Id::KinemMod, "TKinem_Mod", &KinemModOpen, true},
    {Id::PointsMod, "TPoints_Mod", &PointsModOpen, true},
    {Id::Massa, "TMassa", &MassaOpen, false},
    {Id::ForceMod, "TForce_Mod", &ForceModOpen, true},
    {Id::MomentsMod, "TMoments_Mod", &MomentsModOpen, true},
    {Id::StrVM, "TStrVM", &StrVMOpen, true},
    {Id::ModPLanPol, "TMod_PLan_Pol", &ModPLanPolOpen, true},
    {Id::ModZavPar, "TMod_Zav_Par", &ModZavParOpen, true},
    {Id::ModSum, "TMod_Sum", &ModSumOpen, true},
    {Id::ModAngle, "TMod_Angle", &ModAngleOpen, true},
    {Id::ModZV, "TMod_Z_V", &ModZVOpen, true},
    {Id::ModEng, "TMod_Eng", &ModEngOpen, true},
    {Id::ModPlanReak, "TMod_Plan_Reak", &ModPlanReakOpen, true},
    {Id::ModDin2, "TMod_Din2", &ModDin2Open, true},
    {Id::ModZavRV, "TMod_Zav_RV", &ModZavRVOpen, true},
    {Id::AnalyzParF, "TAnalyz_ParF", &AnalyzParFOpen, true},
    {Id::ParSintez, "TPar_Sintez", &ParSintezOpen, true},
    {Id::PrnForm, "TPrn_form", &PrnFormOpen, false},
    {Id::OpenBase, "TOpenBase", &OpenBaseOpen, true},
    {Id::DateNVvod0, "TDate_N_vvod0", &DateNVvod0Open, false},
    {Id::ModPrNI, "TMod_Pr_N_I", &ModPrNIOpen, true},
    {Id::ArgumentDop, "TArgument_dop", &ArgumentDopOpen, true},
    {Id::TimeModDop, "TTime_Mod_dop", &TimeModDopOpen, true},
    {Id::ModulusOfElasticity, "TModulus_of_elasticity", &ModulusOfElasticityOpen, true},
    {Id::ModulusOfDamping, "TModulus_of_damping", &ModulusOfDampingOpen, true},
    {Id::FieldsWorld, "TFields_World", &FieldsWorldOpen, false},
    {Id::ColorVC, "TColorVC", &ColorVCOpen, true},
    {Id::CFGForm, "TCFG_form", &CFGFormOpen, false},
    {Id::EdIzmForm, "TEd_izm_form", &EdIzmFormOpen, false},
    {Id::TekDopForm, "TTek_dop_form", &TekDopFormOpen, false},
    {Id::DateNVvod, "TDate_N_vvod", &DateNVvodOpen, false},
    {Id::DVSForm, "TDVS_form", &DVSFormOpen, false},
    {Id::Law14Form, "TLaw14_form", &Law14FormOpen, false},
    {Id::DVSForm1, "TDVS_form1", &DVSForm1Open, false},
    {Id::CompressorForm, "TCompressor_form", &CompressorFormOpen, false},
    {Id::RchForm, "TRch_form", &RchFormOpen, false},
    {Id::PrnFormN14, "TPrn_form_N14", &PrnFormN14Open, false},
    {Id::ADINForm, "TADIN_form", &ADINFormOpen, false},
    {Id::FormHelp1, "TForm_Help1", &FormHelp1Open, false},
    {Id::FormHelp2, "TForm_Help2", &FormHelp2Open, false},
    {Id::FormHelp, "TForm_Help", &FormHelpOpen, false},
    {Id::FormHelpCalk, "TForm_Help_Calk", &FormHelpCalkOpen, false},
    {Id::ALLRUNForm, "TALL_RUN_form", &ALLRUNFormOpen, false},
}};

// Built at the first call, so a registration made while another source file is still initialising
// its globals finds the array ready.
std::array<WindowFactory, kCount>& Factories() {
  static std::array<WindowFactory, kCount> factories;
  return factories;
}

// The braces start every pointer at null, meaning no open window. The pointers do not own their
// widgets.
std::array<QWidget*, kCount>& Windows() {
  static std::array<QWidget*, kCount> windows{};
  return windows;
}

int Index(ChildWindowId id) { return static_cast<int>(id); }
// Count itself fails this test, as does a negative number cast to the enum.
bool Valid(ChildWindowId id) { return Index(id) >= 0 && Index(id) < kCount; }

}  // namespace

// Unlike the functions below, this one does not ignore an invalid id: at() throws
// std::out_of_range, also for a negative number, which turns into a huge index.
const ChildWindowInfo& WindowInfo(ChildWindowId id) { return kInfo.at(static_cast<std::size_t>(Index(id))); }

void RegisterWindowFactory(ChildWindowId id, WindowFactory factory) {
  // A second registration for an id replaces the first.
  if (Valid(id)) Factories()[Index(id)] = std::move(factory);
}

void UnregisterWindowFactory(ChildWindowId id) {
  if (Valid(id)) Factories()[Index(id)] = nullptr;
}

// The result points into the registry's own slot, so registering or unregistering the same id
// later changes what it refers to.
const WindowFactory* FindWindowFactory(ChildWindowId id) {
  if (!Valid(id) || !Factories()[Index(id)]) return nullptr;
  return &Factories()[Index(id)];
}

bool IsWindowAvailable(ChildWindowId id) { return FindWindowFactory(id) != nullptr; }

QWidget* OpenWindow(ChildWindowId id) { return Valid(id) ? Windows()[Index(id)] : nullptr; }

// The registry does not watch the widget: an entry stays until it is overwritten, with null for a
// closed window.
void SetOpenWindow(ChildWindowId id, QWidget* window) {
  if (Valid(id)) Windows()[Index(id)] = window;
}

// BindModel runs on the finished window. A window that is not ModelBound, or a null from the
// factory, skips it, since dynamic_cast gives null for both.
QWidget* MakeWindow(const WindowFactory& factory, const OpenRequest& request) {
  QWidget* w = factory(request);
  if (auto* bound = dynamic_cast<ModelBound*>(w)) bound->BindModel(request);
  return w;
}
