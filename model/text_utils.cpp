/*
 * Turns text into numbers and back, and moves text files line by line. The parsers report bad
 * input by throwing a ConversionError whose message quotes it through ShortQuote, so quoting is
 * shared by every number error. The line readers work on raw bytes and give the same lines from a
 * FILE as from memory. The writer hands each line to a WholeFileWriter, checks for failure after
 * each step and needs a successful Close before the new text counts.
 */
#include "model/text_utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "model/c_format.h"
#include "model/file_set.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

enum class NumberKind { Real, Integer };

// Being noreturn, it can end a branch in the callers, which go on as if the check had passed and
// return no value after it.
[[noreturn]] void ThrowNotANumber(std::string_view text, NumberKind kind, int language) {
  throw ConversionError(LangText(language,
                                 kind == NumberKind::Real ? ProgramMessage::NotANumber : ProgramMessage::NotAnInteger,
                                 {ShortQuote(text)}));
}

// Converts a whole cleaned part (C locale: optional sign, digits with at most one ".",
// optional exponent). Anything left over, or nothing to convert, is an error that quotes
// `typed`, the text as the user wrote it (the part has lost its letters and blanks).
double ConvertPart(std::string_view part, std::string_view typed, int language) {
  std::string_view rest = part;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    // The sign is taken off by hand because from_chars accepts no leading plus; it is put back on
    // the result.
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // from_chars would take a second sign; a number must start with a digit or ".".
  if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest.front())) || rest.front() == '.'))
    ThrowNotANumber(typed, NumberKind::Real, language);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  // The end check catches what from_chars leaves unread: "1.2.3" stops after "1.2" and is refused.
  // A value out of range for a double fails through ec.
  if (ec != std::errc() || end != rest.data() + rest.size()) ThrowNotANumber(typed, NumberKind::Real, language);
  return negative ? -value : value;
}

// Lets a result through only when it is a finite number, so 10^999 or the square root of a
// negative number, as in "-4^0.5" computed by pow, becomes an error instead of an infinity or NaN.
double Finite(double value, std::string_view text, int language) {
  if (!std::isfinite(value))
    throw ConversionError(LangText(language, ProgramMessage::InvalidOperation, {ShortQuote(text)}));
  return value;
}

}  // namespace

double ParseNumber(std::string_view text, int language) {
  if (text.empty()) return 0.0;

  // Keep the characters of a number or an operator; "," and "." are both the point.
  static constexpr std::string_view kKept = "0123456789.,-+*/^Ee";
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (kKept.find(c) == std::string_view::npos) continue;
    // With both marks made a point, "1,000" reads as 1 and "1,000.5" is refused for its second
    // point.
    cleaned.push_back(c == ',' ? '.' : c);
  }

  // One operator, by preference: an exponent before a minus keeps "2e-3" one number.
  static constexpr char kOperators[] = {'E', 'e', '-', '+', '*', '/', '^'};
  char op = 0;
  std::size_t pos = std::string::npos;
  for (char candidate : kOperators) {
    // The preference decides, not the place in the text, and find gives the first occurrence:
    // "5--3" splits at the first minus into 5 and -3, giving 8.
    pos = cleaned.find(candidate);
    if (pos != std::string::npos) {
      op = candidate;
      break;
    }
  }
  if (op == 0) return ConvertPart(cleaned, text, language);

  const std::size_t n = cleaned.size();
  if (n == 1) return 0.0;
  const std::string_view all(cleaned);
  // From here the text holds at least two characters, so a trailing operator leaves a non-empty
  // part to convert.
  if (pos == n - 1) return ConvertPart(all.substr(0, pos), text, language);
  // A leading minus is kept as the sign of the number; any other leading operator is dropped, so
  // "*7" gives 7.
  if (pos == 0) return op == '-' ? ConvertPart(all, text, language) : ConvertPart(all.substr(1), text, language);

  const double left = ConvertPart(all.substr(0, pos), text, language);
  const double right = ConvertPart(all.substr(pos + 1), text, language);
  switch (op) {
    case 'E':
    case 'e':
      return Finite(left * std::pow(10.0, right), text, language);
    case '-':
      return Finite(left - right, text, language);
    case '+':
      return Finite(left + right, text, language);
    case '*':
      return Finite(left * right, text, language);
    case '/':
      // Tested before dividing so that the message can name the cause; Finite would report only an
      // invalid operation.
      if (right == 0.0) throw ConversionError(LangText(language, ProgramMessage::DivisionByZero, {ShortQuote(text)}));
      return Finite(left / right, text, language);
    default:
      return Finite(std::pow(left, right), text, language);
  }
}

