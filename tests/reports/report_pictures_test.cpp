// The pictures of the RTF report: the bitmaps the windows save read back, and the report's
// INCLUDEPICTURE fields replaced by the pictures they name, at their size, or removed when the
// picture is not there.
#include <gtest/gtest.h>

#include <chrono>

#include <regex>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "reports/RTF/report_pictures.h"
#include "reports/RTF/template_merge.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

using velt_test::BmpBytes;
using velt_test::BmpColor;
using velt_test::BmpForm;
using velt_test::PatternBmp;

namespace {

// The \picwgoal and \pichgoal of each picture group of an RTF text, and its pixels.
struct PictureGroup {
  int pixelsWide = 0, pixelsHigh = 0;
  long long twipsWide = 0, twipsHigh = 0;
};
std::vector<PictureGroup> PictureGroups(const std::string& rtf) {
  static const std::regex head(R"(\{\\pict\\pngblip\\picw(\d+)\\pich(\d+)\\picwgoal(\d+)\\pichgoal(\d+)\r\n)");
  std::vector<PictureGroup> groups;
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), head); it != std::sregex_iterator(); ++it)
    groups.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoll((*it)[3]), std::stoll((*it)[4])});
  return groups;
}

// The report text with each picture group cut to "[picture]".
std::string WithoutPictureData(const std::string& rtf) {
  static const std::regex group(R"(\{\\pict\\pngblip[^}]*\})");
  return std::regex_replace(rtf, group, "[picture]");
}

// A page of A4 with the shipped template's margins: a text area of 9922 x 14570 twips.
const std::string kPage = "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr850\\margt1134\\margb1134 ";

std::string Field(const std::string& instruction) { return "{\\field{\\*\\fldinst " + instruction + " }{\\fldrslt }}"; }

// A link to a picture that is not there and one to a picture that is; a bookmark's two marks.
const std::string kGone = Field("INCLUDEPICTURE \"gone.bmp\" \\\\d"), kHere = Field("INCLUDEPICTURE \"here.bmp\"");
std::string MarkStart(const std::string& name) { return "{\\*\\bkmkstart " + name + "}"; }
std::string MarkEnd(const std::string& name) { return "{\\*\\bkmkend " + name + "}"; }

// Finds the picture "here.bmp" alone.
PictureFinder HereOnly(const std::string& bmp) {
  return [bmp](const std::string& name) -> std::optional<std::string> {
    if (name == "here.bmp") return bmp;
    return std::nullopt;
  };
}

}  // namespace

TEST(ReportPictures, BitmapsOfEveryStoredFormReadTopRowFirst) {
  const BmpForm forms[] = {{24, false, 3780}, {24, true, 3780}, {32, false, 3780}, {32, true, 3780}};
  for (const BmpForm& form : forms) {
    // Three pixels a row: 9 bytes of a 24-bit row padded to 12.
    const auto picture = ReadBmp(PatternBmp(3, 2, form));
    ASSERT_TRUE(picture) << form.bitsPerPixel << " " << form.topDown;
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const std::uint8_t* p = picture->rgb.data() + (y * 3 + x) * 3;
        EXPECT_EQ(p[0], static_cast<std::uint8_t>(x * 7 + y)) << x << "," << y;
        EXPECT_EQ(p[1], static_cast<std::uint8_t>(y * 13)) << x << "," << y;
        EXPECT_EQ(p[2], static_cast<std::uint8_t>(x ^ y)) << x << "," << y;
      }
  }
}

TEST(ReportPictures, ResolutionComesFromTheBitmapOr96Dpi) {
  const struct {
    int pixelsPerMetre;
    double dpi;
  } cases[] = {{3780, 96.012}, {11811, 299.999}, {0, 96}, {-5, 96}, {1'000'000, 96}};
  for (const auto& c : cases) {
    const auto picture = ReadBmp(PatternBmp(2, 2, {24, false, c.pixelsPerMetre}));
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->dpiX, c.dpi, 0.001) << c.pixelsPerMetre;
    EXPECT_NEAR(picture->dpiY, c.dpi, 0.001) << c.pixelsPerMetre;
  }
}

