// Reads arbitrary bytes as a passport text of a model folder ("Comment.txt",
// "Com_final.txt"): one line of text a line of the file, Windows-1251, or UTF-8 after a
// byte-order mark or when well-formed. The text holds no more lines than the file; written
// back and read again it keeps its text after one round (which makes it Windows-1251), apart
// from carriage returns that end a line and empty lines at the end: the writer takes one of
// each off, as a text typed into the window has none. The round is skipped when the
// Windows-1251 bytes written are well-formed UTF-8 outside ASCII, which the reader takes for a
// text editor's file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/passport_texts.h"
#include "model/series.h"

namespace {

std::size_t Count(const std::string& text, char c) {
  std::size_t n = 0;
  for (char t : text) n += t == c;
  return n;
}

// The text without the carriage returns that end its lines and without its empty last lines.
std::string Trimmed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      while (!out.empty() && out.back() == '\r') out.pop_back();
    out += c;
  }
  while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = fuzz_support::Folder("velt_fuzz_passport");
  const auto file = folder / kExplanationsFile;
  if (!fuzz_support::WriteInput(file, data, size)) return 0;
  // The folder as the passport and report windows reach it: through the model's store.
  static SeriesStore store(folder);

  const std::string first = ReadPassportText(store, kExplanationsFile);
  std::size_t lineEnds = 0;
  for (std::size_t i = 0; i < size; ++i) lineEnds += data[i] == '\n';
  if (Count(first, '\n') > lineEnds) std::abort();
  if (size == 0 && !first.empty()) std::abort();

  if (!WritePassportText(store, kExplanationsFile, first, 0)) return 0;
  std::string written;
  if (!LoadWholeFile(file, written)) std::abort();
  const std::string second = ReadPassportText(store, kExplanationsFile);
  // Windows-1251 bytes that happen to be well-formed UTF-8 are taken for a text editor's file.
  if (TextFileToUtf8(written) != Cp1251ToUtf8(written)) return 0;
  if (!WritePassportText(store, kExplanationsFile, second, 0)) return 0;
  if (Trimmed(ReadPassportText(store, kExplanationsFile)) != Trimmed(second)) std::abort();
  return 0;
}
