#pragma once
// Where the pickers of the model commands start. A model is a folder, and model folders lie
// side by side: the create picker starts in the program folder's "Models", the folder the
// program offers for new models; the open, save-as and import pickers start where the user
// last chose a model folder, and in "Models" until then. Never in the process's working
// folder, which is wherever the program happened to be started.
#include <string>

#include "model/program_settings.h"

// The program folder's "Models", made when missing; empty when it cannot be made.
std::string ModelsFolder(const ProgramSettings& program);

// Start of the open, save-as and import pickers: the folder where a model folder was last
// chosen while it still is a folder, else ModelsFolder, else the program folder.
std::string ModelPickerStart(const ProgramSettings& program);

// Start of the create picker: ModelsFolder, else ModelPickerStart.
std::string NewModelPickerStart(const ProgramSettings& program);

// Remembers the folder that holds `modelFolder` (a folder the user chose in a model picker)
// as the place the next picker starts in.
void NoteModelPlace(ProgramSettings& program, const std::string& modelFolder);
