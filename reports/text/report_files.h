#pragma once
// The files of a report run: the text report file and "$.pan" written whole with every step
// checked, the screen report saved as text, and the report title stored into
// the model's report settings. The comment boxes of the report settings are the passport's
// texts, written by WritePassportText (model/passport_texts.h).
#include <string>
#include <string_view>
#include <vector>

#include "model/settings_blocks.h"

class ModelDocument;
class SolveContext;

// Writes the text report into `path` (anew, or after the file's old text when `append`),
// whole or not at all: the file takes the new text only when all of it is written, and a
// report that fails or is stopped leaves it as it was. False with a message in `error` when
// the file could not be created, written or replaced.
bool WriteTextReportFile(ModelDocument& doc, SolveContext& ctx, const std::string& path, bool append,
                         const std::string& separator, std::string* error);

// The file the report to the screen is written into, in the model folder.
inline constexpr const char* kScreenReportFileName = "$.pan";

// Writes the text report into the model folder's "$.pan" for the report to the screen. False
// with a message in `error` (in the run's language) that says the screen report could not be
// written into the model folder and why: the file is the program's own, so it is not named.
bool WriteScreenReportFile(ModelDocument& doc, SolveContext& ctx, const std::string& separator, std::string* error);

// Saves the lines of the screen report as plain text: UTF-8 (the screen report holds Greek
// letters that Windows-1251 lacks) with CR LF, the file replaced whole. False with a message
// in `error` on failure (the file then as it was).
bool WriteViewerTextFile(const std::string& path, const std::vector<std::string>& lines, int language,
                         std::string* error);

// Stores the report title into the report settings: Windows-1251, cut to the 43 bytes the
// field holds before its terminating zero (one byte a character, so the cut never splits
// a character); the fields after the title are never touched.
void SetReportTitle(Prn_op& options, std::string_view utf8);
