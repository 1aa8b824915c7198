#include "model/passport_texts.h"

#include <string_view>

#include "model/cp1251.h"
#include "model/text_utils.h"

std::string ReadPassportText(const std::filesystem::path& path) {
  TextLineReader in(path);
  if (!in.IsOpen()) return {};
  std::string text, line;
  bool first = true, utf8 = false;
  while (in.ReadTextLine(line)) {
    if (first && line.starts_with("\xEF\xBB\xBF")) {
      utf8 = true;
      line.erase(0, 3);
    }
    if (!first) text += '\n';
    text += utf8 ? line : Cp1251ToUtf8(line);
    first = false;
  }
  return text;
}

bool WritePassportText(const std::filesystem::path& path, const std::string& text, std::string* error) {
  TextFileWriter out(path);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.WriteLine(Utf8ToCp1251(line));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const bool ok = out.Close();
  if (!ok && error) *error = out.Error();
  return ok;
}
