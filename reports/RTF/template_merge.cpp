#include "reports/RTF/template_merge.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "model/c_format.h"
#include "model/file_set.h"
#include "reports/RTF/byte_set.h"
#include "reports/RTF/cp866.h"
#include "reports/RTF/report_pictures.h"

namespace RepoRTF_interface {

const char* MergeFailureMessage(MergeFailure failure) {
  switch (failure) {
    case MergeFailure::SamePath:
      return "Имена файлов шаблона и отчета совпадают.";
    case MergeFailure::TemplateNotOpened:
      return "Не открыт файл шаблона";
    case MergeFailure::ReportNotOpened:
      return "Не открыт файл отчета.\nВОЗМОЖНО НЕ ЗАКРЫТ СТАРЫЙ ОТЧЕТ.";
    case MergeFailure::DataNotOpened:
      return "Не открыт файл данных";
    case MergeFailure::BadStructure:
      return "Ошибка в структуре файла шаблона и/или данных";
    case MergeFailure::Stopped:
      return "Создание отчета прервано";
    case MergeFailure::WriteFailed:
      return "Ошибка записи в файл отчета";
  }
  return "";
}

RepoRTF_Error::RepoRTF_Error(MergeFailure failure) : failure_(failure), message_(MergeFailureMessage(failure)) {}

}  // namespace RepoRTF_interface

MergeDateTime LocalMergeDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

namespace {

using RepoRTF_interface::MergeFailure;
using RepoRTF_interface::RepoRTF_Error;

// The merge's own marks inside the template text and the pending output. A block marker
// is byte 2 and three characters; a key placeholder is the key between two bytes 3.
// Neither ever reaches the report, so neither byte is accepted from the inputs.
constexpr char kBlockMark = '\x02';
constexpr char kKeyMark = '\x03';
constexpr std::size_t kBlockMarkerSize = 4;
constexpr std::string_view kOwnMarks("\x02\x03", 2);

constexpr auto npos = std::string::npos;

// The bytes at which the pending output stops being copied as it is: the merge's marks and the
// line end (which becomes CR LF).
constexpr ByteSet kFlushStop(std::string_view("\x02\x03\n", 3));

// The first byte from `from` on that is in kFlushStop; the text's size when none is. Eight bytes
// are tested at a time: a byte equal to c makes a zero byte of the word xor c's eight copies.
std::size_t NextFlushStop(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](std::uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (hasZeroByte(w ^ (kOnes * 0x02)) || hasZeroByte(w ^ (kOnes * 0x03)) || hasZeroByte(w ^ (kOnes * '\n'))) break;
  }
  while (i < text.size() && !kFlushStop.Has(text[i])) ++i;
  return i;
}

[[noreturn]] void Fail(MergeFailure failure) { throw RepoRTF_Error(failure); }

bool HoldsOwnMarks(std::string_view text) { return text.find_first_of(kOwnMarks) != npos; }

// Every occurrence of `what`, left to right; inserted text is not searched again. The new text
// is built in `buffer`, which takes the old one.
void ReplaceAllOccurrences(std::string& text, std::string_view what, std::string_view with, std::string& buffer) {
  if (what.empty()) return;
  std::size_t at = text.find(what);
  if (at == npos) return;
  buffer.clear();
  std::size_t from = 0;
  while (at != npos) {
    buffer.append(text, from, at - from);
    buffer.append(with);
    from = at + what.size();
    at = text.find(what, from);
  }
  buffer.append(text, from, npos);
  text.swap(buffer);
}

void ReplaceAllOccurrences(std::string& text, std::string_view what, std::string_view with) {
  std::string buffer;
  ReplaceAllOccurrences(text, what, with, buffer);
}

