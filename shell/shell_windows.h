#pragma once
// Registers the child windows that the shell itself provides (the help windows and the
// settings and model administration windows) with the window registry. Windows of the other
// parts of the program register theirs the same way.
void RegisterShellWindows();
