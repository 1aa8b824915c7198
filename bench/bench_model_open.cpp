// Reading a model: the record and vector table checks that every open runs, and the open of
// a whole model folder, for nested four-bar models of growing size (49 contours is the most a
// model holds); and the copy of an open model that a run on a thread of its own computes on
// (CopyModelDocument), made on the GUI thread before the run starts: it reads the whole model
// folder into memory and takes the walk's history of a cycle of 721 positions.
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "model/folder_copy.h"
#include "model/model_folder.h"
#include "model/model_record.h"
#include "texts/lang_text.h"

using namespace bench_support;

namespace {

// A nested four-bar model of n contours named "bench".
void BuildNamed(Model& w, int contours) {
  BuildNestedFourBars(*w.model, w.table.data(), contours);
  std::strcpy(w.model->ModelName, "bench");
}

void BM_ParseModelRecord(benchmark::State& state) {
  Model w;
  BuildNamed(w, int(state.range(0)));
  const std::string record(reinterpret_cast<const char*>(w.model.get()), sizeof(MODEL));
  const std::string table(reinterpret_cast<const char*>(w.table.data()), w.table.size() * sizeof(Vector));
  auto parsed = std::make_unique<MODEL>();
  std::vector<Vector> parsedTable(kVectorTableSize);
  std::string why;
  for (auto _ : state) {
    if (!ParseModelRecord(record.data(), record.size(), ModelRecordKind::Model, *parsed, 0, &why) ||
        !ParseVectorTable(table.data(), table.size(), parsedTable.data(), 0, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(parsed.get());
    benchmark::DoNotOptimize(parsedTable.data());
  }
}

void BM_OpenModelFolder(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::filesystem::path dir = FreshScratchFolder("velt_bench_open", "_" + std::to_string(n));
  const std::string folder = (dir / "bench").string();
  {
    Model w;
    BuildNamed(w, n);
    ScratchDocument source("velt_bench_open_source", w);
    std::string error;
    if (!CreateModelFolder(*source.doc, folder, "author", "title", &error)) state.SkipWithError(error.c_str());
  }
  auto doc = std::make_unique<ModelDocument>();
  std::string error;
  for (auto _ : state) {
    if (OpenModelFolderAsking(*doc, folder, &error) != OpenOutcome::Opened) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  doc.reset();
  std::filesystem::remove_all(dir);
}

// A model folder of n nested four-bars over 721 positions, opened, its cycle walked once (the
// history keeps the walk's states), then copied with its files read at the copy (1) or when
// first opened (0). Measured on this 8-core virtual machine with other builds running: 35 to
// 70 ms reading the files at the copy (1,182 files, 61 MB, of which the 501 vector tracks
// 53 MB; the time goes to reading them and to the kernel mapping their new pages), and
// without them (the records, the table and the walk's history) 0.09 ms with 1 contour and
// 0.19 ms with 49.
void BM_CopyModelDocument(benchmark::State& state) {
  const int n = int(state.range(0));
  const FolderRead read = state.range(1) != 0 ? FolderRead::AtCopy : FolderRead::WhenOpened;
  const std::filesystem::path dir = FreshScratchFolder("velt_bench_copy", "_" + std::to_string(n));
  const std::string folder = (dir / "bench").string();
  auto doc = std::make_unique<ModelDocument>();
  std::string error;
  {
    Model w;
    BuildNamed(w, n);
    ScratchDocument source("velt_bench_copy_source", w);
    if (!CreateModelFolder(*source.doc, folder, "author", "title", &error) ||
        OpenModelFolderAsking(*doc, folder, &error) != OpenOutcome::Opened) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  {
    // The series under the names the open gave them, served from memory.
    MODEL& m = doc->Model;
    const char* names[] = {"angle", "rate", "accel"};
    for (int i = 0; i < 3; ++i) Values()[m.Args[i].FileName] = Values()[names[i]];
    Values()[m.TimeArg.FileName] = Values()["time"];
    SolveContext run(*doc);
    run.ReadSeries = &ReadMemory;
    run.FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
    for (int p = 0; p < kPositions; ++p) {
      m.CurrentPosition = p;
      if (!SolvePosition(run, m, doc->VectorTable())) {
        state.SkipWithError("a position was not solved");
        return;
      }
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(CopyModelDocument(*doc, read));
  doc.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_CopyModelDocument)
    ->ArgNames({"contours", "read_at_copy"})
    ->ArgsProduct({{1, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseModelRecord)->ArgName("contours")->Arg(1)->Arg(10)->Arg(49)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenModelFolder)->ArgName("contours")->Arg(1)->Arg(49)->Unit(benchmark::kMillisecond);
