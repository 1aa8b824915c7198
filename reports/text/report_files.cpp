#include "reports/text/report_files.h"

#include <cerrno>
#include <cstdio>

#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

std::string Reason(int language) { return SystemReason(language, errno); }

// Writes the text report into `path`; on failure the system's reason alone goes to `reason`.
bool WriteReportInto(ModelDocument& doc, SolveContext& ctx, const std::string& path, bool append,
                     const std::string& separator, std::string& reason) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!f) {
    reason = Reason(ctx.Settings.Language);
    return false;
  }
  const bool written = WriteTextReport(doc, ctx, f, separator);
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    reason = SystemReason(ctx.Settings.Language, err ? err : EIO);
    return false;
  }
  return true;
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
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = path + ": " + Reason(language);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    if (error) *error = path + ": " + Reason(language);
    return false;
  }
  return true;
}

void SetReportTitle(Prn_op& options, std::string_view utf8) { SetFixedText(options.Title, utf8); }
