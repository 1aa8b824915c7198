#pragma once
// Registers the graph windows with the main window's window registry, so that their commands
// are enabled and open them. The executable calls it before it makes the main window.
void RegisterGraphWindows();
