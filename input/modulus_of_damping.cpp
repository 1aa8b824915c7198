/*
 * Configures the shared ElementTableWindow for damping elements; the constructor passes the
 * options, title, three column headings and their widths, and adds no behaviour.
 */
#include "input/modulus_of_damping.h"

#include "shell/window_flags.h"

TModulus_of_damping::TModulus_of_damping(MdiFrame* frame)
    : ElementTableWindow(frame, ElementTableOptions("TModulus_of_damping", &ModulusOfDampingOpen, true),
                         {ElementKind::Damping,
                          "Коэффициенты демпфирования",
                          {" № положения ", "Длина, %s ", " Коэф.демпфир. "},
                          {100, 80, 104}}) {}
