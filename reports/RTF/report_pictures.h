#pragma once
// The pictures of the RTF report, embedded in the report itself: the windows save their
// pictures as Windows bitmaps beside the report, and the merged report's INCLUDEPICTURE
// fields are replaced by the pictures they name, encoded as PNG inside the RTF (\pngblip) at
// their size. So every word processor shows them, and the report keeps them when it is copied
// to another folder or machine. A field whose picture is not there is removed, so no empty
// frame is left, and with it the caption and heading that the template ties to the picture, so
// no caption stands alone. Standard library only, and zlib for the PNG's compression and
// checksums.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A picture read from a bitmap: its pixels, top row first, three bytes (red, green, blue) a
// pixel, and its resolution in dots per inch.
struct BitmapPicture {
  int width = 0;
  int height = 0;
  double dpiX = 96;
  double dpiY = 96;
  std::vector<std::uint8_t> rgb;
};

// The largest side of a picture that is read, in pixels.
constexpr int kMaxPictureSide = 16384;

// Reads an uncompressed Windows bitmap of 24 or 32 bits a pixel (bottom-up or top-down), the
// form the windows save. Nothing for any other file, or one whose header does not fit its
// bytes. A resolution that the file does not give (or an implausible one) is 96 dpi.
std::optional<BitmapPicture> ReadBmp(std::string_view bytes);

// The picture as a PNG file (8-bit RGB, its resolution in a pHYs chunk, compressed with
// deflate).
std::string EncodePng(const BitmapPicture& picture);

// Finds the bytes of a picture by the name an INCLUDEPICTURE field gives (Windows-1251, as the
// template spells it, a bare file name); nothing when there is no such picture.
using PictureFinder = std::function<std::optional<std::string>(const std::string& name)>;

// The report with every INCLUDEPICTURE field that names a picture by a bare file name replaced
// by that picture (a \pict group of the PNG, at the picture's size in twips from its pixels
// and resolution, made smaller where it would not fit the page's text area), or removed when
// `find` gives nothing for the name or bytes that are no readable bitmap (an empty name
// included). A field that names a file in a folder of its own is the user's own link and
// stays as it is, and so does every other field.
//
// A template ties a caption or heading to its picture by a figure: a bookmark whose name begins
// with "Figure" (in any letter case) around the picture's link and its caption or heading. A
// figure that holds a missing picture and no other picture (no picture found, no link of the
// user's, no picture of the template's own) leaves the report whole, and where its marks stand
// inside paragraphs, as a word processor puts them, the paragraphs it covers go whole. A figure
// that would take a part of a table, or whose marks stand in different groups, loses only its
// missing links. The marks of a figure with a link the program resolved never reach the report;
// other bookmarks, and figures around only the user's links, stay as they are.
std::string EmbedReportPictures(std::string_view rtf, const PictureFinder& find);

// A row that the merge writes once for each data line of a block: the block's fixed pieces of
// RTF with a value between each two. Its shape is read once for all its rows; a row whose values
// are all plain (IsPlainRowValue) is then known to the embedder from its shape and the values'
// sizes, and its bytes are not read again. A shape is had only by pieces that hold no field, no
// bookmark, no picture and no binary data, close every group they open and no other, and read
// the same whatever plain text stands between them (no control word, "\'" escape or group's
// first word runs up to a value); nothing otherwise, and such rows are read as they come.
struct ReportRowShape;
std::shared_ptr<const ReportRowShape> ReadReportRowShape(const std::vector<std::string>& pieces);

// A value that can stand in a row of a shape: no "{", "}" or "\" (which could make a group or a
// control word), no line break.
bool IsPlainRowValue(std::string_view value);

// EmbedReportPictures over a report while it is being written, so that the report is read once,
// as it comes, and written once, with its pictures, without ever being held whole. Each call is
// given the report from `offset` on, as far as it is written (`whole` on the last calls, when
// it is complete); the text must begin at or before Needed(). Scan reads it; Write hands the
// report with its pictures to `put`, piece by piece, in order, as far as nothing that comes
// later can change it. The pieces make EmbedReportPictures of the whole report, unless
// PageChanged: a setting of the page came after a picture was written for the page as it stood,
// and the report must be made again by an embedder that knows the page (`pageOf`, the first).
class ReportPictureEmbedder {
 public:
  explicit ReportPictureEmbedder(PictureFinder find, const ReportPictureEmbedder* pageOf = nullptr);
  ~ReportPictureEmbedder();
  ReportPictureEmbedder(const ReportPictureEmbedder&) = delete;
  ReportPictureEmbedder& operator=(const ReportPictureEmbedder&) = delete;

  void Scan(std::string_view text, std::size_t offset, bool whole);
  void Write(std::string_view text, std::size_t offset, bool whole, const std::function<void(std::string_view)>& put);
  std::size_t Needed() const;
  bool PageChanged() const;
  // The report holds, from `offset` on, a row of `shape` whose plain values have these sizes, in
  // the order of the pieces: the scan takes what it holds from the shape, when it comes to it
  // at a token's start. Rows are noted in their order in the report, before the text that holds
  // them is scanned.
  void NoteRow(std::size_t offset, const std::shared_ptr<const ReportRowShape>& shape,
               const std::vector<std::size_t>& valueSizes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The bytes of the picture `name` (Windows-1251) in `folder`: nothing when the name is empty
// or has a folder part, or the file is not there, cannot be read or is larger than a bitmap of
// the largest side could be; nor when it was written before `notBefore` (the moment the open
// model was put in place: a picture older than that is another model's, or an earlier state's).
std::optional<std::string> ReadReportPicture(
    const std::filesystem::path& folder, const std::string& name,
    std::filesystem::file_time_type notBefore = std::filesystem::file_time_type::min());
