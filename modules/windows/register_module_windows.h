#pragma once
// Registers the windows of the calculation modules with the main window's window registry,
// so that their commands open them (the commands the main window keeps switched off stay
// off), and installs the run window's recomputation of the chamber gas forces.
void RegisterModuleWindows();
