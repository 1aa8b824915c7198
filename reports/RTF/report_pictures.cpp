#include "reports/RTF/report_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include <zlib.h>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "reports/RTF/byte_set.h"

// The file's own helpers (named, as the embedder's state holds their types).
namespace report_pictures_detail {

// ---- Reading a bitmap -------------------------------------------------------------------

// Pictures larger than this many pixels are not read (a screen capture is far smaller).
constexpr std::int64_t kMaxPicturePixels = std::int64_t{64} * 1024 * 1024;
// A picture file larger than this is not read.
constexpr std::uintmax_t kMaxPictureFileBytes = std::uintmax_t{256} * 1024 * 1024;

std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::int64_t S32(std::string_view b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// Dots per inch from pixels per metre; 96 when the file gives none or an implausible one.
double DotsPerInch(std::int64_t pixelsPerMetre) {
  const double dpi = static_cast<double>(pixelsPerMetre) * 0.0254;
  return dpi >= 10 && dpi <= 2400 ? dpi : 96.0;
}

// ---- PNG --------------------------------------------------------------------------------

void PutBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

const Bytef* ZlibBytes(std::string_view bytes) { return reinterpret_cast<const Bytef*>(bytes.data()); }

// The zlib stream of the bytes (deflate and their Adler-32), at zlib's default level, the one
// PNG writers use. Its room is taken as it is, never filled beforehand: of compressBound's
// bytes, only the stream's are ever written.
std::string ZlibCompress(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  const std::unique_ptr<Bytef[]> room(new Bytef[size]);
  if (compress2(room.get(), &size, ZlibBytes(data), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::bad_alloc();  // with a buffer of compressBound's size, only memory can fail
  return std::string(reinterpret_cast<const char*>(room.get()), size);
}

void PutChunk(std::string& png, std::string_view type, std::string_view data) {
  PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.append(type);
  png.append(data);
  // The CRC-32 of the chunk's type and data.
  const std::string_view checked = std::string_view(png).substr(start);
  PutBigEndian32(png, static_cast<std::uint32_t>(crc32_z(crc32(0, Z_NULL, 0), ZlibBytes(checked), checked.size())));
}

// The scanlines with a filter byte each: for every row the filter (none, left or above) whose
// bytes sum smallest as signed values, the usual choice that compresses best (the first of equal
// ones). The sums are taken in one pass and only the chosen row is written.
std::string FilteredRows(const BitmapPicture& p) {
  const std::size_t rowBytes = static_cast<std::size_t>(p.width) * 3;
  std::string out((rowBytes + 1) * static_cast<std::size_t>(p.height), '\0');
  char* o = out.data();
  const auto magnitude = [](std::uint8_t v) { return static_cast<std::int64_t>(v < 128 ? v : 256 - v); };
  for (int y = 0; y < p.height; ++y) {
    const std::uint8_t* row = p.rgb.data() + rowBytes * static_cast<std::size_t>(y);
    const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
    const auto left = [row](std::size_t x) { return x >= 3 ? row[x - 3] : 0; };
    const auto up = [above](std::size_t x) { return above ? above[x] : 0; };
    std::int64_t cost[3] = {0, 0, 0};
    for (std::size_t x = 0; x < rowBytes; ++x) {
      cost[0] += magnitude(row[x]);
      cost[1] += magnitude(static_cast<std::uint8_t>(row[x] - left(x)));
      cost[2] += magnitude(static_cast<std::uint8_t>(row[x] - up(x)));
    }
    const int best = cost[1] < cost[0] ? (cost[2] < cost[1] ? 2 : 1) : (cost[2] < cost[0] ? 2 : 0);
    *o++ = static_cast<char>(best);
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const int prior = best == 1 ? left(x) : best == 2 ? up(x) : 0;
      *o++ = static_cast<char>(static_cast<std::uint8_t>(row[x] - prior));
    }
  }
  return out;
}

// ---- RTF --------------------------------------------------------------------------------

// One piece of RTF text: a group's brace, a control word with its parameter, a control symbol
// or a character (an escaped one, "\'hh", "\\", "\{" and "\}", included).
struct RtfToken {
  enum Kind { Open, Close, Word, Symbol, Char } kind = Char;
  std::string_view word;
  bool hasParameter = false;
  std::int64_t parameter = 0;
  char ch = 0;
  std::size_t end = 0;  // where the next token begins
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (IsDigitChar(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Inlined: the scan of a whole report reads every token through it.
[[gnu::always_inline]] inline RtfToken NextToken(std::string_view rtf, std::size_t i) {
  RtfToken t;
  t.end = i + 1;
  const char c = rtf[i];
  if (c == '{') {
    t.kind = RtfToken::Open;
    return t;
  }
  if (c == '}') {
    t.kind = RtfToken::Close;
    return t;
  }
  if (c != '\\' || i + 1 >= rtf.size()) {
    t.ch = c;
    return t;
  }
  std::size_t k = i + 1;
  if (!IsLetter(rtf[k])) {
    const char s = rtf[k];
    t.end = k + 1;
    if (s == '\'') {
      const int hi = k + 1 < rtf.size() ? HexValue(rtf[k + 1]) : -1;
      const int lo = k + 2 < rtf.size() ? HexValue(rtf[k + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        t.ch = static_cast<char>(hi * 16 + lo);
        t.end = k + 3;
        return t;
      }
    }
    if (s == '\\' || s == '{' || s == '}') {
      t.ch = s;
      return t;
    }
    t.kind = RtfToken::Symbol;
    t.ch = s;
    return t;
  }
  t.kind = RtfToken::Word;
  const std::size_t start = k;
  while (k < rtf.size() && IsLetter(rtf[k]) && k - start < 32) ++k;
  t.word = rtf.substr(start, k - start);
  const bool negative = k + 1 < rtf.size() && rtf[k] == '-' && IsDigitChar(rtf[k + 1]);
  if (negative) ++k;
  const std::size_t digits = k;
  while (k < rtf.size() && IsDigitChar(rtf[k]) && k - digits < 10) t.parameter = t.parameter * 10 + (rtf[k++] - '0');
  t.hasParameter = k > digits;
  if (negative) t.parameter = -t.parameter;
  if (k < rtf.size() && rtf[k] == ' ') ++k;
  // Binary data follows "\binN": N bytes that are no RTF.
  if (t.word == "bin" && t.parameter > 0)
    k += static_cast<std::size_t>(std::min<std::int64_t>(t.parameter, static_cast<std::int64_t>(rtf.size() - k)));
  t.end = k;
  return t;
}

// The end of the group that opens at `open` (just after its closing brace), or std::string_view::npos when the
// text ends inside it.
std::size_t GroupEnd(std::string_view rtf, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < rtf.size();) {
    const RtfToken t = NextToken(rtf, i);
    if (t.kind == RtfToken::Open) ++depth;
    if (t.kind == RtfToken::Close && --depth == 0) return t.end;
    i = t.end;
  }
  return std::string_view::npos;
}

// The first control word of the group that opens at `open` (after "\*" in an ignorable
// destination); empty when the group starts with anything else.
struct GroupHead {
  std::string_view word;
  bool ignorable = false;
};

GroupHead HeadOf(std::string_view rtf, std::size_t open, std::size_t* lookedTo = nullptr) {
  GroupHead head;
  if (open + 1 >= rtf.size()) return head;
  RtfToken t = NextToken(rtf, open + 1);
  if (t.kind == RtfToken::Symbol && t.ch == '*') {
    head.ignorable = true;
    std::size_t k = t.end;
    while (k < rtf.size() && (rtf[k] == ' ' || rtf[k] == '\r' || rtf[k] == '\n')) ++k;
    if (lookedTo) *lookedTo = k;
    if (k >= rtf.size()) return head;
    t = NextToken(rtf, k);
  }
  if (t.kind == RtfToken::Word) head.word = t.word;
  return head;
}

// True when the group opening at `open` starts with control word `word` (any word when it is
// empty), after "\*" when `ignorable`.
bool GroupStartsWith(std::string_view rtf, std::size_t open, std::string_view word, bool ignorable) {
  const GroupHead head = HeadOf(rtf, open);
  return head.ignorable == ignorable && !head.word.empty() && (word.empty() || head.word == word);
}

// The text of the group [open, end): characters and escapes, tabs and hard blanks as blanks;
// control words, line breaks of the file and ignorable destinations inside it left out.
std::string GroupText(std::string_view rtf, std::size_t open, std::size_t end) {
  std::string text;
  for (std::size_t i = open + 1; i < end;) {
    const RtfToken t = NextToken(rtf, i);
    if (t.kind == RtfToken::Open && GroupStartsWith(rtf, i, "", true)) {
      const std::size_t skip = GroupEnd(rtf, i);
      i = skip == std::string_view::npos ? end : skip;
      continue;
    }
    if (t.kind == RtfToken::Char && t.ch != '\r' && t.ch != '\n') text += t.ch;
    if ((t.kind == RtfToken::Word && t.word == "tab") || (t.kind == RtfToken::Symbol && t.ch == '~')) text += ' ';
    i = t.end;
  }
  return text;
}

// The instruction of the field group [open, end): the text of its "{\*\fldinst ...}" group.
std::optional<std::string> FieldInstruction(std::string_view rtf, std::size_t open, std::size_t end) {
  int depth = 0;
  for (std::size_t i = open; i < end;) {
    const RtfToken t = NextToken(rtf, i);
    if (t.kind == RtfToken::Open) {
      if (depth == 1 && GroupStartsWith(rtf, i, "fldinst", true)) {
        const std::size_t instEnd = GroupEnd(rtf, i);
        if (instEnd == std::string_view::npos || instEnd > end) return std::nullopt;
        return GroupText(rtf, i, instEnd);
      }
      ++depth;
    } else if (t.kind == RtfToken::Close) {
      --depth;
    }
    i = t.end;
  }
  return std::nullopt;
}

struct FieldArgument {
  std::string text;
  bool quoted = false;
};

// The words of a field instruction: blanks separate them; a quoted one runs to its closing
// quote, where "\\" stands for a backslash and "\"" for a quote.
std::vector<FieldArgument> FieldWords(std::string_view code) {
  std::vector<FieldArgument> words;
  std::size_t i = 0;
  while (i < code.size()) {
    if (code[i] == ' ' || code[i] == '\t') {
      ++i;
      continue;
    }
    FieldArgument w;
    if (code[i] == '"') {
      w.quoted = true;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\' && i + 1 < code.size() && (code[i + 1] == '\\' || code[i + 1] == '"')) ++i;
        w.text += code[i];
      }
      ++i;
    } else {
      while (i < code.size() && code[i] != ' ' && code[i] != '\t') w.text += code[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

// The picture an INCLUDEPICTURE instruction names (an empty text when it names none); nothing
// when the instruction is another field's.
std::optional<std::string> IncludedPicture(std::string_view instruction) {
  const std::vector<FieldArgument> words = FieldWords(instruction);
  if (words.empty() || words[0].quoted || !EqualsIgnoringCase(words[0].text, "INCLUDEPICTURE")) return std::nullopt;
  for (std::size_t k = 1; k < words.size(); ++k) {
    const FieldArgument& w = words[k];
    if (w.quoted || w.text.empty() || w.text[0] != '\\') return w.text;
    // The switches of a format, a converter, a date or a number take a word of their own.
    if (w.text == "\\*" || EqualsIgnoringCase(w.text, "\\c") || w.text == "\\@" || w.text == "\\#") ++k;
  }
  return std::string();
}

bool HasFolderPart(std::string_view name) { return name.find_first_of("/\\:") != std::string_view::npos; }

// The text area of the report's pages in twips (the document's paper and margins, RTF's
// defaults where it gives none).
struct TextArea {
  std::int64_t width;
  std::int64_t height;
};

// The RTF picture group of a bitmap at its size, made smaller (both sides alike) where it
// would not fit the text area.
std::string RtfPicture(const BitmapPicture& p, const TextArea& area) {
  const double width = p.width * 1440.0 / p.dpiX, height = p.height * 1440.0 / p.dpiY;
  double scale = 1.0;
  if (area.width > 0) scale = std::min(scale, static_cast<double>(area.width) / width);
  if (area.height > 0) scale = std::min(scale, static_cast<double>(area.height) / height);
  const auto twips = [scale](double v) { return std::to_string(std::max<long long>(1, std::llround(v * scale))); };
  std::string out = "{\\pict\\pngblip\\picw" + std::to_string(p.width) + "\\pich" + std::to_string(p.height) +
                    "\\picwgoal" + twips(width) + "\\pichgoal" + twips(height) + "\r\n";
  static constexpr char kHex[] = "0123456789abcdef";
  const std::string png = EncodePng(p);
  constexpr std::size_t kBytesALine = 64;
  for (std::size_t i = 0; i < png.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(png[i]);
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
    if ((i + 1) % kBytesALine == 0 || i + 1 == png.size()) out += "\r\n";
  }
  out += "}";
  return out;
}

// ---- Figures ----------------------------------------------------------------------------
//
// A figure is what a template marks with a bookmark whose name begins with "Figure": a
// picture link with its caption or heading. A figure whose pictures are all missing goes
// whole; the marks of a figure whose links the program resolved never reach the report (a
// block repeated for every argument would repeat their names).

// A piece of the report that the output leaves out, or puts a picture in place of (an index
// into the pictures found; none when negative).
struct Cut {
  std::size_t begin = 0, end = 0;
  int picture = -1;
};

// A picture of the report: a link that the program resolved (missing when it found nothing),
// a link of the user's own or a picture held in the document itself.
struct PictureAt {
  std::size_t at = 0;
  bool resolved = false;
  bool missing = false;
};

// A paragraph end of the report (a \par word).
struct ParagraphEnd {
  std::size_t begin = std::string_view::npos, end = std::string_view::npos;
  std::size_t group = 0;
};

// A figure's bookmark.
struct FigureMark {
  std::string name;
  bool start = false;
  std::size_t begin = 0, end = 0;    // the bookmark's group
  std::size_t group = 0;             // the group it stands in
  bool paragraphStart = false;       // nothing shown since the last paragraph end
  ParagraphEnd lastParagraphEnd;     // the last \par before it
  std::size_t tableWordsBefore = 0;  // the parts of tables before it
};

bool IsFigureName(std::string_view name) { return name.size() >= 6 && EqualsIgnoringCase(name.substr(0, 6), "Figure"); }

bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Groups whose text the reader never sees in the body: ignorable destinations and the tables of
// the document's head.
bool HidesItsText(const GroupHead& head) {
  return head.ignorable || OneOf(head.word, {"fonttbl", "colortbl", "stylesheet", "info", "listtable",
                                             "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl"});
}

// The classes of a control word that the scan of a report tells apart.
constexpr unsigned kTableWord = 1;       // a part of a table
constexpr unsigned kEndsParagraph = 2;   // ends a paragraph
constexpr unsigned kParagraph = 4;       // \par itself
constexpr unsigned kShowsCharacter = 8;  // a character that the reader sees

// The classes of a word, told by its length: a paragraph end (also of a table cell or row, or
// of a section), a character that the reader sees, a part of a table. Inlined: the scan of a
// whole report asks it of every word.
// Whether word `w`, of the literal's length, is the literal: compared as bytes of a length
// known here, which the compiler reads in a few loads.
template <std::size_t N>
[[gnu::always_inline]] inline bool Is(std::string_view w, const char (&literal)[N]) {
  return std::memcmp(w.data(), literal, N - 1) == 0;
}

[[gnu::always_inline]] inline unsigned ClassOf(std::string_view w) {
  constexpr unsigned kShows = kShowsCharacter, kTableEnd = kTableWord | kEndsParagraph;
  switch (w.size()) {
    case 1:
      return w[0] == 'u' ? kShows : 0;
    case 3:
      if (Is(w, "par")) return kEndsParagraph | kParagraph;
      if (Is(w, "row")) return kTableEnd;
      return Is(w, "tab") ? kShows : 0;
    case 4:
      if (Is(w, "cell")) return kTableEnd;
      if (Is(w, "sect")) return kEndsParagraph;
      return Is(w, "line") ? kShows : 0;
    case 5:
      if (Is(w, "trowd")) return kTableWord;
      return Is(w, "chpgn") || Is(w, "chftn") ? kShows : 0;
    case 6:
      return Is(w, "chdate") || Is(w, "chtime") || Is(w, "rquote") || Is(w, "lquote") || Is(w, "emdash") ||
                     Is(w, "endash") || Is(w, "bullet")
                 ? kShows
                 : 0;
    case 7:
      if (Is(w, "nestrow")) return kTableEnd;
      return Is(w, "emspace") || Is(w, "enspace") || Is(w, "qmspace") ? kShows : 0;
    case 8:
      return Is(w, "nestcell") ? kTableEnd : 0;
    case 9:
      return Is(w, "rdblquote") || Is(w, "ldblquote") ? kShows : 0;
    default:
      return 0;
  }
}

// The bytes that begin a token of their own: everything else is a plain character.
constexpr ByteSet kSpecial("{}\\");

// Whether a control word sets the page's text area (the paper's size or a margin).
bool IsPageSetting(std::string_view word) {
  return OneOf(word, {"paperw", "paperh", "margl", "margr", "margt", "margb"});
}

// One past the last byte that reading the token at `i` looked at, or would have looked at in a
// longer text: what follows from there on cannot change the token.
std::size_t LookedTo(std::string_view rtf, std::size_t i, const RtfToken& t) {
  if (rtf[i] != '\\') return i + 1;
  if (i + 1 >= rtf.size()) return i + 2;
  const char s = rtf[i + 1];
  if (s == '\'') return i + 4;  // both hexadecimal digits are looked at, there or not
  if (!IsLetter(s)) return i + 2;
  // A control word looks at the byte after it, unless a blank ended it (and went with it);
  // a "-" there is read with the byte after it.
  if (rtf[t.end - 1] == ' ') return t.end;
  return !t.hasParameter && t.end < rtf.size() && rtf[t.end] == '-' ? t.end + 2 : t.end + 1;
}

// The same for the first word of the group that opens at `open` (HeadOf).
std::size_t HeadLookedTo(std::string_view rtf, std::size_t open) {
  if (open + 1 >= rtf.size()) return open + 2;
  const RtfToken t = NextToken(rtf, open + 1);
  if (t.kind != RtfToken::Symbol || t.ch != '*') return LookedTo(rtf, open + 1, t);
  std::size_t k = t.end;
  while (k < rtf.size() && (rtf[k] == ' ' || rtf[k] == '\r' || rtf[k] == '\n')) ++k;
  return k >= rtf.size() ? k + 1 : LookedTo(rtf, k, NextToken(rtf, k));
}

}  // namespace report_pictures_detail

// What the scan of a report would note of a row of the shape, told from its pieces alone; the
// values between them are plain text, which shows where it is not hidden and changes nothing
// else. A row may close groups that the text before it opened and leave groups open for the
// text after it (a block of a table row in a template's "{#5#}", say); the scan passes over it
// up to where what follows can no longer change how it reads, and reads the rest.
struct ReportRowShape {
  std::size_t size = 0;    // the bytes of the pieces passed over
  std::size_t closes = 0;  // groups of the text before it that the row closes
  std::size_t groups = 0;  // groups it opens
  struct Group {
    bool hidden = false;
    // The group's place: k > 0 the k-th the row opens; 0 the one the row begins in, -j the
    // j-th below it.
    std::ptrdiff_t index = 0;
  };
  std::vector<Group> leftOpen;  // the groups it opens and leaves open, outermost first
  std::size_t tableWords = 0;   // shown parts of tables
  bool setsPage = false;        // a setting of the page's text area
  // The last change the pieces make to whether the paragraph shows anything (-1: none), and the
  // values that come after it where they are not hidden, by their place.
  int shown = -1;
  std::vector<std::size_t> showingValues;
  // The last shown paragraph end (\par): where it stands in the pieces, how many values come
  // before it, and its group.
  bool paragraphEnd = false;
  std::size_t parBegin = 0, parEnd = 0, valuesBeforePar = 0;
  std::ptrdiff_t parGroup = 0;
};

std::shared_ptr<const ReportRowShape> ReadReportRowShape(const std::vector<std::string>& pieces) {
  using namespace report_pictures_detail;
  using Group = ReportRowShape::Group;
  std::string rtf;
  std::vector<std::size_t> slots;  // where each value goes in the pieces' text
  for (std::size_t j = 0; j < pieces.size(); ++j) {
    if (j > 0) slots.push_back(rtf.size());
    rtf += pieces[j];
  }
  // Reads the pieces up to `end` as the scan would, the groups before the row taken as shown;
  // false when a row of the shape could read otherwise than the pieces, or holds what the scan
  // must see. `safeEnd`: the last place up to which nothing read looked further.
  const auto read = [&](std::size_t end, ReportRowShape& shape, std::size_t& safeEnd) {
    shape = {};
    std::vector<Group> groups{{false, 0}};
    std::size_t looked = 0, nextSlot = 0;
    const auto passValues = [&](std::size_t at) {
      for (; nextSlot < slots.size() && slots[nextSlot] <= at; ++nextSlot) {
        if (looked > slots[nextSlot]) return false;
        if (!groups.back().hidden) shape.showingValues.push_back(nextSlot);
      }
      if (looked <= at) safeEnd = at;
      return true;
    };
    const auto shows = [&](bool shown) {
      shape.shown = shown ? 1 : 0;
      shape.showingValues.clear();
    };
    for (std::size_t i = 0; i < end;) {
      if (!passValues(i)) return false;
      const RtfToken t = NextToken(rtf, i);
      looked = std::max(looked, LookedTo(rtf, i, t));
      const bool hidden = groups.back().hidden;
      if (t.kind == RtfToken::Open) {
        const GroupHead head = HeadOf(rtf, i);
        if ((head.word == "field" && !head.ignorable) ||
            (head.ignorable && OneOf(head.word, {"bkmkstart", "bkmkend"})) || OneOf(head.word, {"pict", "object"}))
          return false;
        // A value right after the brace is the group's first text: a group like the one whose
        // first word the pieces give when the value is empty, if that one hides nothing.
        const bool valueFirst = nextSlot < slots.size() && slots[nextSlot] == i + 1;
        if (valueFirst && !hidden && HidesItsText(head)) return false;
        if (!valueFirst) looked = std::max(looked, HeadLookedTo(rtf, i));
        groups.push_back({hidden || HidesItsText(head), static_cast<std::ptrdiff_t>(++shape.groups)});
      } else if (t.kind == RtfToken::Close) {
        if (groups.size() > 1) {
          groups.pop_back();
        } else {
          ++shape.closes;
          groups.back() = {false, groups.back().index - 1};
        }
      } else if (t.kind == RtfToken::Word) {
        if (t.word == "bin") return false;
        if (t.hasParameter && IsPageSetting(t.word)) shape.setsPage = true;
        const unsigned kind = hidden ? 0 : ClassOf(t.word);
        if (kind & kTableWord) ++shape.tableWords;
        if (kind & kEndsParagraph) shows(false);
        if (kind & kParagraph) {
          shape.paragraphEnd = true;
          shape.parBegin = i;
          shape.parEnd = t.end;
          shape.valuesBeforePar = nextSlot;
          shape.parGroup = groups.back().index;
        }
        if (kind & kShowsCharacter) shows(true);
      } else if (hidden) {
      } else if (t.kind == RtfToken::Symbol) {
        if (t.ch == '~' || t.ch == '_') shows(true);
      } else if (t.ch != '\r' && t.ch != '\n') {
        shows(true);
      }
      i = t.end;
    }
    if (!passValues(end)) return false;
    shape.leftOpen.assign(groups.begin() + 1, groups.end());
    shape.size = end;
    return true;
  };
  // Passed over: up to the last place where nothing read looks further, which must come after
  // every value (a group opened at the row's end takes its first word from what follows).
  auto shape = std::make_shared<ReportRowShape>();
  std::size_t safeEnd = 0;
  if (!read(rtf.size(), *shape, safeEnd)) return nullptr;
  if (safeEnd == 0 || (!slots.empty() && safeEnd < slots.back())) return nullptr;
  if (safeEnd < rtf.size() && !read(safeEnd, *shape, safeEnd)) return nullptr;
  return shape;
}

bool IsPlainRowValue(std::string_view value) {
  static constexpr ByteSet kNotPlain("{}\\\r\n");
  return std::none_of(value.begin(), value.end(), [](char c) { return kNotPlain.Has(c); });
}

using report_pictures_detail::ClassOf;
using report_pictures_detail::Cut;
using report_pictures_detail::DotsPerInch;
using report_pictures_detail::FieldInstruction;
using report_pictures_detail::FigureMark;
using report_pictures_detail::FilteredRows;
using report_pictures_detail::GroupHead;
using report_pictures_detail::GroupText;
using report_pictures_detail::HasFolderPart;
using report_pictures_detail::HeadOf;
using report_pictures_detail::HidesItsText;
using report_pictures_detail::IncludedPicture;
using report_pictures_detail::IsFigureName;
using report_pictures_detail::kEndsParagraph;
using report_pictures_detail::kMaxPictureFileBytes;
using report_pictures_detail::kMaxPicturePixels;
using report_pictures_detail::kParagraph;
using report_pictures_detail::kShowsCharacter;
using report_pictures_detail::kSpecial;
using report_pictures_detail::kTableWord;
using report_pictures_detail::NextToken;
using report_pictures_detail::ParagraphEnd;
using report_pictures_detail::PictureAt;
using report_pictures_detail::PutBigEndian32;
using report_pictures_detail::PutChunk;
using report_pictures_detail::RtfPicture;
using report_pictures_detail::RtfToken;
using report_pictures_detail::S32;
using report_pictures_detail::TextArea;
using report_pictures_detail::U16;
using report_pictures_detail::U32;
using report_pictures_detail::ZlibCompress;

namespace report_pictures_detail {

// What leaves the report for a figure from `start` to `end`: the whole figure when it holds a
// picture and every picture in it is missing, else only its marks. Nothing when the program
// resolved no link in it (a link of the user's own stays with its marks).
void CutFigure(std::string_view text, std::size_t base, const std::vector<PictureAt>& pictures, const FigureMark& start,
               const FigureMark& end, std::vector<Cut>& cuts) {
  bool resolved = false, allMissing = true;
  const auto firstPicture = std::lower_bound(pictures.begin(), pictures.end(), start.end,
                                             [](const PictureAt& p, std::size_t at) { return p.at < at; });
  for (auto p = firstPicture; p != pictures.end() && p->at < end.begin; ++p) {
    resolved = resolved || p->resolved;
    allMissing = allMissing && p->missing;
  }
  if (!resolved) return;
  // Only a figure that stands in one group and holds no part of a table can go whole, so that
  // what is left keeps its groups and its tables.
  const bool whole = allMissing && start.group == end.group && end.tableWordsBefore == start.tableWordsBefore;
  if (!whole) {
    cuts.push_back({start.begin, start.end, -1});
    cuts.push_back({end.begin, end.end, -1});
    return;
  }
  // Marks that a word processor put inside the paragraphs take the paragraphs whole: with an end
  // that stands at the start of the next paragraph, the figure goes up to the last paragraph end
  // inside it (the next paragraph keeps its settings); with an end right before a paragraph end,
  // up to that paragraph end. A paragraph whose text begins before the figure keeps its own end.
  const ParagraphEnd& last = end.lastParagraphEnd;
  if (end.paragraphStart && last.begin != std::string_view::npos && last.begin >= start.end &&
      last.group == start.group) {
    cuts.push_back({start.begin, start.paragraphStart ? last.end : last.begin, -1});
    cuts.push_back({end.begin, end.end, -1});
    return;
  }
  std::size_t through = end.end;
  if (start.paragraphStart) {
    std::size_t k = end.end - base;
    while (k < text.size() && (text[k] == '\r' || text[k] == '\n')) ++k;
    if (k < text.size()) {
      const RtfToken t = NextToken(text, k);
      if (t.kind == RtfToken::Word && t.word == "par") through = base + t.end;
    }
  }
  cuts.push_back({start.begin, through, -1});
}

}  // namespace report_pictures_detail

// How far a scan stays from the end of a text still growing: no token but binary data runs
// longer, so every token read before it reads as it will in the whole text.
constexpr std::size_t kGrowingMargin = 64;

struct ReportPictureEmbedder::State {
  PictureFinder find;
  // The scan's place in the report: the next token, and the groups open there.
  std::size_t at = 0;
  bool stopped = false;  // a field or bookmark that never closes ends the scan
  struct Group {
    std::size_t serial;
    bool hidden;
  };
  std::vector<Group> groups{{0, false}};
  std::size_t serials = 0;
  bool shown = false;
  ParagraphEnd lastParagraphEnd;
  std::size_t tableWords = 0;
  // What the scan found: the pictures the links resolved, the pictures, the start marks of
  // figures not closed yet (by name; an end mark closes the latest), and the cuts not written.
  std::vector<BitmapPicture> found;
  std::vector<PictureAt> pictures;
  std::map<std::string, std::vector<FigureMark>> open;
  std::vector<Cut> cuts;
  // The report is written up to here (in the report as merged).
  std::size_t written = 0;
  // The first value of each setting of the page's text area in the report, from every token,
  // RTF's defaults where it gives none; or the page known beforehand.
  std::array<std::string_view, 6> settingWords = {"paperw", "paperh", "margl", "margr", "margt", "margb"};
  std::array<std::int64_t, 6> settings = {12240, 15840, 1800, 1800, 1440, 1440};
  std::array<bool, 6> seen = {};
  int unseen = 6;
  std::optional<TextArea> knownArea;
  // The text area the pictures were written for; false when they were not all for one.
  std::optional<TextArea> usedArea;
  bool oneArea = true;

  // The rows noted and not reached yet, in the report's order: where each begins and where the
  // scan goes on after it, and its shape with the values' sizes in it.
  struct Row {
    std::size_t begin = 0, end = 0;
    std::shared_ptr<const ReportRowShape> shape;
    int shown = -1;             // 0 or 1 when the row changes it
    ParagraphEnd paragraphEnd;  // in the report, when the row has one
  };
  std::vector<Row> rows;
  std::size_t nextRow = 0;
  std::size_t rowAt = std::string_view::npos;  // where the next row begins

  void NextRow() {
    if (++nextRow < rows.size()) {
      rowAt = rows[nextRow].begin;
      return;
    }
    rows.clear();
    nextRow = 0;
    rowAt = std::string_view::npos;
  }

  // Takes what the row at the scan's place changes, as reading it would; false when the row
  // must be read: a group it stands in is hidden, or it sets the page while that is looked for.
  bool TakeRow(const Row& row) {
    const ReportRowShape& shape = *row.shape;
    if ((shape.setsPage && unseen != 0) || groups.size() <= shape.closes) return false;
    for (std::size_t j = 0; j <= shape.closes; ++j)
      if (groups[groups.size() - 1 - j].hidden) return false;
    if (row.shown >= 0) shown = row.shown == 1;
    tableWords += shape.tableWords;
    const auto serialOf = [&](std::ptrdiff_t index) {
      return index > 0 ? serials + static_cast<std::size_t>(index)
                       : groups[groups.size() - 1 - static_cast<std::size_t>(-index)].serial;
    };
    if (shape.paragraphEnd) lastParagraphEnd = {row.paragraphEnd.begin, row.paragraphEnd.end, serialOf(shape.parGroup)};
    groups.resize(groups.size() - shape.closes);
    for (const ReportRowShape::Group& g : shape.leftOpen) groups.push_back({serialOf(g.index), g.hidden});
    serials += shape.groups;
    return true;
  }

  void NoteSetting(const RtfToken& t) { NoteSetting(t.word, t.hasParameter, t.parameter); }
  void NoteSetting(std::string_view word, bool hasParameter, std::int64_t parameter) {
    // Every setting's word begins with "p" or "m": most words are passed over at once.
    if (unseen == 0 || !hasParameter || (word[0] != 'p' && word[0] != 'm')) return;
    for (std::size_t k = 0; k < settingWords.size(); ++k)
      if (!seen[k] && word == settingWords[k]) {
        seen[k] = true;
        settings[k] = parameter;
        --unseen;
      }
  }

  // A control word (other than "\bin") read at once: what it changes in the scan's state. What
  // the scan notes of a token, ReadReportRowShape tells of the rows it passes over: the two
  // change together.
  [[gnu::always_inline]] void NoteWord(std::string_view word, bool hasParameter, std::int64_t parameter, bool hidden,
                                       std::size_t begin, std::size_t end) {
    if (unseen != 0) NoteSetting(word, hasParameter, parameter);
    if (hidden) return;
    // Nothing inside a hidden group shows or ends a paragraph.
    const unsigned kind = ClassOf(word);
    if (kind == 0) return;
    if (kind & kTableWord) ++tableWords;
    if (kind & kEndsParagraph) shown = false;
    if (kind & kParagraph) lastParagraphEnd = {begin, end, groups.back().serial};
    if (kind & kShowsCharacter) shown = true;
  }

  // The search for the end of a group that the text so far did not close: the group's start,
  // where the search goes on and the depth there (all in the report).
  struct GroupSearch {
    std::size_t open = std::string_view::npos, from = 0;
    int depth = 0;
  } search;

  // The end of the group that opens at `open` (in `text`, the report from `base` on), as GroupEnd,
  // noting the settings it holds; the search reads no further than `settled`, and goes on from
  // there at the next call for the same group, so a group that stays open is read once.
  std::size_t GroupEndNoting(std::string_view text, std::size_t base, std::size_t open, std::size_t settled) {
    std::size_t i = open;
    int depth = 0;
    if (search.open == base + open) {
      i = search.from - base;
      depth = search.depth;
    }
    while (i < settled) {
      const RtfToken t = NextToken(text, i);
      if (t.end > settled && settled < text.size()) break;
      if (t.kind == RtfToken::Open) ++depth;
      if (t.kind == RtfToken::Close && --depth == 0) {
        search = {};
        return t.end;
      }
      if (t.kind == RtfToken::Word) NoteSetting(t);
      i = t.end;
    }
    search = {base + open, base + i, depth};
    return std::string_view::npos;
  }

  TextArea Area() const {
    if (knownArea) return *knownArea;
    return {settings[0] - settings[2] - settings[3], settings[1] - settings[4] - settings[5]};
  }

  // The text area a picture is written for now.
  TextArea AreaForPicture() {
    const TextArea area = Area();
    if (!usedArea)
      usedArea = area;
    else if (usedArea->width != area.width || usedArea->height != area.height)
      oneArea = false;
    return area;
  }

  // Where nothing that comes later can change the report before it.
  std::size_t Settled() const {
    std::size_t settled = at;
    for (const auto& [name, starts] : open)
      if (!starts.empty()) settled = std::min(settled, starts.front().begin);
    return settled;
  }

  void Scan(std::string_view text, std::size_t base, bool whole);
  void Write(std::string_view text, std::size_t base, bool whole, const std::function<void(std::string_view)>& put);
};

// Scans the report from where the last scan stopped (`text` is the report from `base` on):
// every INCLUDEPICTURE field that names a picture by a bare file name is resolved through
// `find` (its picture, or nothing; other fields are passed over), the pictures and the parts of
// tables are noted, and each figure is cut as its end mark comes. A text still growing is
// scanned only where what follows cannot change how it reads.
void ReportPictureEmbedder::State::Scan(std::string_view rtf, std::size_t base, bool whole) {
  const std::size_t size = rtf.size();
  const std::size_t limit = whole ? size : (size > kGrowingMargin ? size - kGrowingMargin : 0);
  std::size_t i = at - base;
  while (!stopped && i < limit) {
    if (rowAt <= base + i) {
      // A row the merge noted is passed over when the scan comes to its start; one that a token
      // before it ran into is read as it comes.
      const bool taken = rowAt == base + i && TakeRow(rows[nextRow]);
      if (taken) i = rows[nextRow].end - base;
      NextRow();
      continue;
    }
    const char c = rtf[i];
    const bool hidden = groups.back().hidden;
    if (!kSpecial.Has(c)) {
      // A run of plain characters, up to the next row: shown unless hidden or line breaks of
      // the file alone.
      const std::size_t runEnd = std::min(limit, rowAt - base);
      std::size_t k = i;
      while (k < runEnd && !kSpecial.Has(rtf[k])) {
        if (!hidden && rtf[k] != '\r' && rtf[k] != '\n') shown = true;
        ++k;
      }
      i = k;
      continue;
    }
    if (c == '\\' && i + 1 < size && report_pictures_detail::IsLetter(rtf[i + 1])) {
      // A control word, most of what a report is made of, read here as NextToken reads it
      // without making a token of it; "\bin" and its data go the long way.
      std::size_t k = i + 1;
      const std::size_t start = k;
      while (k < size && report_pictures_detail::IsLetter(rtf[k]) && k - start < 32) ++k;
      const std::string_view word(rtf.data() + start, k - start);
      if (word.size() != 3 || !report_pictures_detail::Is(word, "bin")) {
        const bool negative = k + 1 < size && rtf[k] == '-' && report_pictures_detail::IsDigitChar(rtf[k + 1]);
        if (negative) ++k;
        const std::size_t digits = k;
        std::int64_t parameter = 0;
        while (k < size && report_pictures_detail::IsDigitChar(rtf[k]) && k - digits < 10)
          parameter = parameter * 10 + (rtf[k++] - '0');
        const bool hasParameter = k > digits;
        if (negative) parameter = -parameter;
        if (k < size && rtf[k] == ' ') ++k;
        if (!whole && k > limit) break;
        NoteWord(word, hasParameter, parameter, hidden, base + i, base + k);
        i = k;
        continue;
      }
    }
    const RtfToken t = NextToken(rtf, i);
    // Binary data that runs past the text so far reads only when it is all there.
    if (!whole && t.end > limit) break;
    if (t.kind == RtfToken::Open) {
      std::size_t lookedTo = i;
      const GroupHead head = HeadOf(rtf, i, &lookedTo);
      if (!whole && lookedTo >= limit) break;
      if (head.word == "field" && !head.ignorable) {
        const std::size_t end = GroupEndNoting(rtf, base, i, whole ? size : limit);
        if (end == std::string_view::npos || (!whole && end > limit)) {
          if (whole) stopped = true;
          break;
        }
        const std::optional<std::string> instruction = FieldInstruction(rtf, i, end);
        const std::optional<std::string> name = instruction ? IncludedPicture(*instruction) : std::nullopt;
        if (name && !HasFolderPart(*name)) {
          std::optional<BitmapPicture> picture;
          if (!name->empty())
            if (const std::optional<std::string> bytes = find(*name)) picture = ReadBmp(*bytes);
          cuts.push_back({base + i, base + end, picture ? static_cast<int>(found.size()) : -1});
          if (picture) found.push_back(std::move(*picture));
          pictures.push_back({base + i, true, !picture});
        } else if (name) {
          pictures.push_back({base + i, false, false});
        }
        if (!hidden) shown = true;
        i = end;
        continue;
      }
      if (head.ignorable && (head.word == "bkmkstart" || head.word == "bkmkend")) {
        const std::size_t end = GroupEndNoting(rtf, base, i, whole ? size : limit);
        if (end == std::string_view::npos || (!whole && end > limit)) {
          if (whole) stopped = true;
          break;
        }
        std::string name = GroupText(rtf, i, end);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!name.empty() && name.front() == ' ') name.erase(0, 1);
        if (IsFigureName(name)) {
          FigureMark mark{name,   head.word == "bkmkstart", base + i,  base + end, groups.back().serial,
                          !shown, lastParagraphEnd,         tableWords};
          std::vector<FigureMark>& starts = open[name];
          if (mark.start) {
            starts.push_back(std::move(mark));
          } else if (!starts.empty()) {
            // The cut may look past the mark for the paragraph's end.
            std::size_t k = end;
            while (k < size && (rtf[k] == '\r' || rtf[k] == '\n')) ++k;
            if (!whole && k >= limit) break;
            CutFigure(rtf, base, pictures, starts.back(), mark, cuts);
            starts.pop_back();
          }
        }
        i = end;
        continue;
      }
      if (head.word == "pict" || head.word == "object") pictures.push_back({base + i, false, false});
      groups.push_back({++serials, hidden || HidesItsText(head)});
    } else if (t.kind == RtfToken::Close) {
      if (groups.size() > 1) groups.pop_back();
    } else if (t.kind == RtfToken::Word) {
      NoteWord(t.word, t.hasParameter, t.parameter, hidden, base + i, base + t.end);
    } else if (hidden) {
    } else if (t.kind == RtfToken::Symbol) {
      if (t.ch == '~' || t.ch == '_') shown = true;
    } else if (t.ch != '\r' && t.ch != '\n') {
      shown = true;
    }
    i = t.end;
  }
  // Where a field or bookmark never closes the scan ends (the page's settings were read from
  // every token after it on the way).
  at = base + i;
}

// Writes the report as far as it is settled (all of it when `whole`): the text, with the
// pictures in place of their links and without what the cuts take. A cut inside one that goes
// whole is left out with it.
void ReportPictureEmbedder::State::Write(std::string_view text, std::size_t base, bool whole,
                                         const std::function<void(std::string_view)>& put) {
  const std::size_t settled = whole ? base + text.size() : Settled();
  std::sort(cuts.begin(), cuts.end(),
            [](const Cut& a, const Cut& b) { return a.begin != b.begin ? a.begin < b.begin : a.end > b.end; });
  std::size_t k = 0;
  for (; k < cuts.size() && cuts[k].begin < settled; ++k) {
    const Cut& cut = cuts[k];
    if (cut.begin >= written) {
      if (cut.begin > written) put(text.substr(written - base, cut.begin - written));
      if (cut.picture >= 0) put(RtfPicture(found[static_cast<std::size_t>(cut.picture)], AreaForPicture()));
    }
    written = std::max(written, cut.end);
  }
  cuts.erase(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(k));
  if (settled > written) {
    put(text.substr(written - base, settled - written));
    written = settled;
  }
}

std::optional<BitmapPicture> ReadBmp(std::string_view bytes) {
  constexpr std::size_t kFileHeader = 14;
  if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint32_t pixelsAt = U32(bytes, 10);
  const std::uint32_t infoSize = U32(bytes, 14);
  if (infoSize < 40 || infoSize > bytes.size() - kFileHeader) return std::nullopt;
  const std::int64_t width = S32(bytes, 18), signedHeight = S32(bytes, 22);
  const std::uint32_t planes = U16(bytes, 26), bitsPerPixel = U16(bytes, 28), compression = U32(bytes, 30);
  const std::int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (planes != 1 || (bitsPerPixel != 24 && bitsPerPixel != 32) || compression != 0) return std::nullopt;
  if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide ||
      width * height > kMaxPicturePixels)
    return std::nullopt;
  const std::int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  if (pixelsAt < kFileHeader + infoSize || static_cast<std::int64_t>(bytes.size()) - pixelsAt < rowBytes * height)
    return std::nullopt;

  BitmapPicture p;
  p.width = static_cast<int>(width);
  p.height = static_cast<int>(height);
  p.dpiX = DotsPerInch(S32(bytes, 38));
  p.dpiY = DotsPerInch(S32(bytes, 42));
  p.rgb.resize(static_cast<std::size_t>(width * height * 3));
  const std::size_t step = bitsPerPixel / 8;
  for (std::int64_t y = 0; y < height; ++y) {
    // Rows are stored bottom-up unless the height is negative.
    const std::int64_t stored = signedHeight > 0 ? height - 1 - y : y;
    const std::string_view row = bytes.substr(pixelsAt + static_cast<std::size_t>(stored * rowBytes));
    std::uint8_t* out = p.rgb.data() + static_cast<std::size_t>(y * width * 3);
    for (std::int64_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(x) * step;
      out[3 * x] = static_cast<std::uint8_t>(row[at + 2]);
      out[3 * x + 1] = static_cast<std::uint8_t>(row[at + 1]);
      out[3 * x + 2] = static_cast<std::uint8_t>(row[at]);
    }
  }
  return p;
}

std::string EncodePng(const BitmapPicture& picture) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian32(header, static_cast<std::uint32_t>(picture.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits a sample, RGB, deflate, filters, no interlace
  PutChunk(png, "IHDR", header);
  std::string resolution;
  PutBigEndian32(resolution, static_cast<std::uint32_t>(std::lround(picture.dpiX / 0.0254)));
  PutBigEndian32(resolution, static_cast<std::uint32_t>(std::lround(picture.dpiY / 0.0254)));
  resolution += '\x01';  // per metre
  PutChunk(png, "pHYs", resolution);
  PutChunk(png, "IDAT", ZlibCompress(FilteredRows(picture)));
  PutChunk(png, "IEND", "");
  return png;
}

ReportPictureEmbedder::ReportPictureEmbedder(PictureFinder find, const ReportPictureEmbedder* pageOf)
    : state_(std::make_unique<State>()) {
  state_->find = std::move(find);
  if (pageOf) state_->knownArea = pageOf->state_->Area();
}

ReportPictureEmbedder::~ReportPictureEmbedder() = default;

void ReportPictureEmbedder::Scan(std::string_view text, std::size_t offset, bool whole) {
  state_->Scan(text, offset, whole);
}

void ReportPictureEmbedder::Write(std::string_view text, std::size_t offset, bool whole,
                                  const std::function<void(std::string_view)>& put) {
  state_->Write(text, offset, whole, put);
}

void ReportPictureEmbedder::NoteRow(std::size_t offset, const std::shared_ptr<const ReportRowShape>& shape,
                                    const std::vector<std::size_t>& valueSizes) {
  if (state_->stopped) return;  // the scan reads no further
  State::Row row;
  row.begin = offset;
  row.shape = shape;
  // The values' bytes, all of them and those before the paragraph end.
  std::size_t values = 0, before = 0;
  for (std::size_t k = 0; k < valueSizes.size(); ++k) {
    if (k < shape->valuesBeforePar) before += valueSizes[k];
    values += valueSizes[k];
  }
  row.end = offset + shape->size + values;
  row.shown = shape->shown;
  for (const std::size_t k : shape->showingValues)
    if (valueSizes[k] > 0) row.shown = 1;
  if (shape->paragraphEnd) row.paragraphEnd = {offset + shape->parBegin + before, offset + shape->parEnd + before, 0};
  State& s = *state_;
  if (s.rows.empty()) s.rowAt = offset;
  s.rows.push_back(std::move(row));
}

std::size_t ReportPictureEmbedder::Needed() const { return std::min(state_->at, state_->written); }

bool ReportPictureEmbedder::PageChanged() const {
  const State& s = *state_;
  if (!s.usedArea) return false;
  const TextArea area = s.Area();
  return !s.oneArea || s.usedArea->width != area.width || s.usedArea->height != area.height;
}

std::string EmbedReportPictures(std::string_view rtf, const PictureFinder& find) {
  ReportPictureEmbedder embedder(find);
  embedder.Scan(rtf, 0, true);
  std::string out;
  embedder.Write(rtf, 0, true, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

std::optional<std::string> ReadReportPicture(const std::filesystem::path& folder, const std::string& name,
                                             std::filesystem::file_time_type notBefore) {
  if (name.empty() || name == "." || name == ".." || HasFolderPart(name)) return std::nullopt;
  const std::filesystem::path path = folder / Cp1251ToUtf8(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, ec);
  if (ec || written < notBefore) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxPictureFileBytes) return std::nullopt;
  std::string bytes;
  if (!LoadWholeFile(path, bytes) || bytes.size() > kMaxPictureFileBytes) return std::nullopt;
  return bytes;
}
