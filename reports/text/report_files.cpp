#include "reports/text/report_files.h"

#include <cerrno>

#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/model_document.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Writes the text report into `path`, whole or not at all: a report that fails or is
// stopped (an exception) leaves the file as it was. When `append`, the new report follows
// the file's old text. On failure the system's reason alone goes to `reason`.
bool WriteReportInto(ModelDocument& doc, SolveContext& ctx, const std::string& path, bool append,
                     const std::string& separator, std::string& reason) {
  const int language = ctx.Settings.Language;
  WholeFileWriter out(path, append);
  if (!out.IsOpen()) {
    reason = out.Reason(language);
    return false;
  }
  errno = 0;
  if (!WriteTextReport(doc, ctx, out.Stream(), separator)) {
    const int err = errno;
    out.Abandon();
    reason = SystemReason(language, err ? err : EIO);
    return false;
  }
  if (out.Commit()) return true;
  reason = out.Reason(language);
  return false;
}

}  // namespace

bool WriteTextReportFile(ModelDocument& doc, SolveContext& ctx, const std::string& path, bool append,
                         const std::string& separator, std::string* error) {
  std::string reason;
  if (WriteReportInto(doc, ctx, path, append, separator, reason)) return true;
  if (error) *error = path + ": " + reason;
  return false;
}

bool WriteScreenReportFile(ModelDocument& doc, SolveContext& ctx, const std::string& separator, std::string* error) {
  std::string reason;
  if (WriteReportInto(doc, ctx, doc.PathOf(kScreenReportFileName).string(), false, separator, reason)) return true;
  if (error)
    *error = LangText(ctx.Settings.Language, ProgramMessage::ScreenReportNotWritten, {doc.Folder().string(), reason});
  return false;
}

bool WriteViewerTextFile(const std::string& path, const std::vector<std::string>& lines, int language,
                         std::string* error) {
  WholeFileWriter out(path);
  for (const std::string& line : lines) out.Write(line + "\r\n");
  if (out.Commit()) return true;
  if (error) *error = path + ": " + out.Reason(language);
  return false;
}

void SetReportTitle(Prn_op& options, std::string_view utf8) { SetFixedText(options.Title, utf8); }