// "\'" and the two upper-case hexadecimal digits of the byte.
std::string RtfHexEscape(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'\\', '\'', kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

// The marker of the block whose number has this decimal text (no leading zeros): byte 2,
// then the text followed by "**", cut to three characters.
std::string BlockMarker(std::string_view decimal) {
  std::string marker(1, kBlockMark);
  marker.append(decimal.substr(0, 3));
  marker.resize(kBlockMarkerSize, '*');
  return marker;
}

// A file read in text mode: CR LF becomes LF.
std::string TextModeRead(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
  return out;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Drops what a word processor inserts inside a field (an opening group, a control word
// with its argument): letters, digits and "_" stay; "{" or "\" starts a piece that runs
// through the next blank (or the next "}" when the name holds no blank); anything else
// goes alone. Everything before the current character is already clean, so the next
// blank or brace of the name is the one after it.
std::string CleanFieldName(std::string name) {
  std::size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (IsAsciiLetterOrDigit(c) || c == '_') {
      ++i;
    } else if (c == '{' || c == '\\') {
      std::size_t last = name.find(' ', i);
      if (last == npos) last = name.find('}', i);
      if (last == npos) last = i;
      name.erase(i, last - i + 1);
    } else {
      name.erase(i, 1);
    }
  }
  return name;
}

// The block number of a field made of digits with at most one "D" as its first or last
// character, as decimal text without leading zeros (empty for block 0); nothing when the
// field is no block field. After a leading "D" at most seven digits count.
std::optional<std::string> BlockFieldNumber(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string_view digits = name;
  const bool leadingD = digits.front() == 'D';
  if (leadingD)
    digits.remove_prefix(1);
  else if (digits.back() == 'D')
    digits.remove_suffix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  if (leadingD) digits = digits.substr(0, 7);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return std::string(digits);
}

// A font named by a template may only be a file of the template's own folder.
bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || c == ':' || b < 0x20 || b == 0x7F;
  });
}

// The value of a leading decimal number (blanks and a sign allowed before the digits,
// as the C runtime reads it); 0 when there is none, kept within +-1e9.
int64_t LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1'000'000'000);
  return negative ? -value : value;
}

// One item of a data line: "|", the block number, ":", the key, ":" and the value.
struct DataItem {
  int64_t block = 0;
  std::string placeholder;  // byte 3, key, byte 3; empty when the item has no key
  std::string value;        // converted for the template
};

bool IsKeyByte(char c) { return IsAsciiLetterOrDigit(c) || c == '_'; }

bool IsPlainKey(std::string_view key) { return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyByte); }

// A block's body as each of its lines puts it into the report: the pieces that come out as they
// are (inner blocks and the marks gone, line ends CR LF), and between each two the place of a
// key, which the line's first item of that key fills and which stays empty without one. That is
// what filling every key's placeholder in turn and then removing the rest makes, as long as no
// placeholder can form across two others: so only a body whose keys are each parted from the
// next by a byte that no plain key holds has pieces, and only lines whose keys are all plain are
// written from them.
struct RowShape {
  bool made = false;  // false: the lines are merged one item after another
  std::vector<std::string> pieces;
  std::vector<std::string> keys;
  std::shared_ptr<const ReportRowShape> scan;  // how the pictures' scan reads the rows, when it can
};

RowShape ShapeOfBody(std::string_view body) {
  RowShape shape;
  std::vector<std::size_t> marks;
  for (std::size_t at = body.find(kKeyMark); at != npos; at = body.find(kKeyMark, at + 1)) marks.push_back(at);
  if (marks.size() % 2 != 0) return shape;
  for (std::size_t k = 1; k + 1 < marks.size(); k += 2) {
    const std::string_view between = body.substr(marks[k] + 1, marks[k + 1] - marks[k] - 1);
    if (std::all_of(between.begin(), between.end(), IsKeyByte)) return shape;
  }
  std::string piece;
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t k = NextFlushStop(body, i);
    piece.append(body, i, k - i);
    if (k == body.size()) break;
    if (body[k] == kBlockMark) {
      // An inner block goes with its body, as the pending output loses it.
      const std::size_t length = std::min(kBlockMarkerSize, body.size() - k);
      const std::size_t pair = body.find(body.substr(k, length), k + length);
      i = pair == npos ? k + length : pair + length;
    } else if (body[k] == kKeyMark) {
      const std::size_t close = body.find(kKeyMark, k + 1);
      if (close == npos) return {};
      shape.pieces.push_back(std::move(piece));
      piece.clear();
      shape.keys.emplace_back(body.substr(k + 1, close - k - 1));
      i = close + 1;
    } else {
      piece += "\r\n";
      i = k + 1;
    }
  }
  shape.pieces.push_back(std::move(piece));
  shape.made = true;
  return shape;
}

