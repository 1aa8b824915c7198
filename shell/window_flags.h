#pragma once
// Window-open flags: one per child window class, 1 while a window of that class exists.
// Each has two accessors named after it: IsXOpen returns the flag and SetXOpen sets it to
// 1. A window clears its own flag when it closes; nobody touches a window whose flag is 0.
#include <cstdint>

// The list reads as a table: left as written.
// clang-format off
#define VELT_WINDOW_FLAGS(X)                                                                     \
  X(ArgumentMod) X(TimeMod) X(KinemMod) X(PointsMod) X(Massa) X(ForceMod) X(MomentsMod) X(StrVM) \
  X(ModPLanPol) X(ModZavPar) X(ModSum) X(ModAngle) X(ModZV) X(ModEng) X(ModPlanReak) X(ModDin2)  \
  X(ModZavRV) X(AnalyzParF) X(ParSintez) X(PrnForm) X(OpenBase) X(DateNVvod0) X(ModPrNI)         \
  X(ArgumentDop) X(TimeModDop) X(ModulusOfElasticity) X(ModulusOfDamping) X(FieldsWorld)         \
  X(ColorVC) X(CFGForm) X(EdIzmForm) X(TekDopForm) X(DateNVvod) X(DVSForm) X(Law14Form)         \
  X(DVSForm1) X(CompressorForm) X(RchForm) X(PrnFormN14) X(ADINForm) X(FormHelp1) X(FormHelp2)   \
  X(FormHelp) X(FormHelpCalk) X(ALLRUNForm) X(DataTxt) X(Legend) X(PointsTools) X(ForceTools)     \
  X(CsvTbl)
// clang-format on

#define VELT_DECLARE_WINDOW_FLAG(name) \
  extern int32_t name##Open;           \
  int32_t Is##name##Open();            \
  void Set##name##Open();
VELT_WINDOW_FLAGS(VELT_DECLARE_WINDOW_FLAG)
#undef VELT_DECLARE_WINDOW_FLAG
