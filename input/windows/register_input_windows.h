#pragma once
// Registers the model input windows with the main window's window registry, so that their
// commands and tool buttons open them. The executable calls it before it makes the main window.
void RegisterInputWindows();