class TemplateMerger {
 public:
  // The report goes to `put` in pieces as it is written. `pageOf`: the merge made before, whose
  // pictures' page was not known when they were written.
  TemplateMerger(std::string_view templateBytes, const MergeEnvironment& env, std::function<void(std::string_view)> put,
                 const TemplateMerger* pageOf = nullptr)
      : t_(TextModeRead(templateBytes)), env_(env), put_(std::move(put)) {
    if (HoldsOwnMarks(t_)) Fail(MergeFailure::BadStructure);
    rtf_ = t_.starts_with("{\\rtf");
    // The pictures are found while the report is written, as it comes.
    if (rtf_ && env_.pictureFile)
      pictures_ = std::make_unique<ReportPictureEmbedder>(env_.pictureFile, pageOf ? pageOf->pictures_.get() : nullptr);
    // Every font the template declares with the Western character set becomes Cyrillic.
    ReplaceAllOccurrences(t_, "\\fcharset0", "\\fcharset204");
  }

  // Replaces every field of the template by a block marker, a key placeholder or its text.
  void ScanFields() {
    std::size_t from = 0;
    while (!marker_.empty()) {
      const std::size_t open = t_.find(marker_, from);
      if (open == npos) break;
      const std::size_t nameStart = open + marker_.size();
      const std::size_t close = t_.find(marker_, nameStart);
      if (close == npos) Fail(MergeFailure::BadStructure);
      std::string name = t_.substr(nameStart, close - nameStart);
      std::size_t end = close + marker_.size();

      if (name.starts_with("FONT=")) {
        name.erase(0, 5);
        OfferFont(name);
      }
      if (!name.empty() && name.front() == '@') {
        // A new field marker for the rest of the template; the field leaves no text.
        marker_ = name.substr(1);
        t_.erase(open, end - open);
        from = open;
        continue;
      }

      std::string replacement;
      if (name.empty()) {
        replacement = RtfHexEscape(static_cast<unsigned char>(marker_.front()));
      } else {
        if (name.find("\\'") == npos) name = CleanFieldName(std::move(name));
        if (const auto number = BlockFieldNumber(name)) {
          if (!number->empty()) replacement = BlockMarker(*number);
          if (rtf_) end = EndOfTextCutAfterBlockField(end);
        } else if (name == "DATE" || name == "TIME") {
          replacement = DateOrTime(name == "DATE");
        } else if (name == "EOP") {
          replacement = rtf_ ? "{\\page}" : "\f";
        } else {
          replacement = kKeyMark + name + kKeyMark;
        }
      }
      t_.replace(open, end - open, replacement);
      // Go on after what was put in: a marker inside inserted text starts no field, so
      // the scan always ends.
      from = open + replacement.size();
    }
  }

