/*
 * Chooses the path, writes a BMP there and reports a failure through the host.
 */
#include "shell/windows/report_picture.h"

#include "model/document_host.h"
#include "model/report_folders.h"
#include "platform/image_canvas.h"

std::string SaveReportPicture(const ImageCanvas& picture, const ProgramSettings* program, const std::string& name,
                              int language, DocumentHost& host) {
  std::string error;
  const std::string path = ReportPicturePath(program, name, language, error);
  // SaveBmp runs only with a path, so error has one source.
  if (path.empty() || !picture.SaveBmp(path, language, &error)) {
    host.Message(error);
    return {};
  }
  return path;
}
