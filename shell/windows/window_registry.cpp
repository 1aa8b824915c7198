/*
 * Keeps two arrays indexed by a window id's integer value: the fixed description of each child
 * window class and the factories registered at run time. To open a window, a caller looks up its
 * factory, has MakeWindow create and bind it, and records it with SetOpenWindow; OpenWindow reads
 * it back through the flag in ProgramState. FollowModelState walks those recorded windows so that
 * followers redraw. EditNote and the key functions reduce data to numbers, so a change shows as
 * two unequal keys.
 */
#include "shell/windows/window_registry.h"

#include <QWidget>

#include <array>
#include <utility>

#include "model/model_document.h"
#include "model/shipped_files.h"

namespace {

constexpr int kCount = static_cast<int>(ChildWindowId::Count);

using Id = ChildWindowId;
// The rows must stand in the order of the enum: WindowInfo picks a row by the id's value and does
// not look at the row's own id. KinemMod has the value 2 and gets the third row. A row left out
// would still compile and leave null pointers at the end.
const std::array<ChildWindowInfo, kCount> kInfo{{
    {Id::ArgumentMod, "TArgument_Mod", &ProgramState::ArgumentModOpen, true},
    {Id::TimeMod, "TTime_Mod", &ProgramState::TimeModOpen, true},
    {Id::KinemMod, "TKinem_Mod", &ProgramState::KinemModOpen, true},
    {Id::PointsMod, "TPoints_Mod", &ProgramState::PointsModOpen, true},
    {Id::Massa, "TMassa", &ProgramState::MassaOpen, false},
    {Id::ForceMod, "TForce_Mod", &ProgramState::ForceModOpen, true},
    {Id::MomentsMod, "TMoments_Mod", &ProgramState::MomentsModOpen, true},
    {Id::StrVM, "TStrVM", &ProgramState::StrVMOpen, true},
    {Id::ModPLanPol, "TMod_PLan_Pol", &ProgramState::ModPLanPolOpen, true},
    {Id::ModZavPar, "TMod_Zav_Par", &ProgramState::ModZavParOpen, true},
    {Id::ModSum, "TMod_Sum", &ProgramState::ModSumOpen, true},
    {Id::ModAngle, "TMod_Angle", &ProgramState::ModAngleOpen, true},
    {Id::ModZV, "TMod_Z_V", &ProgramState::ModZVOpen, true},
    {Id::ModEng, "TMod_Eng", &ProgramState::ModEngOpen, true},
    {Id::ModPlanReak, "TMod_Plan_Reak", &ProgramState::ModPlanReakOpen, true},
    {Id::ModDin2, "TMod_Din2", &ProgramState::ModDin2Open, true},
    {Id::ModZavRV, "TMod_Zav_RV", &ProgramState::ModZavRVOpen, true},
    {Id::AnalyzParF, "TAnalyz_ParF", &ProgramState::AnalyzParFOpen, true},
    {Id::ParSintez, "TPar_Sintez", &ProgramState::ParSintezOpen, true},
    {Id::PrnForm, "TPrn_form", &ProgramState::PrnFormOpen, false},
    {Id::OpenBase, "TOpenBase", &ProgramState::OpenBaseOpen, true},
    {Id::DateNVvod0, "TDate_N_vvod0", &ProgramState::DateNVvod0Open, false},
    {Id::ModPrNI, "TMod_Pr_N_I", &ProgramState::ModPrNIOpen, true},
    {Id::ArgumentDop, "TArgument_dop", &ProgramState::ArgumentDopOpen, true},
    {Id::TimeModDop, "TTime_Mod_dop", &ProgramState::TimeModDopOpen, true},
    {Id::ModulusOfElasticity, "TModulus_of_elasticity", &ProgramState::ModulusOfElasticityOpen, true},
    {Id::ModulusOfDamping, "TModulus_of_damping", &ProgramState::ModulusOfDampingOpen, true},
    {Id::FieldsWorld, "TFields_World", &ProgramState::FieldsWorldOpen, false},
    {Id::ColorVC, "TColorVC", &ProgramState::ColorVCOpen, true},
    {Id::CFGForm, "TCFG_form", &ProgramState::CFGFormOpen, false},
    {Id::EdIzmForm, "TEd_izm_form", &ProgramState::EdIzmFormOpen, false},
    {Id::TekDopForm, "TTek_dop_form", &ProgramState::TekDopFormOpen, false},
    {Id::DateNVvod, "TDate_N_vvod", &ProgramState::DateNVvodOpen, false},
    {Id::DVSForm, "TDVS_form", &ProgramState::DVSFormOpen, false},
    {Id::Law14Form, "TLaw14_form", &ProgramState::Law14FormOpen, false},
    {Id::DVSForm1, "TDVS_form1", &ProgramState::DVSForm1Open, false},
    {Id::CompressorForm, "TCompressor_form", &ProgramState::CompressorFormOpen, false},
    {Id::RchForm, "TRch_form", &ProgramState::RchFormOpen, false},
    {Id::PrnFormN14, "TPrn_form_N14", &ProgramState::PrnFormN14Open, false},
    {Id::ADINForm, "TADIN_form", &ProgramState::ADINFormOpen, false},
    {Id::FormHelp1, "TForm_Help1", &ProgramState::FormHelp1Open, false},
    {Id::FormHelp2, "TForm_Help2", &ProgramState::FormHelp2Open, false},
    {Id::FormHelp, "TForm_Help", &ProgramState::FormHelpOpen, false},
    {Id::FormHelpCalk, "TForm_Help_Calk", &ProgramState::FormHelpCalkOpen, false},
    {Id::ALLRUNForm, "TALL_RUN_form", &ProgramState::ALLRUNFormOpen, false},
}};

// A static inside the function is built on the first call, so factories can be registered even
// while globals are being initialised. An empty std::function stands for "no factory".
std::array<WindowFactory, kCount>& Factories() {
  static std::array<WindowFactory, kCount> factories;
  return factories;
}

int Index(ChildWindowId id) { return static_cast<int>(id); }
bool Valid(ChildWindowId id) { return Index(id) >= 0 && Index(id) < kCount; }

}  // namespace

