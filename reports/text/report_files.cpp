#include "reports/text/report_files.h"

#include <cerrno>
#include <cstdio>

#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

std::string Reason(int language) { return SystemReason(language, errno); }

}  // namespace

bool WriteTextReportFile(ModelDocument& doc, SolveContext& ctx, const std::string& path, bool append,
                         const std::string& separator, std::string* error) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!f) {
    if (error) *error = path + ": " + Reason(ctx.Settings.Language);
    return false;
  }
  const bool written = WriteTextReport(doc, ctx, f, separator);
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    if (error) *error = path + ": " + SystemReason(ctx.Settings.Language, err ? err : EIO);
    return false;
  }
  return true;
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