TEST(ReportPictures, FilesThatAreNoReadableBitmapAreRefused) {
  const std::string good = PatternBmp(4, 3);
  ASSERT_TRUE(ReadBmp(good));
  auto with = [&](std::size_t at, std::string bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no BM", with(0, "XM")},
      {"8 bits a pixel", with(28, std::string("\x08\x00", 2))},
      {"run-length compressed", with(30, std::string("\x01\x00\x00\x00", 4))},
      {"two planes", with(26, std::string("\x02\x00", 2))},
      {"core header", with(14, std::string("\x0c\x00\x00\x00", 4))},
      {"header larger than the file", with(14, std::string("\x00\x10\x00\x00", 4))},
      {"width 0", with(18, std::string("\x00\x00\x00\x00", 4))},
      {"negative width", with(18, std::string("\xff\xff\xff\xff", 4))},
      {"height 0", with(22, std::string("\x00\x00\x00\x00", 4))},
      {"wider than the largest side", with(18, std::string("\x01\x40\x00\x00", 4))},
      {"pixels past the end", with(10, std::string("\x40\x00\x00\x00", 4))},
      {"pixels inside the header", with(10, std::string("\x20\x00\x00\x00", 4))},
      {"last row cut", good.substr(0, good.size() - 1)},
      {"header cut", good.substr(0, 40)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadBmp(c.bytes)) << c.what;
}

// The shipped template's link with its key in a group (merged as "{PL_VELT.bmp}"), a plain
// link, a link after a switch, a link that Word split into runs, a picture that is not there,
// an empty name, a link into a folder of its own and another field.
TEST(ReportPictures, LinksBecomePicturesOrGoAndOtherFieldsStay) {
  const std::string bmp = PatternBmp(200, 100);
  std::vector<std::string> asked;
  const PictureFinder find = [&](const std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "PL_VELT.bmp" || name == "GrVELT_1.bmp") return bmp;
    if (name == "broken.bmp") return std::string("BM not a picture");
    return std::nullopt;
  };
  const std::string rtf =
      kPage + "A" + Field("INCLUDEPICTURE \"{PL_VELT.bmp}\" \\\\d") + "B" +
      Field("INCLUDEPICTURE \"GrVELT_1.bmp\" \\\\d") + "C" + Field("includepicture \\\\d \"GrVELT_1.bmp\"") + "D" +
      "{\\field\\flddirty{\\*\\fldinst {\\rtlch\\fcs1 \\af0 INCLUDEPICTURE \"GrVE}{\\rtlch LT_1.bmp\" "
      "\\\\* MERGEFORMAT }}{\\fldrslt {\\lang1024 }}}" +
      "E" + Field("INCLUDEPICTURE \"GrVELT_4.bmp\" \\\\d") + "F" + Field("INCLUDEPICTURE \"\" \\\\d") + "G" +
      Field("INCLUDEPICTURE \"broken.bmp\"") + "H" + Field("INCLUDEPICTURE \"C:\\\\\\\\VELT\\\\\\\\logo.bmp\" \\\\d") +
      "I" + Field("PAGE") + "}";
  const std::string report = EmbedReportPictures(rtf, find);
  EXPECT_EQ(WithoutPictureData(report), kPage + "A[picture]B[picture]C[picture]D[picture]EFGH" +
                                            Field("INCLUDEPICTURE \"C:\\\\\\\\VELT\\\\\\\\logo.bmp\" \\\\d") + "I" +
                                            Field("PAGE") + "}");
  EXPECT_EQ(asked, (std::vector<std::string>{"PL_VELT.bmp", "GrVELT_1.bmp", "GrVELT_1.bmp", "GrVELT_1.bmp",
                                             "GrVELT_4.bmp", "broken.bmp"}));
  // At 96 dpi a pixel is 15 twips.
  const std::vector<PictureGroup> groups = PictureGroups(report);
  ASSERT_EQ(groups.size(), 4u);
  for (const PictureGroup& g : groups) {
    EXPECT_EQ(g.pixelsWide, 200);
    EXPECT_EQ(g.pixelsHigh, 100);
    EXPECT_EQ(g.twipsWide, 3000);
    EXPECT_EQ(g.twipsHigh, 1500);
  }
}

