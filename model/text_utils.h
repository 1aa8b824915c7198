#pragma once
// Small shared routines on text: the tolerant number reader behind numeric edit fields
// and settings lines, lists of position or vector numbers, C-locale number formatting,
// and the line reader and writer of the text settings files.
//
// Text files are Windows-1251 with CR LF line ends; they are read with CR LF or LF, and
// a last line without a line end is still a line. Numbers in files always use the C
// locale ("." as decimal point), whatever the process locale is.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that should hold a number but does not (or whose value is not finite: a
// division by zero, an invalid power, an overflow). The message names the text.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tolerant number reader. Keeps only the characters of "0123456789.,-+*/^Ee" (blanks,
// letters and units are dropped), accepts "," and "." alike as the decimal point, and
// evaluates at most one operator, chosen in the order of preference E, e, -, +, *, /, ^:
// "12,5 mm" is 12.5, "2e-3" is 0.002, "10/4" is 2.5, "7-10" is -3, "+7" is 7, "12-" is
// 12; an empty text, an operator alone ("-", "E") give 0. Throws ConversionError when a
// part to convert is not a number ("1+2+3", "2*-3", ",", "abc") or the result is not finite
// ("10/0"); its message, in `language`, quotes the text as given. Never depends on the
// process locale.
double ParseNumber(std::string_view text, int language);

// values[first], then " " and values[i] for i = first+1 .. count-1. The item at first is
// always written, even when count is not above first; indices outside values are skipped.
std::string FormatIntList(std::span<const int32_t> values, int32_t first, int32_t count);

// Collects the runs of decimal digits of text (any other character, minus signs
// included, ends a run), clamps each to [minValue, maxValue] and stores them from
// values[0]; at most capacity (and at most values.size()) are stored. Before storing,
// values[0..capacity-1] are cleared and countOut set to 0. An empty text leaves values
// and countOut untouched. A run too long for a 32-bit integer throws ConversionError (its
// message in `language`).
void ParseIntList(std::string_view text, std::span<int32_t> values, int32_t& countOut, int32_t capacity,
                  int32_t minValue, int32_t maxValue, int language);

// Strict decimal integer conversion of a settings line: optional leading blanks, an
// optional sign and at least one digit, nothing after them, within the 32-bit range.
// Anything else throws ConversionError ("100 ms", "1,0", "" fail), its message in `language`.
int32_t ParseStrictInt(std::string_view text, int language);

// C-locale number texts: FormatG gives exactly what printf("%g") gives in the C locale;
// FormatInt the signed decimal form.
std::string FormatG(double value);
std::string FormatInt(int64_t value);

// A count for a message, its thousands grouped: "1,004" in English (language nonzero),
// "1 004" in Russian.
std::string FormatCount(int64_t value, int language);

// `count` em dashes (byte 0x97 in Windows-1251): the rules of the text tables and printouts.
std::string Dashes(int count);

// Pieces of a text (catalogue texts, numbers) joined by one blank each: the blanks a piece
// brings at its ends are dropped, so "current time " and "100" and "ms  " read "current time
// 100 ms". An empty piece adds nothing.
std::string JoinWords(std::initializer_list<std::string_view> pieces);

// A value quoted from a file or a field in a message: control characters (a zero byte
// included) become '?', and a text longer than `maxBytes` is cut at a character boundary
// and ends in "…", so a message never carries a whole damaged file.
std::string ShortQuote(std::string_view utf8, std::size_t maxBytes = 40);

// Reads the next line of an open file (opened in binary mode) into line, without its
// line end; a CR right before the LF is dropped, so CR LF and LF files read alike. A
// last line without a line end is returned as a line. At end of file (no byte left) the
// file is closed, file is set to nullptr and false is returned; a null file gives false.
// Bytes are returned as they are (Windows-1251); convert text lines with Cp1251ToUtf8.
bool ReadTextLine(std::FILE*& file, std::string& line);

// A text file opened for reading line by line. Closes its file when ReadTextLine reaches
// the end or when it is destroyed, so an early return never leaves a handle open.
class TextLineReader {
 public:
  explicit TextLineReader(const std::filesystem::path& path);
  // The text of a file kept in memory, read as the file would be.
  struct InMemory {};
  TextLineReader(InMemory, std::string bytes);
  // A reader of no file (IsOpen is false).
  TextLineReader() = default;
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  bool IsOpen() const { return file_ != nullptr || inMemory_; }
  // See ReadTextLine(FILE*&, std::string&).
  bool ReadTextLine(std::string& line);
  void Close();

 private:
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;
  std::string bytes_;     // the text in memory
  std::size_t next_ = 0;  // where its next line starts
};

inline bool ReadTextLine(TextLineReader& file, std::string& line) { return file.ReadTextLine(line); }

// A text file written line by line with CR LF line ends, whole or not at all: the lines go
// to a WholeFileWriter (model/file_set.h), which replaces the file only when Close has
// written and flushed everything, so the file holds its old text or the new one, never a
// part. A writer destroyed without Close (or after Abandon) leaves the file as it was. Every
// write is checked; the first failure is kept and reported by Close (and by Failed/Error),
// so a failed create, write or close is never shown as success.
enum class ProgramMessage : int;
class WholeFileWriter;

class TextFileWriter {
 public:
  // Starts the new text of the file (the file itself is replaced by Close); a failure is
  // told in `language`.
  TextFileWriter(const std::filesystem::path& path, int language);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  bool IsOpen() const;
  // Writes the bytes of line (already Windows-1251) followed by CR LF.
  void WriteLine(std::string_view line);
  // Flushes the new text and puts it in place of the file; true when the create, every
  // write, the flush and the replacement succeeded.
  bool Close();
  // Drops the new text: the file stays as it was.
  void Abandon();
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // The same failure told in another language than the writer's own.
  std::string Error(int language) const;

 private:
  void NoteFailure();
  std::string FailureText(int language) const;

  std::filesystem::path path_;
  std::unique_ptr<WholeFileWriter> out_;
  std::string error_;
  int language_;
};
