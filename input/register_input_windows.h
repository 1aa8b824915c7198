#pragma once
// Registers the factories of the input windows with the main window's registry, so that their
// commands are enabled. The executable calls it before it makes the main window.
void RegisterInputWindows();