// A template marks a figure (a picture with its caption or heading) with a bookmark named
// "Figure...". A figure whose pictures are all missing goes whole, taking the paragraphs its
// marks cover whole, wherever a word processor put the marks; the marks of a figure whose
// links were resolved go. Text outside a figure stays, and so does a figure that another
// picture still needs, one that would take a part of a table or leave a group open, and the
// bookmarks of a user's own link or of other names.
TEST(ReportPictures, AFigureWhosePicturesAreMissingGoesWithItsCaption) {
  const std::string bmp = PatternBmp(20, 10);
  const PictureFinder find = HereOnly(bmp);
  const std::string &gone = kGone, &here = kHere;
  const std::string logo = Field("INCLUDEPICTURE \"C:\\\\\\\\VELT\\\\\\\\logo.bmp\"");
  const std::string s = MarkStart("Figure_1"), e = MarkEnd("Figure_1");
  const struct {
    const char* what;
    std::string body, report;
  } cases[] = {
      {"marks around whole paragraphs",
       "\\pard A\\par\r\n" + s + "\\pard\\qc " + gone + "\\par\r\n\\pard\\i Caption\\par" + e + "\r\n\\pard B\\par",
       "\\pard A\\par\r\n\r\n\\pard B\\par"},
      {"marks inside the paragraphs",
       "\\pard A\\par \\pard\\qc " + s + gone + "\\par \\pard\\i Caption" + e + "\\par \\pard B\\par",
       "\\pard A\\par \\pard\\qc \\pard B\\par"},
      {"the end at the start of the next paragraph",
       "\\pard A\\par \\pard\\qc " + s + gone + "\\par \\pard\\i Caption\\par \\pard\\b " + e + "B\\par",
       "\\pard A\\par \\pard\\qc \\pard\\b B\\par"},
      {"a heading before the picture", s + "\\pard\\b Heading\\par\r\n\\pard " + gone + "\\par" + e + "\\pard B\\par",
       "\\pard B\\par"},
      {"inside a paragraph's text", "\\pard A " + s + gone + " caption" + e + " B\\par", "\\pard A  B\\par"},
      {"from a paragraph's text to the next paragraph",
       "\\pard A " + s + gone + "\\par \\pard\\i Caption\\par \\pard\\b " + e + "B\\par",
       "\\pard A \\par \\pard\\b B\\par"},
      {"a name in other letters, with blanks",
       "A" + MarkStart(" figure_x ") + gone + "Caption" + MarkEnd(" figure_x ") + "B", "AB"},
      {"a caption numbered by a field", "A" + s + gone + "Fig. " + Field("SEQ Figure") + e + "B", "AB"},
      {"nested figures", "A" + s + "Heading" + MarkStart("Figure_2") + gone + MarkEnd("Figure_2") + "Caption" + e + "B",
       "AB"},
      {"a block repeated with its figure", s + here + "Caption 1" + e + s + gone + "Caption 2" + e + "B",
       "[picture]Caption 1B"},
      {"the picture is there", "A" + s + here + "Caption" + e + "B", "A[picture]CaptionB"},
      {"another picture is there", "A" + s + gone + here + "Caption" + e + "B", "A[picture]CaptionB"},
      {"a picture held in the template", "A" + s + gone + "{\\pict\\wmetafile8 00}Caption" + e + "B",
       "A{\\pict\\wmetafile8 00}CaptionB"},
      {"a link of the user's own", "A" + s + gone + logo + "Caption" + e + "B", "A" + logo + "CaptionB"},
      {"only a link of the user's own", "A" + s + logo + "Caption" + e + "B", "A" + s + logo + "Caption" + e + "B"},
      {"a bookmark of another name", "A" + MarkStart("Plans") + gone + "Caption" + MarkEnd("Plans") + "B",
       "A" + MarkStart("Plans") + "Caption" + MarkEnd("Plans") + "B"},
      {"a start without its end", "A" + s + gone + "Caption\\par B", "A" + s + "Caption\\par B"},
      {"marks in different groups", "A{\\b " + s + gone + "Caption}" + e + "B", "A{\\b Caption}B"},
      {"a figure across table cells",
       "\\trowd\\cellx2000\\cellx4000\\pard\\intbl " + s + gone + "\\cell Caption" + e + "\\cell\\row",
       "\\trowd\\cellx2000\\cellx4000\\pard\\intbl \\cell Caption\\cell\\row"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithoutPictureData(EmbedReportPictures(kPage + c.body + "}", find)), kPage + c.report + "}") << c.what;
}

// A picture keeps its size where it fits the text area of the page and is made smaller, both
// sides alike, where it does not; a document without paper settings has RTF's letter page.
TEST(ReportPictures, PictureKeepsItsSizeUnlessThePageIsTooSmall) {
  const struct {
    std::string page;
    int width, height, pixelsPerMetre;
    long long twipsWide, twipsHigh;
  } cases[] = {
      {kPage, 600, 300, 11811, 2880, 1440},  // 300 dpi
      {kPage, 661, 100, 3780, 9915, 1500},   // just fits the 9922 twips of the text
      {kPage, 1000, 500, 3780, 9922, 4961},  // wider than the text
      {kPage, 100, 2000, 3780, 729, 14570},  // taller than the text
      {"{\\rtf1 ", 800, 100, 3780, 8640, 1080},
  };
  for (const auto& c : cases) {
    const std::string bmp = PatternBmp(c.width, c.height, {24, false, c.pixelsPerMetre});
    const std::string report =
        EmbedReportPictures(c.page + Field("INCLUDEPICTURE \"p.bmp\"") + "}", [&](const std::string&) { return bmp; });
    const std::vector<PictureGroup> groups = PictureGroups(report);
    ASSERT_EQ(groups.size(), 1u) << c.width;
    EXPECT_EQ(groups[0].pixelsWide, c.width);
    EXPECT_NEAR(groups[0].twipsWide, c.twipsWide, 1) << c.width << "x" << c.height;
    EXPECT_NEAR(groups[0].twipsHigh, c.twipsHigh, 1) << c.width << "x" << c.height;
  }
}

// Escapes, binary data and braces inside other groups do not make the scan lose its place.
TEST(ReportPictures, EscapedBracesAndBinaryDataAreNoGroups) {
  const std::string bmp = PatternBmp(2, 2);
  const std::string rtf = kPage + "\\{\\field\\} {\\bin3 {\\}x} {\\*\\x \\}}" + Field("INCLUDEPICTURE \"p.bmp\"") +
                          "{\\field{\\*\\fldinst INCLUDEPICTURE \"p.bmp\"";
  const std::string report = EmbedReportPictures(rtf, [&](const std::string&) { return bmp; });
  // The field that is never closed stays as it was.
  EXPECT_EQ(WithoutPictureData(report), kPage + "\\{\\field\\} {\\bin3 {\\}x} {\\*\\x \\}}[picture]" +
                                            "{\\field{\\*\\fldinst INCLUDEPICTURE \"p.bmp\"");
}

// The report's pictures are looked for by a bare file name in the report's folder, the name
// in the template's code page.
TEST(ReportPictures, PictureFilesAreReadByABareNameInTheFolder) {
  velt_test::TempFolder temp("velt_pictures");
  velt_test::WriteFileBytes(temp.path() / "Arg1.bmp", "one");
  velt_test::WriteFileBytes(temp.path() / "Рисунок.bmp", "two");
  fs::create_directories(temp.path() / "sub");
  velt_test::WriteFileBytes(temp.path() / "sub" / "x.bmp", "three");
  velt_test::WriteFileBytes(temp.path().parent_path() / "velt_outside.bmp", "four");
  EXPECT_EQ(ReadReportPicture(temp.path(), "Arg1.bmp"), "one");
  EXPECT_EQ(ReadReportPicture(temp.path(), Utf8ToCp1251("Рисунок.bmp")), "two");
  for (const char* name : {"", ".", "..", "sub", "sub/x.bmp", "sub\\x.bmp", "../velt_outside.bmp", "Arg2.bmp"})
    EXPECT_FALSE(ReadReportPicture(temp.path(), name)) << name;
  fs::remove(temp.path().parent_path() / "velt_outside.bmp");
}

// A picture written before the open model was put in place is another model's (or an earlier
// state's) and is not read for its report; one written since is.
TEST(ReportPictures, APictureOlderThanTheOpenModelIsNotRead) {
  velt_test::TempFolder temp("velt_pictures");
  velt_test::WriteFileBytes(temp.path() / "PL_VELT.bmp", "plan");
  const fs::file_time_type written = fs::last_write_time(temp.path() / "PL_VELT.bmp");
  EXPECT_EQ(ReadReportPicture(temp.path(), "PL_VELT.bmp", written - std::chrono::seconds(1)), "plan");
  EXPECT_EQ(ReadReportPicture(temp.path(), "PL_VELT.bmp", written), "plan");
  EXPECT_FALSE(ReadReportPicture(temp.path(), "PL_VELT.bmp", written + std::chrono::seconds(1)));
}

namespace {

// The report handed to the embedder in pieces of `step` bytes, as a merge writes it, the text
// before Needed() forgotten each time; what the embedder wrote.
std::string Piecewise(ReportPictureEmbedder& embedder, const std::string& rtf, std::size_t step) {
  std::string out, text;
  std::size_t offset = 0;
  const auto put = [&out](std::string_view piece) { out.append(piece); };
  for (std::size_t at = 0; at < rtf.size(); at += step) {
    text.append(rtf, at, step);
    embedder.Scan(text, offset, false);
    embedder.Write(text, offset, false, put);
    EXPECT_GE(embedder.Needed(), offset);
    const std::size_t done = embedder.Needed() - offset;
    text.erase(0, done);
    offset += done;
  }
  embedder.Scan(text, offset, true);
  embedder.Write(text, offset, true, put);
  return out;
}

}  // namespace

// A report read and written piece by piece while it is merged is the report embedded whole,
// byte for byte, whatever the pieces: links, figures that go or stay, nested and unclosed ones,
// binary data and a field never closed. A page setting that comes after a picture was written
// asks for the report to be made again, for the page it has.
TEST(ReportPictures, AReportWrittenPieceByPieceIsTheWholeOnesBytes) {
  const std::string bmp = PatternBmp(700, 40), small = PatternBmp(9, 5);
  const PictureFinder find = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "here.bmp") return bmp;
    if (name == "small.bmp") return small;
    return std::nullopt;
  };
  const std::string &gone = kGone, &here = kHere;
  const std::string s = MarkStart("Figure_1"), e = MarkEnd("Figure_1");
  std::string body = "\\pard A\\par\r\n" + s + "\\pard\\qc " + gone + "\\par\r\n\\pard\\i Caption\\par" + e +
                     "\r\n\\pard B\\par \\pard\\qc " + s + gone + "\\par \\pard\\i Caption\\par \\pard\\b " + e +
                     "B\\par" + s + here + "Caption 1" + e + s + gone + "Caption 2" + e + "A" + s + "Heading" +
                     MarkStart("Figure_2") + gone + MarkEnd("Figure_2") + "Caption" + e +
                     "{\\bin3 {\\}x} {\\*\\x \\}}" + "\\trowd\\cellx2000\\pard\\intbl " + s + gone + "\\cell Caption" +
                     e + "\\cell\\row";
  for (int k = 0; k < 40; ++k)
    body += "{\\b row " + std::to_string(k) + "}\\par\r\n" + Field("INCLUDEPICTURE small.bmp");
  const std::string reports[] = {
      kPage + body + "}",
      kPage + body + "A" + s + gone + "Caption\\par B}",                          // a start without its end
      kPage + body + "{\\field{\\*\\fldinst INCLUDEPICTURE \"here.bmp\"" + body,  // a field never closed
  };
  for (const std::string& rtf : reports)
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{5000}}) {
      ReportPictureEmbedder embedder(find);
      EXPECT_EQ(Piecewise(embedder, rtf, step), EmbedReportPictures(rtf, find)) << step;
      EXPECT_FALSE(embedder.PageChanged());
    }

  // The page, narrower than the wide picture, is set after it.
  const std::string late = "{\\rtf1 " + here + "{\\sectd\\paperw5000\\margl500\\margr500 }" + here + "}";
  ReportPictureEmbedder first(find);
  const std::string written = Piecewise(first, late, 100);
  EXPECT_TRUE(first.PageChanged());
  EXPECT_NE(written, EmbedReportPictures(late, find));
  ReportPictureEmbedder again(find, &first);
  EXPECT_EQ(Piecewise(again, late, 100), EmbedReportPictures(late, find));
  EXPECT_FALSE(again.PageChanged());
}