std::string FormatIntList(std::span<const int32_t> values, int32_t first, int32_t count) {
  std::string out;
  if (first < 0 || static_cast<std::size_t>(first) >= values.size()) return out;
  out = FormatInt(values[first]);
  // count is an end index, not a length: first 2 and count 5 write values[2] to values[4]. The
  // 64-bit index keeps first + 1 from overflowing.
  for (int64_t i = int64_t{first} + 1; i < count && static_cast<std::size_t>(i) < values.size(); ++i) {
    out += ' ';
    out += FormatInt(values[i]);
  }
  return out;
}

void ParseIntList(std::string_view text, std::span<int32_t> values, int32_t& countOut, int32_t capacity,
                  int32_t minValue, int32_t maxValue, int language) {
  if (text.empty()) return;
  // A negative capacity counts as 0, and the span's size bounds every write below.
  const std::size_t cap = capacity < 0 ? 0 : std::min(values.size(), static_cast<std::size_t>(capacity));
  for (std::size_t i = 0; i < cap; ++i) values[i] = 0;
  countOut = 0;

  std::size_t i = 0;
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // The capacity is checked before the conversion, so an overlong run beyond the last free place
    // ends the reading without an error.
    if (static_cast<std::size_t>(countOut) >= cap) return;
    const std::string_view run = text.substr(start, i - start);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
    // A throw here leaves the items already stored and countOut telling how many they are.
    if (ec != std::errc() || end != run.data() + run.size()) ThrowNotANumber(run, NumberKind::Integer, language);
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    values[static_cast<std::size_t>(countOut)] = value;
    ++countOut;
  }
}

int32_t ParseStrictInt(std::string_view text, int language) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) ThrowNotANumber(text, NumberKind::Integer, language);
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') ThrowNotANumber(text, NumberKind::Integer, language);
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text is.
    // One above the maximum is let through for "-2147483648".
    if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1)
      ThrowNotANumber(text, NumberKind::Integer, language);
  }
  const int64_t value = negative ? -magnitude : magnitude;
  // Refuses 2147483648 without a minus, which the check in the loop allowed.
  if (value > std::numeric_limits<int32_t>::max()) ThrowNotANumber(text, NumberKind::Integer, language);
  return static_cast<int32_t>(value);
}

std::string FormatG(double value) { return CFormat("%g", value); }

std::string FormatInt(int64_t value) { return CFormat("%d", value); }

