#pragma once
// Registers the parametric analysis and synthesis windows with the main window's registry.
void RegisterAnalysisWindows();
