#pragma once
// Registers the windows of the calculation modules with the main window's window registry,
// so that their commands open them (the commands the main window keeps switched off stay
// off).
void RegisterModuleWindows();
