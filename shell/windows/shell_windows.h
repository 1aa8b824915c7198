#pragma once
// Registers the child windows that the shell itself provides (the help windows, the settings
// and model administration windows, the run window and the calculation parameters window)
// with the window registry. Windows of the other parts of the program register theirs the
// same way.
void RegisterShellWindows();
