#include "model/passport_texts.h"

#include <string_view>

#include "model/cp1251.h"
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

// The file's bytes for a text: each line in Windows-1251 followed by CR LF (a final line end
// adds no empty line).
std::string PassportFileBytes(const std::string& text) {
  std::string bytes;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bytes += Utf8ToCp1251(line);
    bytes += "\r\n";
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return bytes;
}

}  // namespace

std::string ReadPassportText(const SeriesStore& store, const std::string& name) {
  std::string bytes;
  if (!store.FileBytes(name, bytes)) return {};
  return PassportText(bytes);
}

bool WritePassportText(SeriesStore& store, const std::string& name, const std::string& text, int language,
                       std::string* error) {
  return WriteStoreFile(store, name, PassportFileBytes(text), language, error);
}
