#pragma once
// The one way a window saves its picture for the RTF report: into the folder of finished
// reports under the picture's name, and what stopped it said in one message in one box (the
// host's), the same for every window.
#include <string>

class DocumentHost;
class ImageCanvas;
struct ProgramSettings;

// Writes `picture` as `name` in the folder of finished reports and returns its path. Empty
// when nothing was written; the host then shows the one message that says why: without the
// folder, the refusal that names the picture and the window where the folder is set
// (ReportPicturePath); for a failed write, the picture's path with the system's reason.
std::string SaveReportPicture(const ImageCanvas& picture, const ProgramSettings* program, const std::string& name,
                              int language, DocumentHost& host);
