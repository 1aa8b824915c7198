// The document of an open model: what a new one holds, its folder and its files, and
// that closing it leaves nothing open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/tracks.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(ModelDocument, ANewDocumentHoldsANewModelAndNoFolder) {
  const auto doc = std::make_unique<ModelDocument>();
  EXPECT_EQ(ModelNameOf(doc->Model), "default");
  EXPECT_EQ(doc->Model.PositionCount, 37);
  EXPECT_TRUE(doc->Folder().empty());
  EXPECT_EQ(doc->Config.CfgPlayDelayMs, 100);
  EXPECT_EQ(doc->Config.CfgModelAuthor, ModelConfig().CfgModelAuthor);
  EXPECT_EQ(doc->Series().Count(), 0u);
  // Its host is a headless one of its own, speaking Russian: no other document shares it.
  const auto another = std::make_unique<ModelDocument>();
  EXPECT_NE(&doc->Host(), &another->Host());
  EXPECT_NE(&doc->Host(), &HeadlessHost());
  EXPECT_EQ(doc->Host().Language(), 0);
  // The vector table lives as long as the document: a pointer into it stays valid.
  Vector* table = doc->VectorTable();
  std::vector<Vector> other(kVectorTableSize);
  other[3].Value[0] = 2.5;
  doc->SetVectorTable(other);
  EXPECT_EQ(doc->VectorTable(), table);
  const double set = table[3].Value[0];
  EXPECT_EQ(set, 2.5);
  doc->ResetVectorTable();
  const double reset = table[3].Value[0], fresh = Vector().Value[0];
  EXPECT_EQ(reset, fresh);
}

// Every kind of file a model keeps open (a series read-write, an element table, a track, a
// CSV export under way) is closed with the document: the process holds no more descriptors
// than before it was made.
TEST(ModelDocument, ClosingADocumentWithOpenFilesLeavesNoDescriptor) {
  velt_test::TempFolder where("velt_doc");
  const int before = velt_test::OpenDescriptorCount();
  {
    velt_test::RecordingUi ui;
    ui.answers.push_back(true);  // create the model there
    auto doc = velt_test::NewDocument(&ui);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, (where.path() / "gear").string(), &error)) << error;
    SeriesStore& store = doc->Series();
    ASSERT_TRUE(ArgRecOpen(store, doc->Model.Args[0], SeriesReadWrite));
    ASSERT_TRUE(ArgRecRead(store, doc->Model_dop.TimeArg, 0));  // left open read-only
    ASSERT_TRUE(ArgRec3Open(store, doc->ElasticityTables[4], SeriesReadWrite));
    ASSERT_TRUE(PointRecOpen(store, doc->VectorTracks[12], SeriesReadWrite));
    ASSERT_TRUE(PointRecExportCsv(store, doc->Points[1], 1, 0, 5, 0));  // an export under way
    EXPECT_EQ(store.OpenFileCount(), 4);
    EXPECT_EQ(velt_test::OpenDescriptorCount(), before + 5);
  }
  EXPECT_EQ(velt_test::OpenDescriptorCount(), before);
}

// The document's files are named by its folder: two documents open the same names in two
// folders, and neither sees the other's open files.
TEST(ModelDocument, TwoDocumentsKeepTheirOwnFolderAndFiles) {
  velt_test::TempFolder where("velt_docs");
  velt_test::RecordingUi ui;
  ui.answers = {true, true};  // create a model in each folder
  auto a = velt_test::NewDocument(&ui), b = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*a, (where.path() / "one").string(), &error)) << error;
  ASSERT_TRUE(velt_test::OpenModel(*b, (where.path() / "two").string(), &error)) << error;
  EXPECT_EQ(a->Folder(), where.path() / "one");
  EXPECT_EQ(b->Folder(), where.path() / "two");
  EXPECT_EQ(a->PathOf("0.pt"), where.path() / "one" / "0.pt");
  ASSERT_TRUE(PointRecOpen(a->Series(), a->Points[0], SeriesReadWrite));
  EXPECT_EQ(PointRecState(a->Series(), a->Points[0]), SeriesState::ReadWrite);
  EXPECT_EQ(PointRecState(b->Series(), b->Points[0]), SeriesState::Closed);
  // The same record seen through another store is closed there.
  EXPECT_EQ(PointRecState(b->Series(), a->Points[0]), SeriesState::Closed);
  a->Points[0].Channels[0].CurY = 7.5;
  ASSERT_TRUE(PointRecWrite(a->Series(), a->Points[0], SeriesOpPut, 2, 0));
  a->CloseAllSeries();
  Point_K back;
  SetFixedText(back.FileName, "0.pt");
  ASSERT_TRUE(PointRecRead(b->Series(), back, 2));
  const double inB = back.Channels[0].CurY;
  EXPECT_EQ(inB, 0.0) << "b reads its own folder's file";
  SeriesStore reader(where.path() / "one");
  ASSERT_TRUE(PointRecRead(reader, back, 2));
  const double inA = back.Channels[0].CurY;
  EXPECT_EQ(inA, 7.5);
}

