// Reads arbitrary bytes as a synthesis task file "<stem>.sin" (a short file fills only as
// far as it goes), shows its numbers as the synthesis window does, checks the task and, when
// the check passes, prepares it for a run as the run does. Every number shown is the text
// of a number, of bounded length; a task the check passes has parameter counts within the
// run's bounds and a count of combinations that fits; the task writes back and reads again
// as the same task.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "analysis/calc/analyz_par.h"
#include "analysis/calc/synthesis.h"
#include "fuzz/fuzz_support.h"
#include "model/series.h"
#include "model/units.h"

namespace {

// A number as the windows show it: the characters of a number (or "inf", "nan"), at most
// `longest` of them.
void CheckNumberText(const std::string& text, std::size_t longest) {
  if (text.empty() || text.size() > longest) std::abort();
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E' || c == '.' || c == ',' || c == 'i' ||
          c == 'n' || c == 'f' || c == 'a' || c == 'I' || c == 'N' || c == 'F' || c == 'A'))
      std::abort();
}

// A real as the run's criterion text shows it: six digits after the separator, unless it
// is written in scientific notation or is not a number.
void CheckFixedText(const std::string& text) {
  CheckNumberText(text, 128);
  if (text.find_first_of("EinIN") != std::string::npos) return;
  if (text.size() < 8 || (text[text.size() - 7] != '.' && text[text.size() - 7] != ',')) std::abort();
}

void ShowNumbers(const SynthesisTask& task) {
  for (const SynParam& p : task.Params)
    for (double v : {p.From, p.To, p.Discreteness}) CheckNumberText(DisplayGeneralText(v), 40);
  for (const SynCriterion& c : task.Criteria)
    for (double v : {c.From, c.To}) CheckNumberText(DisplayGeneralText(v), 40);
}

bool SameFileFields(const SynthesisTask& a, const SynthesisTask& b) {
  const SynthesisFileRec ra = TaskToSynthesisFile(a), rb = TaskToSynthesisFile(b);
  return std::memcmp(&ra, &rb, sizeof ra) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_sin");
  if (!fuzz_support::WriteInput(folder / "t.sin", data, size)) return 0;

  SeriesStore store(folder);
  SynthesisTask task;
  const auto got = ReadSynthesisFile(store, "t.sin", task);
  if (!got || *got != std::min<std::size_t>(size, kSynthesisFileSize)) std::abort();
  ShowNumbers(task);

  // Written back and read again: the same fields (the title as the file can hold it).
  if (WriteSynthesisFile(store, "w.sin", task, 0)) {
    SynthesisTask back;
    if (ReadSynthesisFile(store, "w.sin", back) != std::optional<std::size_t>(kSynthesisFileSize)) std::abort();
    SynthesisTask again;
    if (!WriteSynthesisFile(store, "w.sin", back, 0) || !ReadSynthesisFile(store, "w.sin", again)) return 0;
    if (!SameFileFields(back, again)) std::abort();
  }

  for (int lang : {0, 1}) {
    const std::string why = CheckSynthesisTask(task, lang);
    if (!why.empty()) {
      if (why.size() > 600) std::abort();
      continue;
    }
    SynthesisTask prepared = task;
    std::string error;
    const ED_IZM units;
    if (!PrepareSynthesisTask(prepared, units, lang, &error)) {
      if (error.empty() || error.size() > 600) std::abort();
      continue;
    }
    for (const SynParam& p : prepared.Params) {
      if (p.Count < 1 || p.Count > 1000002) std::abort();
      CheckFixedText(DisplayFixedText(p.Start, 6));
    }
    for (const SynCriterion& c : prepared.Criteria)
      for (double v : {c.Low, c.High}) CheckFixedText(DisplayFixedText(v, 6));
    if (SynthesisCombinationCount(prepared) < 1) std::abort();
  }
  return 0;
}