  // Handles the data lines in order.
  void MergeData(std::string_view data, int32_t& lineCounter) {
    std::size_t pos = 0;
    while (pos < data.size()) {
      const std::size_t lineEnd = data.find('\n', pos);
      std::string_view raw = data.substr(pos, lineEnd == npos ? npos : lineEnd - pos);
      pos = lineEnd == npos ? data.size() : lineEnd + 1;
      if (lineEnd != npos && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

      ++lineCounter;
      if (env_.progress && env_.progress(lineCounter) != 0) Fail(MergeFailure::Stopped);
      if (oem_) {
        HandleLine(Cp866ToCp1251(raw));
      } else {
        HandleLine(raw);
      }
    }
  }

  // The rest of the template after the last data line: the report is complete.
  void Finish() {
    j_ += t_;
    t_.clear();
    FlushPendingOutput(true);
  }

  // The pictures were written for another page than the report's: the report must be made again.
  bool PageChanged() const { return pictures_ && pictures_->PageChanged(); }

  void HandleLine(std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    if (line.starts_with("|DOS:")) {
      oem_ = true;
      return;
    }
    if (line.starts_with("|WIN:")) {
      oem_ = false;
      return;
    }
    std::string_view rest = line;
    DataItem item = ParseDataItem(rest);
    const int64_t block = item.block;
    if (block < 0 || block > 999) Fail(MergeFailure::BadStructure);
    if (block >= 1) {
      if (!HandleBlockLine(std::move(item), rest)) return;
    } else {
      HandleBlockZeroLine(item);
    }
    previousBlock_ = block;
  }

  // A line of block n adds a fresh copy of the block's body with the line's keys filled.
  // False when the template holds no such block: the line is then ignored.
  bool HandleBlockLine(DataItem item, std::string_view& rest) {
    const int64_t block = item.block;
    const std::optional<std::string>* cached = &BlockBody(block);
    if (!*cached) return false;
    if (previousBlock_ == 0) {
      const std::size_t first = t_.find(BlockMarker("1"));
      if (first != npos) {
        // Moving template text forgets the bodies: this one is kept for the line.
        const std::string body = **cached;
        MoveTemplateText(first);
        j_ += body;
        cached = nullptr;
      }
    }
    items_.clear();
    for (; !item.placeholder.empty(); item = ParseDataItem(rest)) items_.push_back(std::move(item));
    if (cached && j_.empty() && WriteRow(block, **cached)) return true;
    if (cached) j_ += **cached;
    for (const DataItem& filled : items_) Replace(j_, filled.placeholder, filled.value);
    FlushPendingOutput();
    return true;
  }

  // A line of a block written from its body's shape, without the pending output; false when
  // the body or the line's keys do not allow it (nothing is written then).
  bool WriteRow(int64_t block, const std::string& body) {
    auto found = shapes_.find(block);
    if (found == shapes_.end()) {
      found = shapes_.emplace(block, ShapeOfBody(body)).first;
      RowShape& made = found->second;
      if (made.made && pictures_) made.scan = ReadReportRowShape(made.pieces);
    }
    const RowShape& shape = found->second;
    if (!shape.made) return false;
    values_.assign(shape.keys.size(), nullptr);
    for (const DataItem& filled : items_) {
      const std::string_view key = std::string_view(filled.placeholder).substr(1, filled.placeholder.size() - 2);
      if (!IsPlainKey(key)) return false;
      for (std::size_t k = 0; k < shape.keys.size(); ++k)
        if (values_[k] == nullptr && shape.keys[k] == key) values_[k] = &filled.value;
    }
    const std::size_t begin = base_ + out_.size();
    bool plain = true;
    sizes_.clear();
    out_ += shape.pieces[0];
    for (std::size_t k = 0; k < shape.keys.size(); ++k) {
      const std::size_t before = out_.size();
      if (values_[k]) {
        const std::string& value = *values_[k];
        plain = plain && IsPlainRowValue(value);
        // A line break of a value becomes CR LF, as the pending output makes it.
        for (std::size_t from = 0; from < value.size();) {
          const std::size_t lineEnd = std::min(value.find('\n', from), value.size());
          out_.append(value, from, lineEnd - from);
          if (lineEnd < value.size()) out_ += "\r\n";
          from = lineEnd + 1;
        }
      }
      sizes_.push_back(out_.size() - before);
      out_ += shape.pieces[k + 1];
    }
    if (pictures_ && shape.scan && plain) pictures_->NoteRow(begin, shape.scan, sizes_);
    PassOn(false);
    return true;
  }

  // A block-0 line fills a document key: the template text up to the key's block (or to
  // the end) comes out first when the key is not pending yet.
  void HandleBlockZeroLine(const DataItem& item) {
    if (item.placeholder.empty()) return;
    if (j_.find(item.placeholder) == npos) {
      const std::size_t key = t_.find(item.placeholder);
      if (key != npos) {
        const std::size_t block = t_.find(kBlockMark, key);
        MoveTemplateText(block == npos ? t_.size() : block);
      }
    }
    Replace(j_, item.placeholder, item.value);
  }

  // The next item of the rest of a data line, which loses what the item used. The value
  // runs to the next item with the same prefix, or is the whole rest (which then stays).
  DataItem ParseDataItem(std::string_view& rest) const {
    DataItem item;
    const std::size_t prefixColon = rest.find(':');
    if (prefixColon == 0 || prefixColon == npos || rest.front() != '|') return item;
    const std::string_view prefix = rest.substr(0, prefixColon + 1);
    item.block = LeadingNumber(prefix.substr(1, prefix.size() - 2));
    rest.remove_prefix(prefix.size());

    const std::size_t keyColon = rest.find(':');
    if (keyColon == 0 || keyColon == npos) return item;
    const std::string_view key = rest.substr(0, keyColon);
    rest.remove_prefix(keyColon + 1);

    const std::size_t next = rest.find(prefix);
    std::string value(rest.substr(0, next));
    if (next != npos) rest.remove_prefix(next);
    value = ConvertValue(key, std::move(value));
    if (HoldsOwnMarks(key) || HoldsOwnMarks(value)) Fail(MergeFailure::BadStructure);
    item.placeholder.reserve(key.size() + 2);
    item.placeholder += kKeyMark;
    item.placeholder += key;
    item.placeholder += kKeyMark;
    item.value = std::move(value);
    return item;
  }

  // "_SYM" values are written in the Symbol font, every byte escaped. Other values get
  // their braces escaped in an RTF template, and line and page breaks from "|EOL:" and
  // "|EOP:". Backslashes stay: values may carry control words such as "\f3 ".
  std::string ConvertValue(std::string_view key, std::string value) const {
    if (key.starts_with("_SYM")) {
      std::string out = "{\\f3\\lang1033\\langfe1049\\langnp1033 ";
      for (const char c : value) out += RtfHexEscape(static_cast<unsigned char>(c));
      out += " }";
      return out;
    }
    if (rtf_) {
      ReplaceAllOccurrences(value, "{", "\\'7B");
      ReplaceAllOccurrences(value, "}", "\\'7D");
    }
    ReplaceAllOccurrences(value, "|EOL:", rtf_ ? "{\\par}" : "\n");
    ReplaceAllOccurrences(value, "|EOP:", rtf_ ? "{\\page}" : "\f");
    return value;
  }

  // The body of block n: the text between its first two markers; nothing when the
  // template holds no such pair. Kept until the template text changes.
  const std::optional<std::string>& BlockBody(int64_t block) {
    const auto found = bodies_.find(block);
    if (found != bodies_.end()) return found->second;
    std::optional<std::string> body;
    const std::string marker = BlockMarker(std::to_string(block));
    const std::size_t first = t_.find(marker);
    if (first != npos) {
      const std::size_t second = t_.find(marker, first + kBlockMarkerSize);
      if (second != npos) body = t_.substr(first + kBlockMarkerSize, second - first - kBlockMarkerSize);
    }
    return bodies_.emplace(block, std::move(body)).first->second;
  }

  // Moves the first `count` bytes of the template to the pending output.
  void MoveTemplateText(std::size_t count) {
    if (count == 0) return;
    j_.append(t_, 0, count);
    t_.erase(0, count);
    bodies_.clear();
    shapes_.clear();
  }

  // Removes the bodies of blocks that were not used and the keys that no data filled,
  // then adds the pending output to the report with CR LF line ends; `whole` at the end.
  void FlushPendingOutput(bool whole = false) {
    const std::size_t n = j_.size();
    std::size_t i = 0;
    while (i < n) {
      // Text up to the next mark or line end goes out as it is.
      const std::size_t k = NextFlushStop(j_, i);
      out_.append(j_, i, k - i);
      if (k == n) break;
      const char c = j_[k];
      if (c == kBlockMark) {
        const std::size_t length = std::min(kBlockMarkerSize, n - k);
        const std::size_t pair = j_.find(std::string_view(j_).substr(k, length), k + length);
        i = pair == npos ? k + length : pair + length;
      } else if (c == kKeyMark) {
        const std::size_t pair = j_.find(kKeyMark, k + 1);
        i = pair == npos ? k + 1 : pair + 1;
      } else {
        out_ += "\r\n";
        i = k + 1;
      }
    }
    j_.clear();
    PassOn(whole);
  }

  // Hands what the report has settled to the output and forgets it, once there is enough of it
  // to be worth the move (all of it at the end).
  void PassOn(bool whole) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    if (!whole && out_.size() < kPiece) return;
    std::size_t done = out_.size();
    if (pictures_) {
      pictures_->Scan(out_, base_, whole);
      pictures_->Write(out_, base_, whole, put_);
      done = pictures_->Needed() - base_;
      // Text kept for a figure still open moves to the front only when most is gone.
      if (!whole && done < out_.size() / 2) return;
    } else {
      put_(out_);
    }
    out_.erase(0, done);
    base_ += done;
  }