// The merge puts the pictures in as it writes the report; when the page is set after a picture,
// the report is made again, and it is the merged report with its pictures embedded after.
TEST(ReportPictures, TheMergePutsThePicturesInForTheReportsPage) {
  const std::string bmp = PatternBmp(700, 40);
  const PictureFinder find = HereOnly(bmp);
  for (const std::string page : {"", "{\\sectd\\paperw5000\\margl500\\margr500 }"}) {
    const std::string templateText =
        "{\\rtf1 {#1#}{}{\\pard #A# " + Field("INCLUDEPICTURE \"#P#\"") + "\\par}{#1#}{}" + page + "}";
    const std::string data = "|1:A:x|1:P:here.bmp\n|1:A:y|1:P:gone.bmp\n|1:A:z|1:P:here.bmp\n";
    int32_t lines = 0;
    const std::string plain = MergeTemplateBytes(templateText, data, lines);
    MergeEnvironment env;
    env.pictureFile = find;
    const std::string merged = MergeTemplateBytes(templateText, data, lines, env);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(PictureGroups(merged).size(), 2u);
    EXPECT_EQ(merged, EmbedReportPictures(plain, find)) << page;
  }
}

// The rows that the merge writes for a block's data lines are not read again when their values
// are plain text: the merged report is still its text without pictures, embedded afterwards,
// whatever the rows stand in (a figure that goes, one that loses only its marks, a figure whose
// marks stand in their paragraphs, a hidden group, a page set in them) and whatever their values
// hold (empty ones, ones right after a brace, the characters of a figure's mark or a picture's
// link, control words, braces, line breaks), in a report long enough to be handed on in pieces.
TEST(ReportPictures, RowsOfTheMergeReadAsTheWholeReport) {
  const std::string bmp = PatternBmp(30, 20);
  const PictureFinder find = HereOnly(bmp);
  const std::string &gone = kGone, &here = kHere;
  // A table row for each line of block 5, as the program's template writes one; a paragraph for
  // each line of block 6. Before each block a key whose line lets the text before it out first.
  const std::string tableRows =
      "#K5#{#5#}{}\\trowd\\cellx2000\\cellx4000\r\n\\pard\\intbl {#a#}\\cell\\pard\\intbl "
      "{#b#}\\cell\\row\r\n{#5#}{}";
  const std::string paragraphRows = "#K6#{#6#}{}\\pard #a# and {\\i #b#}\\par\r\n{#6#}{}";
  const auto figure = [&](const std::string& name, const std::string& inside) {
    return MarkStart(name) + "\\pard\\qc " + gone + "\\par " + inside + "\\pard\\i Caption\\par" + MarkEnd(name) +
           "\r\n";
  };
  std::string manyLines = "|0:K5:\n";
  for (int k = 0; k < 20000; ++k) manyLines += "|5:a:" + std::to_string(k) + "|5:b:" + std::to_string(k * 7) + "\r\n";
  manyLines += "|0:K6:\n";
  for (int k = 0; k < 20000; ++k) manyLines += "|6:b:" + std::to_string(k) + "\r\n";
  const struct {
    const char* what;
    std::string templ, data;
  } cases[] = {
      {"table rows in a figure that loses its marks, paragraphs in one that goes",
       kPage + figure("Figure_1", tableRows) + figure("Figure_2", paragraphRows) + "\\pard B\\par}",
       "|0:K5:\n|5:a:1|5:b:2\n|5:a:3|5:b:4\n|0:K6:\n|6:a:x|6:b:y\n|6:a:z\n"},
      {"a figure whose end stands at the start of the paragraph after rows",
       kPage + "\\pard A " + MarkStart("Figure_1") + gone + "\\par " + paragraphRows + "\\pard\\b " +
           MarkEnd("Figure_1") + "B\\par}",
       "|0:K6:\n|6:a:x|6:b:y\n|6:a:z|6:b:w\n"},
      {"empty values, also right after a brace", kPage + figure("Figure_1", tableRows + paragraphRows) + here + "}",
       "|0:K5:\n|5:b:2\n|5:a:\n|0:K6:\n|6:b:\n|6:a:q\n"},
      {"values holding the characters of marks, links, control words and braces",
       kPage + MarkStart("Figure_1") + tableRows + "\\pard " + gone + "\\par" + paragraphRows + MarkEnd("Figure_1") +
           "}",
       "|0:K5:\n|5:a:{\\*\\bkmkend Figure_1}|5:b:\\par\n|5:a:{\\field{\\*\\fldinst INCLUDEPICTURE \"here.bmp\"}}\n"
       "|5:a:plain|5:b:again\n|0:K6:\n|6:a:a}b|6:b:\\*\\bkmkstart Figure_1\n|6:a:x|EOL:y\n|6:a:plain\n"},
      {"rows that end their paragraph or not",
       kPage + "\\pard A\\par " + MarkStart("Figure_1") + gone + "\\par #K9#{#9#}{}\\pard #a#\\par #b#\r\n{#9#}{}" +
           MarkEnd("Figure_1") + "\\par B\\par}",
       "|0:K9:\n|9:a:x\n|9:a:y|9:b:z\n"},
      {"values that would continue a control word",
       kPage + "\\pard A " + MarkStart("Figure_1") + gone +
           "\\par #K8#{#8#}{}\\pard x\\par#a#\\sect\r\n{#8#}{}\\pard\\b " + MarkEnd("Figure_1") + "B\\par}",
       "|0:K8:\n|8:a:\n|8:a:\n|8:a:d\n"},
      {"rows in a hidden group",
       kPage + "{\\*\\private #K9#{#9#}{}\\pard #a# x\r\n{#9#}{}}" + figure("Figure_1", "") + "}",
       "|0:K9:\n|9:a:x\n|9:a:z\n"},
      {"rows that set the page, with no page set before them",
       "{\\rtf1 #K7#{#7#}{}\\pard\\margl3000\\margr#a#00 row\\par\r\n{#7#}{}" + here + "}", "|0:K7:\n|7:a:4\n|7:a:9\n"},
      {"many rows, handed on in pieces", kPage + figure("Figure_1", tableRows) + paragraphRows + here + "}", manyLines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t lines = 0;
    const std::string plain = MergeTemplateBytes(c.templ, c.data, lines);
    MergeEnvironment env;
    env.pictureFile = find;
    EXPECT_EQ(MergeTemplateBytes(c.templ, c.data, lines, env), EmbedReportPictures(plain, find));
  }

  // A value that spells a figure's end mark is text: the figure around its row still goes whole.
  int32_t lines = 0;
  MergeEnvironment env;
  env.pictureFile = find;
  EXPECT_EQ(MergeTemplateBytes(kPage + "\\pard A\\par " + figure("Figure_1", paragraphRows) + "\\pard B\\par}",
                               "|0:K6:\n|6:a:{\\*\\bkmkend Figure_1}|6:b:x\n|6:a:y\n", lines, env),
            kPage + "\\pard A\\par \r\n\\pard B\\par}");
}
