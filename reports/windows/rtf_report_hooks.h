#pragma once
// What the RTF report run needs of the platform: the error dialogs of its checks, the start
// of the viewer program with an argument list, the box "RepoRTFL" of a viewer that did not
// start, and a font that the template names, made available to this process only.
#include <string>

#include "reports/RTF/report_data.h"

struct ProgramState;

// The error sound and a modal error box titled "RepoRTFL" with the text.
void ShowReportErrorBox(const std::string& text);

// The hooks of a run from a window titled `caption` (the title of the check dialogs); a viewer
// that does not start is told in the state's language of the moment.
ReportRunHooks PlatformReportHooks(const std::string& caption, const ProgramState& state);