  // ReplaceAllOccurrences through a buffer kept for the next line.
  void Replace(std::string& text, std::string_view what, std::string_view with) {
    ReplaceAllOccurrences(text, what, with, scratch_);
  }

  // In an RTF template a block field also takes the rest of its group with it: a "}"
  // right after it, then the text up to the next "}" (kept) but never past the next
  // field marker. Returns where the kept text begins.
  std::size_t EndOfTextCutAfterBlockField(std::size_t end) const {
    if (end < t_.size() && t_[end] == '}') ++end;
    const std::size_t brace = t_.find('}', end);
    if (brace == npos) return end;
    return std::min(brace, t_.find(marker_, end));
  }

  void OfferFont(std::string_view name) const {
    if (!env_.fontToUse || env_.fontFolder.empty() || !IsBareFileName(name)) return;
    const std::filesystem::path file = env_.fontFolder / std::string(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) env_.fontToUse(file);
  }

  // "dd.mm.yyyy" or "hh:mm", from one reading of the clock for the whole report.
  std::string DateOrTime(bool date) {
    if (!now_) now_ = env_.clock ? env_.clock() : LocalMergeDateTime();
    return date ? CFormat("%02d.%02d.%04d", now_->day, now_->month, now_->year)
                : CFormat("%02d:%02d", now_->hour, now_->minute);
  }