std::string FormatCount(int64_t value, int language) {
  const std::string digits = FormatInt(value < 0 ? -value : value);
  const char* separator = language != 0 ? "," : " ";
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5. The test on i keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string Dashes(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "—";
  return s;
}

std::string JoinWords(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    // Tested after the trimming, so a piece of blanks alone adds no extra blank.
    if (piece.empty()) continue;
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text;
}

std::string ShortQuote(std::string_view utf8, std::size_t maxBytes) {
  const bool cut = utf8.size() > maxBytes;
  // When the text is cut, end starts at maxBytes, which is still a valid index. If that byte
  // continues a character begun at byte 39, end steps back to 39 and the whole character is left
  // out.
  std::size_t end = cut ? maxBytes : utf8.size();
  // Never cut inside a character: step back over continuation bytes.
  while (cut && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  std::string out(utf8.substr(0, end));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  // The ellipsis comes on top of maxBytes, adding three bytes of UTF-8.
  if (cut) out += "\xE2\x80\xA6";
  return out;
}

bool ReadTextLine(std::FILE*& file, std::string& line) {
  if (!file) return false;
  std::string bytes;
  // Tells an empty line, which has read at least its line end, from the end of the file, where
  // nothing was read.
  bool any = false;
  for (;;) {
    const int c = std::getc(file);
    if (c == EOF) break;
    any = true;
    if (c == '\n') {
      if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
      line = std::move(bytes);
      return true;
    }
    bytes.push_back(static_cast<char>(c));
  }
  if (!any) {
    std::fclose(file);
    // The caller's pointer is cleared along with the close, so TextLineReader::Close does not
    // close the file a second time.
    file = nullptr;
    return false;
  }
  // A last line without a line end is still a line; the next call closes the file.
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = std::move(bytes);
  return true;
}

TextLineReader::TextLineReader(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "rb")) {}

TextLineReader::TextLineReader(InMemory, std::string bytes) : inMemory_(true), bytes_(std::move(bytes)) {}

TextLineReader::~TextLineReader() { Close(); }

bool TextLineReader::ReadTextLine(std::string& line) {
  // The qualifier is needed: inside the class the plain name finds only the member functions.
  if (!inMemory_) return ::ReadTextLine(file_, line);
  // The lines as ReadTextLine gives them from a file of these bytes.
  if (next_ >= bytes_.size()) {
    Close();
    return false;
  }
  std::size_t end = bytes_.find('\n', next_);
  // Worked out before end is replaced below, while npos still tells that no line end was found.
  // Text ending in a line end yields no extra empty line.
  const std::size_t after = end == std::string::npos ? bytes_.size() : end + 1;
  if (end == std::string::npos) end = bytes_.size();
  line.assign(bytes_, next_, end - next_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  next_ = after;
  return true;
}

// Can be called again without effect, as the end of the text and the destructor both do;
// afterwards IsOpen is false.
void TextLineReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = false;
  bytes_.clear();
  next_ = 0;
}

TextFileWriter::TextFileWriter(const std::filesystem::path& path, int language)
    : path_(path), out_(std::make_unique<WholeFileWriter>(path)), language_(language) {
  // A failed create is recorded at once, so Failed tells of it before any line is written.
  NoteFailure();
}

// Defined here, where file_set.h is included, because unique_ptr needs the complete
// WholeFileWriter to destroy it.
TextFileWriter::~TextFileWriter() = default;

bool TextFileWriter::IsOpen() const { return out_->IsOpen(); }

void TextFileWriter::NoteFailure() {
  // Only an empty error_ is filled, so a later failure does not replace the text of the first.
  if (error_.empty() && out_->Failed()) error_ = FailureText(language_);
}

std::string TextFileWriter::Error(int language) const { return Failed() ? FailureText(language) : std::string(); }

std::string TextFileWriter::FailureText(int language) const {
  using Step = WholeFileWriter::Step;
  const ProgramMessage what = out_->FailedStep() == Step::Create  ? ProgramMessage::TextFileNotCreated
                              : out_->FailedStep() == Step::Close ? ProgramMessage::TextFileNotClosed
                                                                  : ProgramMessage::TextFileNotWritten;
  return LangText(language, what, {path_.string(), ": " + out_->Reason(language)});
}

void TextFileWriter::WriteLine(std::string_view line) {
  // The line end is not tried once the line itself has failed.
  if (out_->Write(line)) out_->Write("\r\n");
  NoteFailure();
}

bool TextFileWriter::Close() {
  const bool ok = out_->Commit();
  NoteFailure();
  // Both are asked: a failure noted earlier makes the result false whatever Commit returned.
  return ok && !Failed();
}

void TextFileWriter::Abandon() { out_->Abandon(); }
