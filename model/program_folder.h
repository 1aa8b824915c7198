#pragma once
// The program folder: everything the program keeps outside a model folder (li.ini,
// print.cfg, base.ini, the default colour table, the default model folder and the PIC,
// REP, DATA, TEMP and help folders). It is $VELT_HOME when set, else ~/VELT.
#include <filesystem>
#include <string>

// Path of the program folder; does not touch the disk.
std::filesystem::path VeltProgramDir();

// Creates the program folder and its subfolders when missing and writes the files the
// program ships (model/shipped_files.h, built in from resources/) into its PIC folder where
// they are missing or where an earlier version's copy lies unedited; other files already there
// are kept. Returns false and an explanation when the folder cannot be made or a shipped file
// cannot be written (in `language`).
bool EnsureProgramDir(int language, std::string* error = nullptr);