  std::string t_;         // the template, transformed by the field scan, consumed from its front
  std::string j_;         // output waiting for FlushPendingOutput
  std::string out_;       // the report from base_ on, not yet handed on
  std::size_t base_ = 0;  // where out_ begins in the report
  std::string scratch_;   // Replace's buffer
  std::unique_ptr<ReportPictureEmbedder> pictures_;
  std::string marker_ = "#";
  bool rtf_ = false;
  bool oem_ = false;
  int64_t previousBlock_ = 0;
  std::optional<MergeDateTime> now_;
  std::map<int64_t, std::optional<std::string>> bodies_;
  std::map<int64_t, RowShape> shapes_;  // of the bodies, as their lines come
  std::vector<DataItem> items_;         // the items of the line at hand
  std::vector<const std::string*> values_;
  std::vector<std::size_t> sizes_;
  const MergeEnvironment& env_;
  std::function<void(std::string_view)> put_;
};

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // Room for the whole file at once where its size is known; it is read to its end whatever
  // the size said.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size < (std::uintmax_t{1} << 34)) bytes.reserve(bytes.size() + std::size_t(size));
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

// The same file under two names: the same text, or (when both exist) the same file
// reached through a link or another spelling of the path.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a == b) return true;
  std::error_code ec;
  if (!std::filesystem::exists(a, ec) || !std::filesystem::exists(b, ec)) return false;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return same && !ec;
}

}  // namespace