// An id out of range throws std::out_of_range here, where the functions below ignore it or return
// null.
const ChildWindowInfo& WindowInfo(ChildWindowId id) { return kInfo.at(static_cast<std::size_t>(Index(id))); }

void RegisterWindowFactory(ChildWindowId id, WindowFactory factory) {
  if (Valid(id)) Factories()[Index(id)] = std::move(factory);
}

void UnregisterWindowFactory(ChildWindowId id) {
  if (Valid(id)) Factories()[Index(id)] = nullptr;
}

const WindowFactory* FindWindowFactory(ChildWindowId id) {
  if (!Valid(id) || !Factories()[Index(id)]) return nullptr;
  return &Factories()[Index(id)];
}

bool IsWindowAvailable(ChildWindowId id) { return FindWindowFactory(id) != nullptr; }

QWidget* OpenWindow(const ProgramState& state, ChildWindowId id) {
  return Valid(id) ? (state.*WindowInfo(id).flag).Window() : nullptr;
}

void SetOpenWindow(ProgramState& state, ChildWindowId id, QWidget* window) {
  if (!Valid(id)) return;
  WindowOpenFlag& flag = state.*WindowInfo(id).flag;
  flag.Record(window);
  flag = 1;
}

bool ModelStateFollower::FollowModelState() {
  // A drawing that leads back here for the same window is turned away, or a second drawing would
  // start inside the first.
  if (following_) return false;
  const DrawnFrom now = StateNow();
  if (now == drawn_) return false;
  following_ = true;
  const DrawnFrom was = drawn_;
  // What the window draws from is taken as drawn even when the drawing could not be made (no
  // model bound): the next change is compared with it, not the same one again and again.
  drawn_ = now;
  DrawWhatDiffers(was, now);
  following_ = false;
  return true;
}

uint64_t BytesKey(std::string_view bytes) { return ShippedFingerprint(bytes); }

EditNote::EditNote(ModelDocument* doc, std::function<uint64_t()> key) : doc_(doc), key_(std::move(key)) {
  if (doc_) before_ = key_();
}

// Runs when the scope ends, so whatever the key reads must outlive the note. A value changed and
// put back within the action (3, 5, 3) gives equal keys and is not noted.
EditNote::~EditNote() {
  if (doc_ && key_() != before_) doc_->NoteEdited();
}

uint64_t StateKeyOf(std::span<const int32_t> values) {
  // FNV-1a over the values' bytes.
  uint64_t key = 14695981039346656037ull;
  for (const int32_t v : values) {
    auto u = static_cast<uint32_t>(v);
    // Shifting takes the low byte first on any machine: 258 feeds 2, 1, 0, 0. The unsigned copy
    // makes -1 feed four bytes of 255.
    for (int i = 0; i < 4; ++i, u >>= 8) key = (key ^ (u & 0xFFu)) * 1099511628211ull;
  }
  return key;
}

void FollowModelState(const ProgramState& state) {
  if (state.ALLRUNFormOpen) return;
  // The cast of a null pointer is null, so classes with no open window are passed over just like
  // windows that are not followers.
  for (int i = 0; i < kCount; ++i)
    if (auto* follower = dynamic_cast<ModelStateFollower*>(OpenWindow(state, static_cast<ChildWindowId>(i))))
      follower->FollowModelState();
}

// The factory must not be empty, or the call throws std::bad_function_call. When it returns null,
// the cast gives null too, nothing is bound and the caller gets the null.
QWidget* MakeWindow(const WindowFactory& factory, const OpenRequest& request) {
  QWidget* w = factory(request);
  if (auto* bound = dynamic_cast<ModelBound*>(w)) bound->BindModel(request);
  return w;
}
