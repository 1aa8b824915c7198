#pragma once
// Bilingual interface texts: every caption, hint, message and unit name the
// program shows is looked up here by its numeric id.

#include <string>

// Text of entry `id` in UTF-8: the Russian text for language 0, the English text
// for any other language. The language is always given: the program's language is owned by
// the main window's ProgramState, and every routine that makes a text is handed it. An id without an entry (a negative
// one included) gives "".
std::string LangText(int language, int id);
