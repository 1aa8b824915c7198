// The whole reports of the largest model a user works with: the 49-contour model of the play
// benchmark (148 vectors, nested four-bars that share one driven crank, 721 positions) with a
// mass on every vector and four forces and four moments from series, every section of the
// report settings on, tables and pictures. The model's series and tracks are real files in a
// scratch folder, and so are the report's folders, with the program's own template; the
// pictures the windows would save beside the report are plot-like bitmaps of a window's size.
//   BM_TextReport        the whole text report into its file; target under 2 s.
//   BM_RtfReport         the whole RTF report run: "P1.txt", the merge with the pictures, the
//                        report file; target under 5 s.
// Where its time goes, each part alone:
//   BM_RtfReportData     the text of "P1.txt" (every position solved for its sections);
//   BM_RtfMerge          the template merge of that text, the report handed on in pieces and
//                        not written, without pictures;
//   BM_RtfMergePictures  the same with the pictures embedded;
//   BM_ReportPictures    reading and encoding the pictures alone (PNG at zlib's default level);
//   BM_WriteRtfFile      writing the merged report's bytes into its file and to the disk.
//   BM_ReactionsSecondMethod  the second method of the reactions alone over the cycle, which the
//                        text report's reactions table runs at every position after the group
//                        method's;
//   BM_TextReportSection, BM_RtfReportDataSection  each report with one section on alone.
// Counters: the bytes of each file (data_MB, rtf_MB, text_MB), the pictures embedded, and the
// data lines with the bytes each makes in the data file and in the report.
//
// The text report solves each position once: one walk over the cycle writes every section's
// rows at each position (the reduced loads computed once there for the reduced loads, the
// reactions and the dynamic indicators, whose later energy passes run from what the walk kept;
// the centres of mass computed once for their tables and the common centre), the first section
// straight into the report and each other into a temporary file that follows it in order. Not
// into memory: on this machine some 80 MB of new pages cost more to fault in than the walks
// they would save (a 27 MB string built by appending takes about 0.25 s, a file of it 0.03 s).
// Where its time goes now, each section alone (BM_TextReportSection): the reactions, about
// half (the second method alone, BM_ReactionsSecondMethod, is over a quarter of that), the table of
// the centres of mass, the coordinates and the vector table; most of what is not the engine is
// turning some 6 million numbers into text.
//
// Measured side by side with the build before the one walk, on one core of a shared machine
// (8 cores, load 7 to 14): the whole text report 1.8-2.1 s (2.4-3.4 s before, same conditions).
//
// Where the RTF report's time goes, with the file formats as they are: every data line of
// "P1.txt" becomes a row of the template's table, whose borders, cell widths and paragraph
// formats the template writes out in full for each row, so the report is some 17 times its
// data (BM_RtfMerge's bytes per line: about 750 bytes of report for 42 of data). The merge cuts
// each block of the template once into the pieces its lines put out and writes a line's row
// straight from them; the pictures go in as the report is written, in one pass, and that pass
// reads only the template's own text and the rows whose values are more than plain text: a row
// of plain values is known from its block's shape and the values' sizes (ReportRowShape), so
// the 1.25 million rows of numbers go to the file unread. Measured side by side with the build
// before that, on one core of the same shared machine, runs alternating: the whole report
// (BM_RtfReport) 4.0-4.4 s against 5.2-5.5 s (four runs each, load 7 to 8), 3.6-4.0 s against
// 5.2-5.9 s (load 3 to 4); each part, three runs each at load 5 to 7:
//                                         before        now
//   BM_RtfReport, the whole report        6.4-9.2 s     4.5-5.3 s
//   BM_RtfReportData, the data's text     1.5-2.0 s     1.5-2.1 s   (the same code)
//   BM_RtfMerge, the merge alone          0.95-1.31 s   0.63-0.79 s
//   BM_RtfMergePictures, with pictures    2.5-3.4 s     1.10-1.37 s
//   BM_ReportPictures, the pictures       0.26-0.33 s   0.21-0.32 s
//   BM_WriteRtfFile, the writing alone    3.2-6.1 s     3.9-4.6 s   (the same code)
// The scan for the pictures and figures (BM_RtfMergePictures less BM_RtfMerge and
// BM_ReportPictures) went from about 1.3-1.7 s to about 0.2 s. What is left of a whole report,
// each part alone: computing every position's sections for the data file (most of it the text
// of some 4 million numbers and the solves of its tables), the merge, and handing 940 MB to the
// system and the disk: about 1.3 s of the run is the system's copy of the report into its file
// cache (new pages, which on this machine kind cost more to touch than the bytes cost to copy),
// then the flush to the disk and the replacing of the earlier report. Writing the file with
// the disk's own transfers instead (O_DIRECT, 8 MB at a time) was slower here: 2.3 s for the
// 937 MB against 1.0-1.5 s through the file cache with its flush. The whole report is under
// its 5 s on this machine kind (3.6-4.5 s; 5.3 s at worst, in one run at load 7); the writing,
// bound by the report's size, is what a faster report would have to answer next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "bench/bench_support.h"
#include "engine/dynamics.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "reports/RTF/report_data.h"
#include "reports/RTF/report_pictures.h"
#include "reports/RTF/template_merge.h"
#include "reports/text/report_files.h"

