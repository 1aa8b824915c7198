#pragma once
// Registers the plan windows (the position plans and the structure of the vector model)
// with the main window's registry; the executable calls it before it makes the main window.
void RegisterPlanWindows();
