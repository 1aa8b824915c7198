// The RTF template merge on a report-sized input: a template with a header, 40 sections
// of a title block and a two-column table block each, and an embedded picture of the
// given size; the data fills every table over 721 positions (361 lines a section).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "reports/RTF/template_merge.h"

namespace {

constexpr int kSections = 40;
constexpr int kRows = 361;

std::string ReportTemplate(std::size_t pictureBytes) {
  std::string t = "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Times;}{\\f3\\fcharset2 Symbol;}}\n";
  t += "{\\b #TitleData#}\\par #NameFile# #DATE#\\par\n";
  t += "{\\pict\\dibitmap0 " + std::string(pictureBytes, 'f') + "}\n";
  for (int s = 0; s < kSections; ++s) {
    const std::string title = std::to_string(2 * s + 1), table = std::to_string(2 * s + 2);
    t += "{#" + title + "#}{\\b #Name# (#Unit#)}\\par{#" + title + "#}\n";
    t += "{#" + table + "#}{\\trowd #p1#\\cell #p2#\\cell #p3#\\cell #p4#\\cell\\row}{#" + table + "#}\n";
  }
  return t + "#DelimiterOfLevels#}";
}

std::string ReportData() {
  std::string d = "|WIN:\n|0:TitleData: Report\n|0:NameFile:  four_bar\n";
  for (int s = 0; s < kSections; ++s) {
    const std::string title = std::to_string(2 * s + 1), table = std::to_string(2 * s + 2);
    d += "|" + title + ":Name:\\f3 a|" + title + ":Unit: deg\n";
    for (int i = 0; i < kRows; ++i)
      d += "|" + table + ":p1:" + std::to_string(i) + "  |" + table + ":p2:     12.34567|" + table +
           ":p3:" + std::to_string(i + kRows) + "|" + table + ":p4:    -76.54321\n";
  }
  return d + "|0:DelimiterOfLevels:   \n";
}

void BM_MergeReport(benchmark::State& state) {
  const std::string templ = ReportTemplate(static_cast<std::size_t>(state.range(0)));
  const std::string data = ReportData();
  MergeEnvironment env;
  env.clock = [] { return MergeDateTime{2024, 3, 5, 9, 7}; };
  for (auto _ : state) {
    int32_t lines = 0;
    benchmark::DoNotOptimize(MergeTemplateBytes(templ, data, lines, env));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(templ.size() + data.size()));
}
BENCHMARK(BM_MergeReport)->Arg(0)->Arg(1 << 20)->ArgNames({"picture"})->Unit(benchmark::kMillisecond);

}  // namespace
