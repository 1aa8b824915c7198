#pragma once
// The scheme drawings of the compressor and dynamics-analysis windows: plain engineering line
// drawings on a Canvas, scaled to fit the rectangle given and kept inside it.
#include <string>

#include "platform/canvas.h"

// A piston compressor's crank-slider: the crank on its bearing, the connecting rod, the piston
// in its cylinder with the suction and delivery valves in the head, the bore "D" and the
// stroke "S" between the dead centres "ВМТ" and "НМТ".
void DrawCompressorScheme(Canvas& canvas, const CanvasRect& rect);

// The lumped rotor, damper and housing model, two-mass "(а)" beside three-mass "(б)": the rotor
// on the radial bearing's spring, the damper (spring and dashpot side by side), in "(б)" the
// damper's moving mass with its clearance, and the housing on its elastic suspension to the
// ground.
void DrawRotorDamperScheme(Canvas& canvas, const CanvasRect& rect);

// A symbol with a subscript (an empty subscript draws the symbol alone), centred in the rectangle.
void DrawSchemeSymbol(Canvas& canvas, const CanvasRect& rect, const std::string& symbol, const std::string& subscript);
