#pragma once
// The places of the report that print.cfg names (the folder of the report data, the template,
// the folder of finished reports), as the RTF report run and the windows that save the
// report's pictures check them: what is missing is said in one text that names the window
// where the report folders are set.
#include <string>

struct ProgramSettings;

// What a check takes: every place the RTF report run needs, or the folder of finished
// reports alone (where the windows save the report's pictures).
enum class ReportPlaces { WholeRun, PicturesFolder };

// One missing place: its catalogue text ("Проверить наличие ...") and its path as set.
struct MissingReportPlace {
  std::string text;
  std::string path;
};

// The missing places, a line each (its text, and its path in brackets when one is set), then
// the sentence that names the window where the report folders are set; empty when nothing is
// missing. `first`, when given, gets the first missing place.
std::string MissingReportPlaces(const ProgramSettings& program, ReportPlaces places, int language,
                                MissingReportPlace* first = nullptr);

// The path of picture `name` in the folder of finished reports, where a window saves a picture
// of the report. Empty when there is no such folder (no settings, none set, or not there);
// `refusal` then holds the one message that says so, led by the picture's name.
std::string ReportPicturePath(const ProgramSettings* program, const std::string& name, int language,
                              std::string& refusal);
