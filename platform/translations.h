#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, folder and colour pickers,
// the context menus of edits) in the interface language. The program says once where the
// language is kept; Qt's texts are brought into that language before every standard dialog
// is shown and whenever the program applies a language, so they switch with it. Russian
// comes from Qt's own Russian translations; without them the texts stay English.
#include <functional>

// Registers the question "is the interface Russian?" (replacing an earlier one).
void FollowInterfaceLanguage(std::function<bool()> russian);

// Brings Qt's texts into the language now in force; true when they are Russian.
bool SyncQtTexts();