void MergeTemplateInto(std::string_view templateBytes, std::string_view dataBytes, int32_t& lineCounter,
                       const MergeEnvironment& env, const MergeOutput& output) {
  lineCounter = 0;
  TemplateMerger merger(templateBytes, env, output.put);
  merger.ScanFields();
  merger.MergeData(dataBytes, lineCounter);
  merger.Finish();
  if (!merger.PageChanged()) return;
  // A setting of the page came after pictures were written for the page as it stood: the
  // report is made again with the page known from the start.
  output.restart();
  lineCounter = 0;
  TemplateMerger again(templateBytes, env, output.put, &merger);
  again.ScanFields();
  again.MergeData(dataBytes, lineCounter);
  again.Finish();
}

std::string MergeTemplateBytes(std::string_view templateBytes, std::string_view dataBytes, int32_t& lineCounter,
                               const MergeEnvironment& env) {
  std::string report;
  MergeTemplateInto(templateBytes, dataBytes, lineCounter, env,
                    {[&report](std::string_view piece) { report.append(piece); }, [&report] { report.clear(); }});
  return report;
}

namespace {

// The merge over files, with the data from `data` (which throws when they cannot be had): the
// failures are checked in the order RtfTemplateMerge gives.
void MergeIntoReportFile(const std::function<std::string_view()>& data, const std::filesystem::path& templatePath,
                         const std::filesystem::path& reportPath, int32_t& lineCounter, const MergeEnvironment& env) {
  if (SameFile(templatePath, reportPath)) Fail(MergeFailure::SamePath);
  lineCounter = 0;

  std::string templateBytes;
  if (!ReadWholeFile(templatePath, templateBytes)) Fail(MergeFailure::TemplateNotOpened);
  // A folder (or another file that is not a plain one) in the report's place is never replaced.
  std::error_code ec;
  if (std::filesystem::exists(reportPath, ec) && !std::filesystem::is_regular_file(reportPath, ec))
    Fail(MergeFailure::ReportNotOpened);
  // The report is put in place only when complete; an earlier report stays on every other way out.
  std::optional<WholeFileWriter> report(std::in_place, reportPath);
  if (!report->IsOpen()) Fail(MergeFailure::ReportNotOpened);
  const std::string_view dataBytes = data();

  MergeEnvironment withFonts = env;
  withFonts.fontFolder = templatePath.has_parent_path() ? templatePath.parent_path() : ".";
  // The report goes to its file piece by piece as it is merged, its pictures put in on the way.
  MergeTemplateInto(templateBytes, dataBytes, lineCounter, withFonts,
                    {[&report](std::string_view piece) { report->Write(piece); },
                     [&report, &reportPath] {
                       report->Abandon();
                       report.emplace(reportPath);
                       if (!report->IsOpen()) Fail(MergeFailure::ReportNotOpened);
                     }});
  if (!report->Commit()) Fail(MergeFailure::WriteFailed);
}

}  // namespace

void RtfTemplateMerge(const std::filesystem::path& dataPath, const std::filesystem::path& templatePath,
                      const std::filesystem::path& reportPath, int32_t& lineCounter, const MergeEnvironment& env) {
  std::string dataBytes;
  MergeIntoReportFile(
      [&]() -> std::string_view {
        if (!ReadWholeFile(dataPath, dataBytes)) Fail(MergeFailure::DataNotOpened);
        return dataBytes;
      },
      templatePath, reportPath, lineCounter, env);
}

void RtfTemplateMergeBytes(std::string_view dataBytes, const std::filesystem::path& templatePath,
                           const std::filesystem::path& reportPath, int32_t& lineCounter, const MergeEnvironment& env) {
  MergeIntoReportFile([dataBytes] { return dataBytes; }, templatePath, reportPath, lineCounter, env);
}
