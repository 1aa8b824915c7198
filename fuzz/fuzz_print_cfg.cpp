// Reads arbitrary bytes as "print.cfg" of the program folder. The reader takes one line of the
// file for each of the seven settings in order and leaves the settings past the end of the file
// as they were; a first line that is not a whole number leaves the background switch as it was,
// with a short reason. The settings written back and read again are the same settings, in
// Windows-1251 (the third line may lose one more final "." each time, as the reader takes it
// off).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "shell/calc/print_cfg.h"

namespace {

constexpr int kLines = 7;
constexpr int32_t kUnread = -12345;

// Settings with a value no file line gives, to see which ones the reader left alone.
ProgramSettings Unread() {
  ProgramSettings p;
  p.ReportsInBackground = kUnread;
  for (std::string* text :
       {&p.ViewerProgram, &p.ProgramDir, &p.PrintDataDir, &p.PrintTemplate, &p.ReportDir, &p.TempDir})
    *text = "\n";
  return p;
}

std::string* Text(ProgramSettings& p, int line) {
  std::string* texts[] = {nullptr,          &p.ViewerProgram, &p.ProgramDir, &p.PrintDataDir,
                          &p.PrintTemplate, &p.ReportDir,     &p.TempDir};
  return texts[line];
}

// The lines of the file: its line ends, and one more for a last line without one.
int FileLines(const uint8_t* data, std::size_t size) {
  int lines = 0;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  if (size > 0 && data[size - 1] != '\n') ++lines;
  return lines;
}

// Whether the settings read again equal those written, as Windows-1251 texts.
bool SameAsWritten(ProgramSettings& written, ProgramSettings& read) {
  if (read.ReportsInBackground != written.ReportsInBackground) return false;
  for (int line = 1; line < kLines; ++line) {
    std::string before = Utf8ToCp1251(*Text(written, line));
    if (line == 2 && !before.empty() && before.back() == '.') before.pop_back();
    if (Utf8ToCp1251(*Text(read, line)) != before) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz_support::Folder("velt_fuzz_print_cfg") / "print.cfg";
  if (!fuzz_support::WriteInput(file, data, size)) return 0;

  ProgramSettings first = Unread();
  const PrintCfgReadResult r = ReadPrintCfgFile(first, file, 0);
  if (!r.opened) std::abort();
  const int lines = FileLines(data, size);
  if (r.linesRead != (lines < kLines ? lines : kLines)) std::abort();
  for (int line = r.linesRead; line < kLines; ++line)
    if (line == 0 ? first.ReportsInBackground != kUnread : *Text(first, line) != "\n") std::abort();
  if (!r.error.empty() && (r.linesRead == 0 || first.ReportsInBackground != kUnread)) std::abort();
  if (r.linesRead < kLines) return 0;

  // Every line read: written back, the settings read again are those written.
  if (!WritePrintCfgFile(first, file, 0)) return 0;
  ProgramSettings second = Unread();
  const PrintCfgReadResult r2 = ReadPrintCfgFile(second, file, 0);
  if (r2.linesRead != kLines || !r2.error.empty() || !SameAsWritten(first, second)) std::abort();
  return 0;
}