namespace {

using namespace bench_support;
namespace fs = std::filesystem;

constexpr int kContours = 49;
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 700;

// A window's picture as the windows save it: a 24-bit bottom-up bitmap of a white plot with
// a grid and a curve that depends on `seed`.
std::string PlotBitmap(int seed) {
  const int w = kPictureWidth, h = kPictureHeight;
  const int rowBytes = (w * 3 + 3) / 4 * 4;
  std::string bmp(54 + std::size_t(rowBytes) * h, '\0');
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) bmp[at + b] = char((v >> (8 * b)) & 0xFF);
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put(2, std::uint32_t(bmp.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(38, 3780, 4);
  put(42, 3780, 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double curve = h / 2 + h / 3 * std::sin((x + 17.0 * seed) * kTwoPi / (w / (1 + seed % 3)));
      const bool grid = x % 64 == 0 || y % 50 == 0;
      const bool onCurve = std::abs(y - curve) < 1.5;
      const std::size_t at = 54 + std::size_t(h - 1 - y) * rowBytes + std::size_t(x) * 3;
      const unsigned char b = onCurve ? 200
                              : grid  ? 192
                                      : 255,
                          g = onCurve ? 0
                              : grid  ? 192
                                      : 255,
                          r = onCurve ? 20 * (seed % 8)
                              : grid  ? 192
                                      : 255;
      bmp[at] = char(b), bmp[at + 1] = char(g), bmp[at + 2] = char(r);
    }
  return bmp;
}

// Every section of the report settings on.
void EverySectionOn(Prn_op& po) {
  po.SecModel = po.SecArguments = po.SecParamFormula = po.SecCalcFormula = 1;
  po.SecVectorParams = po.SecVelocities = po.SecAccelerations = 1;
  po.SecCoordinates = 111;
  po.SecMasses = po.SecForces = po.SecMoments = 1;
  po.SecReducedLoads = 3;
  po.SecReactions = po.SecIncrements = po.SecDynParams = po.SecMassCentres = 1;
  po.SecDependencies = po.SecSums = po.SecAngleDiff = 1;
  SetFixedText(po.Title, "Report");
}

struct Scene {
  std::unique_ptr<ScratchDocument> scratch;
  ProgramSettings program;
  ReportDataInputs inputs;
  ReportRunHooks hooks;
  std::map<std::string, std::string> pictures;  // by name, as the data file gives it
  std::string templateBytes;
  std::string data;  // "P1.txt" of the model
  std::string error;

  Scene() {
    Model m;
    const int vectors = BuildNestedFourBars(*m.model, m.table.data(), kContours);
    AddLoads(*m.model, m.table.data(), vectors);
    EverySectionOn(m.model->PrintOptions);
    scratch = std::make_unique<ScratchDocument>("velt_bench_report", m);
    ModelDocument& doc = Doc();
    if (!WriteModelSeriesFiles(doc)) error = "series not written";
    CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, vectors);
    doc.Config.CfgUseIntermediateArgs = 0;

    const fs::path dir = scratch->dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "reports");
    program.PrintDataDir = (dir / "data").string();
    program.ReportDir = (dir / "reports").string();
    program.PrintTemplate = std::string(VELT_SOURCE_DIR) + "/resources/P1.rtf";
    program.RtfReportName = "report";
    if (!LoadWholeFile(program.PrintTemplate, templateBytes)) error = "no template";
    hooks.clock = [] { return MergeDateTime{2026, 1, 2, 3, 4}; };
    hooks.startViewer = [](const std::string&, const std::vector<std::string>&) { return ViewerStarted{true, {}}; };
    hooks.errorDialog = [this](const std::string& text) { error = text; };

    // The pictures the data file and the template name, saved beside the report as the
    // windows save them.
    SolveContext ctx(doc);
    data = ReportDataText(doc, ctx, program, inputs);
    const std::regex name("[A-Za-z_0-9]+\\.bmp");
    std::set<std::string> names;
    for (const std::string* text : {&data, &templateBytes})
      for (auto it = std::sregex_iterator(text->begin(), text->end(), name); it != std::sregex_iterator{}; ++it)
        names.insert(it->str());
    for (const std::string& n : names) {
      pictures[n] = PlotBitmap(int(pictures.size()));
      WholeFileWriter file(fs::path(program.ReportDir) / n);
      file.Write(pictures[n]);
      if (!file.Commit()) error = "picture not written";
    }
  }