// What other folders keep with a document lives as long as it: each document has its own,
// made on first use, and destroying the document destroys it.
TEST(ModelDocument, AttachedStateIsTheDocumentsOwnAndGoesWithIt) {
  struct Counted {
    int value = 0;
    int* destroyed = nullptr;
    ~Counted() {
      if (destroyed) ++*destroyed;
    }
  };
  int destroyed = 0;
  auto first = std::make_unique<ModelDocument>();
  auto second = std::make_unique<ModelDocument>();
  first->Attached<Counted>().value = 5;
  first->Attached<Counted>().destroyed = &destroyed;
  EXPECT_EQ(first->Attached<Counted>().value, 5);  // the same object each time
  EXPECT_EQ(second->Attached<Counted>().value, 0);
  EXPECT_EQ(first->Attached<std::string>(), "");  // one object per type
  first.reset();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(second->Attached<Counted>().value, 0);
}

// Keys of a series file: the positions whose key flag is set, with their values.
using Keys = std::vector<std::pair<int, double>>;

void WriteLaw(const fs::path& file, int n, const Keys& keys) {
  std::string bytes(std::size_t(n) * kSeriesRecordSize, '\0');
  for (auto [i, v] : keys) {
    const int32_t flag = 1;
    std::memcpy(bytes.data() + std::size_t(i) * kSeriesRecordSize, &flag, 4);
    std::memcpy(bytes.data() + std::size_t(i) * kSeriesRecordSize + 4, &v, 8);
  }
  velt_test::WriteFileBytes(file, bytes);
}

// The keys of the file and its count of whole records.
std::pair<Keys, int> LawOf(const fs::path& file) {
  const std::string bytes = velt_test::ReadFileText(file);
  Keys keys;
  const int n = static_cast<int>(bytes.size() / kSeriesRecordSize);
  for (int i = 0; i < n; ++i) {
    int32_t flag = 0;
    double v = 0;
    std::memcpy(&flag, bytes.data() + std::size_t(i) * kSeriesRecordSize, 4);
    std::memcpy(&v, bytes.data() + std::size_t(i) * kSeriesRecordSize + 4, 8);
    if (flag) keys.emplace_back(i, v);
  }
  return {keys, n};
}

struct CountingHost : velt_test::RecordingUi {
  void PositionCountChanging() override { ++changing; }
  int changing = 0;
};

// A change of the count moves every series file of the working model, in use or not: an
// argument, a force and a moment out of use, the time, an element's law, and a force file left
// at 19 positions by an earlier count, which moves from its own count. The window side hears
// of it first. Going down to 50 would place the key at 36 of 73 nowhere (a step of 49/72 never
// lands within 0.4 of it), which the document tells before anything moves; going back to 37
// puts it at 18.
TEST(ModelDocument, AChangeOfTheCountMovesEverySeriesFromItsOwnCount) {
  velt_test::TempFolder where("velt_count");
  CountingHost host;
  host.answers.push_back(true);  // create the model there
  auto doc = velt_test::NewDocument(&host);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, (where.path() / "gear").string(), &error)) << error;
  MODEL& m = doc->Model;
  ASSERT_EQ(m.PositionCount, 37);
  ASSERT_EQ(m.ArgCount, 1);
  ASSERT_LT(m.Loads.ForceCount, 4);
  ASSERT_LT(m.Loads.MomentCount, 4);
  const std::vector<std::string> files = {"gear.a7", "gear.f3", "gear.m3", "gear.twr", "0.fw"};
  for (const std::string& f : files) WriteLaw(doc->PathOf(f), 37, {{0, 1}, {18, 5}, {36, 3}});
  WriteLaw(doc->PathOf("gear.f2"), 19, {{0, 1}, {9, 5}, {18, 3}});
  const auto dop =
      velt_test::ReadFileText(doc->PathOf("gear"
                                          "dop.a0"));

  ASSERT_TRUE(doc->SetPositionCount(m, 73));
  EXPECT_EQ(host.changing, 1);
  const Keys grown = {{0, 1}, {36, 5}, {72, 3}};
  for (const std::string& f : files) EXPECT_EQ(LawOf(doc->PathOf(f)), std::pair(grown, 73)) << f;
  EXPECT_EQ(LawOf(doc->PathOf("gear.f2")), std::pair(grown, 73));
  EXPECT_EQ(velt_test::ReadFileText(doc->PathOf("gear"
                                                "dop.a0")),
            dop)
      << "another model's series moved";

  const std::vector<LostKeys> lost = doc->KeysLostByCount(m, 50);
  ASSERT_EQ(lost.size(), files.size() + 1);
  for (const LostKeys& k : lost) EXPECT_EQ(k.positions, std::vector<int>{36}) << k.file;
  EXPECT_EQ(m.PositionCount, 73) << "only told";

  ASSERT_TRUE(doc->SetPositionCount(m, 37));
  const Keys back = {{0, 1}, {18, 5}, {36, 3}};
  for (const std::string& f : files) EXPECT_EQ(LawOf(doc->PathOf(f)), std::pair(back, 37)) << f;
  EXPECT_TRUE(doc->KeysLostByCount(m, 19).empty()) << "every other position of 37 lands on one of 19";
}

}  // namespace
