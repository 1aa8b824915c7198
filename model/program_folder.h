#pragma once
// The program folder: everything the program keeps outside a model folder (li.ini,
// print.cfg, base.ini, the default colour table, the default model folder and the PIC,
// REP, DATA, TEMP and help folders). It is $VELT_HOME when set, else ~/VELT.
#include <filesystem>
#include <string>

// Path of the program folder; does not touch the disk.
std::filesystem::path VeltProgramDir();

// Creates the program folder and its subfolders when missing and copies the files the
// program ships (resources/) into it where they are missing; files already there are kept.
// Returns false and an explanation when the folder cannot be made.
bool EnsureProgramDir(std::string* error = nullptr);

// Folder holding the shipped files: $VELT_RESOURCES when set, else "resources" beside the
// executable, else the source tree's resources folder.
std::filesystem::path VeltResourceDir();
