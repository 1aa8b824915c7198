#include "model/passport_texts.h"

#include <string_view>
#include <utility>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/series.h"
#include "model/text_utils.h"

namespace {

// The text of a passport file's bytes (see TextFileToUtf8), its lines joined by '\n'.
std::string PassportText(std::string_view bytes) {
  TextLineReader in(TextLineReader::InMemory{}, TextFileToUtf8(bytes));
  std::string text, line;
  bool first = true;
  while (in.ReadTextLine(line)) {
    if (!first) text += '\n';
    text += line;
    first = false;
  }
  return text;
}

// Each line of the text, in Windows-1251, in order.
template <class PutLine>
void ForEachPassportLine(const std::string& text, PutLine put) {
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    put(Utf8ToCp1251(line));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

std::string ReadPassportText(const std::filesystem::path& path) {
  std::string bytes;
  if (!LoadWholeFile(path, bytes)) return {};
  return PassportText(bytes);
}

std::string ReadPassportText(const SeriesStore& store, const std::string& name) {
  std::string bytes;
  if (!store.FileBytes(name, bytes)) return {};
  return PassportText(bytes);
}

bool WritePassportText(const std::filesystem::path& path, const std::string& text, int language, std::string* error) {
  TextFileWriter out(path, language);
  ForEachPassportLine(text, [&](const std::string& line) { out.WriteLine(line); });
  const bool ok = out.Close();
  if (!ok && error) *error = out.Error();
  return ok;
}

bool WritePassportText(SeriesStore& store, const std::string& name, const std::string& text, int language,
                       std::string* error) {
  if (!store.InMemory(name)) return WritePassportText(store.PathOf(name), text, language, error);
  std::string bytes;
  ForEachPassportLine(text, [&](const std::string& line) { bytes += line + "\r\n"; });
  return store.PutMemoryFile(name, std::move(bytes));
}
