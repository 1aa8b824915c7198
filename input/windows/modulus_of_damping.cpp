/*
 * Configures the shared element-table window for damping elements: title, three column headings
 * with their widths, and the state member for this window; the behaviour comes from the base
 * class.
 */
#include "input/windows/modulus_of_damping.h"

#include "shell/windows/program_state.h"

TModulus_of_damping::TModulus_of_damping(MdiFrame* frame, ProgramState& state)
    : ElementTableWindow(frame, state,
                         ElementTableOptions("TModulus_of_damping", &ProgramState::ModulusOfDampingOpen, true),
                         {ElementKind::Damping,
                          "Коэффициенты демпфирования",
                          {" № положения ", "Длина, %s ", " Коэф.демпфир. "},
                          {100, 80, 104}}) {}
