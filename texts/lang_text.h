#pragma once
// Bilingual interface texts: every caption, hint, message and unit name the
// program shows is looked up here by its numeric id.

#include <string>

// Interface language of the whole program: 0 Russian (the start value), 1 English. The
// computing code reads it for every message it makes; opening a model sets it from the
// model's config.ini. The windows read and set it through the main window's ProgramState
// (ProgramState::LangEnglish), never directly.
extern int LangEnglish;

// Text of entry `id` in UTF-8: the Russian text for language 0, the English text
// for any other language. An id without an entry (a negative one included) gives "".
std::string LangText(int language, int id);