  ModelDocument& Doc() { return *scratch->doc; }

  MergeEnvironment Environment() const {
    MergeEnvironment env;
    env.clock = hooks.clock;
    return env;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

double Megabytes(std::uintmax_t bytes) { return double(bytes) / 1e6; }

bool Ready(benchmark::State& state, Scene& s) {
  if (s.error.empty()) return true;
  state.SkipWithError(s.error.c_str());
  return false;
}

// The text report of the scene's model, with the report settings as they are, into `name`.
void TextReportInto(benchmark::State& state, Scene& s, const char* name) {
  const fs::path path = s.scratch->dir / name;
  for (auto _ : state) {
    SolveContext ctx(s.Doc());
    std::string error;
    if (!WriteTextReportFile(s.Doc(), ctx, path.string(), false, "|", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["text_MB"] = Megabytes(fs::file_size(path));
}

void BM_TextReport(benchmark::State& state) {
  Scene& s = TheScene();
  if (Ready(state, s)) TextReportInto(state, s, "report.txt");
}
BENCHMARK(BM_TextReport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RtfReport(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  for (auto _ : state)
    if (WriteReportData(s.Doc(), s.program, s.inputs, s.hooks) != ReportRunEnd::ReportWritten) {
      state.SkipWithError("the report was not written");
      return;
    }
  state.counters["data_MB"] = Megabytes(fs::file_size(ReportDataPath(s.program)));
  state.counters["rtf_MB"] = Megabytes(fs::file_size(ReportFilePath(s.program)));
  state.counters["pictures"] = double(s.pictures.size());
  // VELT_BENCH_KEEP_REPORT=path keeps the report, to be compared with another build's.
  if (const char* keep = std::getenv("VELT_BENCH_KEEP_REPORT"))
    fs::copy_file(ReportFilePath(s.program), keep, fs::copy_options::overwrite_existing);
}
BENCHMARK(BM_RtfReport)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RtfReportData(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  std::size_t bytes = 0;
  for (auto _ : state) {
    SolveContext ctx(s.Doc());
    bytes = ReportDataText(s.Doc(), ctx, s.program, s.inputs).size();
  }
  state.counters["data_MB"] = Megabytes(bytes);
}
BENCHMARK(BM_RtfReportData)->Unit(benchmark::kMillisecond)->Iterations(2);

void MergeInMemory(benchmark::State& state, bool withPictures) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  MergeEnvironment env = s.Environment();
  if (withPictures)
    env.pictureFile = [&s](const std::string& name) -> std::optional<std::string> {
      const auto found = s.pictures.find(name);
      if (found == s.pictures.end()) return std::nullopt;
      return found->second;
    };
  std::size_t bytes = 0;
  const MergeOutput count{[&bytes](std::string_view piece) { bytes += piece.size(); }, [&bytes] { bytes = 0; }};
  int32_t lines = 0;
  for (auto _ : state) {
    bytes = 0;
    MergeTemplateInto(s.templateBytes, s.data, lines, env, count);
  }
  state.counters["data_MB"] = Megabytes(s.data.size());
  state.counters["rtf_MB"] = Megabytes(bytes);
  // What makes the report many times its data: every data line becomes a row of the
  // template's table, its borders, cell widths and paragraph formats written out each time.
  state.counters["data_lines"] = lines;
  state.counters["rtf_bytes_per_line"] = double(bytes) / std::max(1, lines);
  state.counters["data_bytes_per_line"] = double(s.data.size()) / std::max(1, lines);
}

void BM_RtfMerge(benchmark::State& state) { MergeInMemory(state, false); }
BENCHMARK(BM_RtfMerge)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RtfMergePictures(benchmark::State& state) { MergeInMemory(state, true); }
BENCHMARK(BM_RtfMergePictures)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReportPictures(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  for (auto _ : state)
    for (const auto& [name, bytes] : s.pictures) benchmark::DoNotOptimize(EncodePng(*ReadBmp(bytes)));
  state.counters["pictures"] = double(s.pictures.size());
}
BENCHMARK(BM_ReportPictures)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WriteRtfFile(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  int32_t lines = 0;
  const std::string rtf = MergeTemplateBytes(s.templateBytes, s.data, lines, s.Environment());
  const fs::path path = s.scratch->dir / "written.rtf";
  for (auto _ : state) {
    WholeFileWriter file(path);
    file.Write(rtf);
    if (!file.Commit()) {
      state.SkipWithError("the report file was not written");
      return;
    }
  }
  state.counters["rtf_MB"] = Megabytes(rtf.size());
}
BENCHMARK(BM_WriteRtfFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// The reactions table of the text report computes every position twice, by the group method
// and again by the second method of the whole mechanism's balances; this is the second one
// alone over the cycle (the solve, the loads and the group method before it not timed).
void BM_ReactionsSecondMethod(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  ModelDocument& doc = s.Doc();
  MODEL& m = doc.Model;
  Vector* vt = doc.VectorTable();
  const int saved = m.CurrentPosition;
  for (auto _ : state) {
    SolveContext ctx(doc);
    for (int p = 0; p < m.PositionCount; ++p) {
      state.PauseTiming();
      m.CurrentPosition = p;
      (void)SolvePosition(ctx, m, vt);
      ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, vt);
      ComputeReactions(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, vt);
      state.ResumeTiming();
      ComputeReactionsAlt(ctx, m.Loads, m.Tip_Mod, p, m.ContourCount, m.ContourOrder, m.Contours, m.Units, vt);
    }
  }
  m.CurrentPosition = saved;
  state.counters["positions"] = m.PositionCount;
}
BENCHMARK(BM_ReactionsSecondMethod)->Unit(benchmark::kMillisecond)->Iterations(1);

// One section of the report settings with its code, for the sections' own times.
struct Section {
  const char* name;
  int32_t Prn_op::*field;
  int32_t code;
};
constexpr Section kSections[] = {
    {"model", &Prn_op::SecModel, 1},
    {"arguments", &Prn_op::SecArguments, 1},
    {"parameter formula", &Prn_op::SecParamFormula, 1},
    {"calculation formula", &Prn_op::SecCalcFormula, 1},
    {"masses", &Prn_op::SecMasses, 1},
    {"forces", &Prn_op::SecForces, 1},
    {"moments", &Prn_op::SecMoments, 1},
    {"vector parameters", &Prn_op::SecVectorParams, 1},
    {"velocities", &Prn_op::SecVelocities, 1},
    {"accelerations", &Prn_op::SecAccelerations, 1},
    {"coordinates", &Prn_op::SecCoordinates, 111},
    {"reduced loads", &Prn_op::SecReducedLoads, 3},
    {"reactions", &Prn_op::SecReactions, 1},
    {"increments", &Prn_op::SecIncrements, 1},
    {"dynamic parameters", &Prn_op::SecDynParams, 1},
    {"mass centres", &Prn_op::SecMassCentres, 1},
    {"dependencies", &Prn_op::SecDependencies, 1},
    {"sums", &Prn_op::SecSums, 1},
    {"angle differences", &Prn_op::SecAngleDiff, 1},
};

// The report settings with one section on alone (`section` < 0: none), put back when done.
class OneSectionOn {
 public:
  OneSectionOn(Prn_op& po, int section) : po_(po), saved_(po) {
    for (const Section& s : kSections) po.*s.field = 0;
    if (section >= 0) po.*kSections[section].field = kSections[section].code;
  }
  ~OneSectionOn() { po_ = saved_; }

 private:
  Prn_op& po_;
  const Prn_op saved_;
};

// Where the reports' time goes, section by section: each report with one section on alone
// (argument: its place in kSections; -1 none, what every report writes whatever its sections).
void BM_TextReportSection(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  const int section = int(state.range(0));
  state.SetLabel(section < 0 ? "none" : kSections[section].name);
  const OneSectionOn only(s.Doc().Model.PrintOptions, section);
  TextReportInto(state, s, "section.txt");
}
BENCHMARK(BM_TextReportSection)
    ->DenseRange(-1, int(std::size(kSections)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_RtfReportDataSection(benchmark::State& state) {
  Scene& s = TheScene();
  if (!Ready(state, s)) return;
  const int section = int(state.range(0));
  state.SetLabel(section < 0 ? "none" : kSections[section].name);
  const OneSectionOn only(s.Doc().Model.PrintOptions, section);
  std::size_t bytes = 0;
  for (auto _ : state) {
    SolveContext ctx(s.Doc());
    bytes = ReportDataText(s.Doc(), ctx, s.program, s.inputs).size();
  }
  state.counters["data_MB"] = Megabytes(bytes);
}
BENCHMARK(BM_RtfReportDataSection)
    ->DenseRange(-1, int(std::size(kSections)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
