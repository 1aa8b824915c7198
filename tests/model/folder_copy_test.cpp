// A copy of the model for a run of its own (CopyModelDocument) is the model as it stood when
// the copy was made: what the document's store or anything else writes into the model
// folder afterwards does not reach the copy, which a run reads on a thread of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/series.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecord = 5;  // the record of the series rewritten

// The example four-bar opened from a folder of its own, as the open command opens it; held in
// memory as a model opened from a folder the program cannot write, or not.
struct OpenedFourBar {
  velt_test::TempFolder temp{"velt_folder_copy"};
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument();

  explicit OpenedFourBar(bool heldInMemory) {
    const fs::path folder = temp.path() / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc, folder.string(), &error)) << error;
    if (heldInMemory) doc->SetFolderReadOnly(true);
  }
};

double ValueAt(SeriesStore& store, Arg& series) {
  EXPECT_TRUE(ArgRecRead(store, series, kRecord));
  return series.Curve.CurY;
}

// Rewrites record kRecord of a series of the document through its store, as the arguments
// window does.
void RewriteThroughTheStore(ModelDocument& doc, Arg& series, double value) {
  SeriesStore& store = doc.Series();
  ASSERT_TRUE(ArgRecOpen(store, series, SeriesReadWrite));
  series.Curve.CurDefined = 1;
  series.Curve.CurY = value;
  ASSERT_TRUE(ArgRecWrite(store, series, SeriesOpPut, kRecord, doc.Model.PositionCount));
  ASSERT_TRUE(ArgRecOpen(store, series, SeriesClose));
}

// Rewrites a file of the folder on the disk, as another program would: its bytes turned over.
void RewriteOnTheDisk(const fs::path& file, std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(~c);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ModelCopy, ReadsTheModelFolderAsItStoodWhenTheCopyWasMade) {
  for (bool heldInMemory : {false, true}) {
    SCOPED_TRACE(heldInMemory ? "a model held in memory" : "a model on the disk");
    OpenedFourBar o(heldInMemory);
    ModelDocument& doc = *o.doc;
    Arg& time = doc.Model.TimeArg;
    Arg& crank = doc.Model.Args[0];
    const double timeBefore = ValueAt(doc.Series(), time), crankBefore = ValueAt(doc.Series(), crank);
    ASSERT_TRUE(ArgRecOpen(doc.Series(), crank, SeriesClose));
    // The series, a vector track with its definition, an element table, a spring record and
    // the settings: each kind of file a run over the copy may open.
    const std::vector<std::string> files = {
        GetFixedText(time.FileName), GetFixedText(crank.FileName), "1.vc", "1.vcr", "0.el", "force0.spr", "config.ini"};
    std::vector<std::string> before(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(doc.Series().FileBytes(files[i], before[i])) << files[i];

    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(doc);
    RewriteThroughTheStore(doc, time, timeBefore + 0.5);
    for (std::size_t i = 1; i < files.size(); ++i) RewriteOnTheDisk(doc.PathOf(files[i]), before[i]);
    ASSERT_EQ(ValueAt(doc.Series(), time), timeBefore + 0.5);

    EXPECT_EQ(ValueAt(copy->Series(), copy->Model.TimeArg), timeBefore);
    EXPECT_EQ(ValueAt(copy->Series(), copy->Model.Args[0]), crankBefore);
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string now;
      EXPECT_TRUE(copy->Series().FileBytes(files[i], now) && now == before[i]) << files[i];
    }
  }
}

}  // namespace
