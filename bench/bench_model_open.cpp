// Reading a model: the record and vector table checks that every open runs, and the open of
// a whole model folder, for nested four-bar models of growing size (49 contours is the most a
// model holds).
#include <cstring>
#include <string>

#include "bench/bench_support.h"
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

}  // namespace

BENCHMARK(BM_ParseModelRecord)->ArgName("contours")->Arg(1)->Arg(10)->Arg(49)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenModelFolder)->ArgName("contours")->Arg(1)->Arg(49)->Unit(benchmark::kMillisecond);
