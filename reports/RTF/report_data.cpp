#include "reports/RTF/report_data.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "model/c_format.h"
#include "model/clamp_count.h"
#include "model/cp1251.h"
#include "model/document_host.h"
#include "model/file_set.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "model/report_folders.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "reports/RTF/report_pictures.h"
#include "reports/RTF/report_sections.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Fixed Russian texts of the data file, as Windows-1251 bytes.
std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// A table value: fixed point with 5 digits after it, at most 13 significant digits (larger
// values go to exponent form), right-aligned in 13 characters; a value that rounds to zero
// without a sign; blanks for a value that is not finite.
std::string TableValue(double v) {
  if (!std::isfinite(v)) return std::string(13, ' ');
  if (std::fabs(v) >= 1e8) return CFormat("%13.13g", v);
  const std::string s = CFormat("%13.5f", v);
  return s == "     -0.00000" ? "      0.00000" : s;
}

// Kind letter and index letter of an argument kind; kinds 9-11 (links of r, alpha, beta)
// take the letters of the quantity they link.
char KindLetter(int kind) {
  static const char letters[] = "r a b V wawbW eaeb";
  if (kind >= 9 && kind <= 11) kind -= 9;
  return kind >= 0 && kind <= 8 ? letters[2 * kind] : ' ';
}
char IndexLetter(int kind) {
  static const char letters[] = "r a b V wawbW eaeb";
  return kind >= 0 && kind <= 8 ? letters[2 * kind + 1] : ' ';
}
// Greek letters go to the Symbol font: the kinds that are not a multiple of 3.
bool SymbolKind(int kind) { return kind % 3 != 0; }

struct UnitOf {
  std::string text;  // Windows-1251
  double factor;
};
UnitOf KindUnit(const ED_IZM& u, int kind) {
  switch (kind) {
    case 0:
    case 9:
      return {W(LengthUnitText(u)), LengthUnitFactor(u)};
    case 1:
    case 2:
    case 10:
    case 11:
      return {W(AngleUnitText(u)), AngleUnitFactor(u)};
    case 3:
      return {W(VelocityUnitText(u)), VelocityUnitFactor(u)};
    case 4:
    case 5:
      return {W(AngularVelocityUnitText(u)), AngularVelocityUnitFactor(u)};
    case 6:
      return {W(AccelerationUnitText(u)), AccelerationUnitFactor(u)};
    case 7:
    case 8:
      return {W(AngularAccelerationUnitText(u)), AngularAccelerationUnitFactor(u)};
    default:
      return {std::string(), 1.0};
  }
}

// A value table of one series over n positions, two positions a line (block `block`).
void SeriesTable(std::string& out, SeriesStore& store, Arg& series, int n, double factor, int block) {
  const std::string b = "|" + std::to_string(block) + ":";
  auto value = [&](int p) {
    if (!ArgRecRead(store, series, p)) return std::string(13, ' ');
    return TableValue(series.Curve.CurY * factor);
  };
  const int rows = (n + 1) / 2;
  for (int i = 0; i < rows; ++i) {
    out += b + "p1:" + CFormat("%-3d", i) + b + "p2:" + value(i);
    if (i + rows < n)
      out += b + "p3:" + CFormat("%-3d", i + rows) + b + "p4:" + value(i + rows);
    else
      out += b + "p3: " + b + "p4: ";
    out += "\r\n";
  }
}

void Arguments(std::string& out, ModelDocument& doc, const ProgramSettings& program) {
  MODEL& m = doc.Model;
  const bool tables = program.ReportWithTables == 1;
  const int count = ClampCount(m.ArgCount, kModelArgCount);
  const int n = ClampCount(m.PositionCount, kMaxPositionCount);
  for (int k = 1; k <= count; ++k) {
    Arg& a = m.Args[k - 1];
    const int kind = a.ParamKind;
    const UnitOf unit = KindUnit(m.Units, kind);
    out += "|2:ArgNumb:" + CFormat("%3d", k) + " ";
    if (program.ReportWithGraphs == 1) out += "|2:ArgI:Arg" + std::to_string(k) + ".bmp";
    if (tables) {
      const std::string f3 = SymbolKind(kind) ? "\\f3 " : "";
      out += "|2:ArgTip:" + f3 + KindLetter(kind);
      out += "|2:ArgVect:" + CFormat("%-3d", a.VectorNo);
      out += "|2:ArgEdIzm: " + unit.text + " ";
      out += "|2:ArgTip1:" + f3 + KindLetter(kind);
      if (SymbolKind(kind)) out += m.Tip_Mod == 1 ? IndexLetter(kind) : ' ';
      out += "|2:ArgVect1:" + CFormat("%-3d", a.VectorNo);
      out += "|2:ArgEdIzm1: " + unit.text;
    }
    out += "\r\n";
    if (tables) SeriesTable(out, doc.Series(), a, n, unit.factor, 3);
  }
  const std::string time = W(TimeUnitText(m.Units));
  out += W("|4:Twork:(основных аргументов) ") + "|4:TimeEdIzm:" + time + "|4:TimeEdIzm1:" + time + "\r\n";
  if (tables) SeriesTable(out, doc.Series(), m.TimeArg, n, TimeUnitFactor(m.Units), 5);
}

void IntermediateArguments(std::string& out, ModelDocument& doc, const ProgramSettings& program) {
  MODEL& intermediateModel = doc.Model_dop;
  const ED_IZM& units = doc.Model.Units;  // the display units are the model's
  const bool tables = program.ReportWithTables == 1;
  const int count = ClampCount(intermediateModel.ArgCount, kModelArgCount);
  const int n = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
  for (int k = 1; k <= count; ++k) {
    Arg& a = intermediateModel.Args[k - 1];
    const int kind = a.ParamKind;
    const UnitOf unit = KindUnit(units, kind);
    const std::string f3 = SymbolKind(kind) ? "\\f3 " : "";
    out += count == 1 ? W("|2:ArgNumb:Промежуточный 1") : W("|2:ArgNumb: Промежуточный ") + CFormat("%3d", k);
    out += "|2:ArgTip:" + f3 + KindLetter(kind);
    out += "|2:ArgVect:" + CFormat("%-3d", a.VectorNo);
    out += "|2:ArgEdIzm:" + unit.text;
    out += "|2:ArgTip1:" + f3 + KindLetter(kind);
    out += "|2:ArgVect1:" + CFormat("%-3d", a.VectorNo);
    out += "|2:ArgEdIzm1:" + unit.text + "\r\n";
    if (tables) SeriesTable(out, doc.Series(), a, n, unit.factor, 3);
  }
  const std::string time = W(TimeUnitText(units));
  out += W("|4:Twork:(промежуточных аргументов(вложенный цикл))") + "|4:TimeEdIzm:" + time + "|4:TimeEdIzm1:" + time +
         "\r\n";
  if (tables) SeriesTable(out, doc.Series(), intermediateModel.TimeArg, n, TimeUnitFactor(units), 5);
}

void Memo(std::string& out, const char* item, const char* heading, const std::vector<std::string>& lines) {
  out += W(std::string(item) + " " + heading + " ") + "\r\n";
  for (const std::string& line : lines) out += std::string(item) + " " + ReportUserText(line) + "\r\n";
}

}  // namespace

fs::path ReportDataPath(const ProgramSettings& program) { return fs::path(program.PrintDataDir) / kReportDataFileName; }

fs::path ReportFilePath(const ProgramSettings& program) {
  return fs::path(program.ReportDir) / (program.RtfReportName + ".rtf");
}

bool IsPlainReportName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == '/' || c == '\\') return false;
  }
  return true;
}

bool CheckReportFolders(DocumentHost& host, const ProgramSettings& program, int language, const ReportRunHooks& hooks) {
  MissingReportPlace first;
  const std::string missing = MissingReportPlaces(program, ReportPlaces::WholeRun, language, &first);
  if (missing.empty()) return true;
  host.Status(0, first.text);
  host.Status(1, first.path);
  const std::string message = LangText(language, ProgramMessage::ReportFoldersMissing, {missing});
  if (hooks.errorDialog)
    hooks.errorDialog(message);
  else
    host.Message(message);
  return false;
}

namespace {

// A bound of the data file's size, taken at once: the text grows to tens of megabytes, and a
// string that doubles copies itself into new memory, which the system provides page by page at
// a cost that outweighs the copy; memory taken and never written costs nothing. About 64 bytes
// a vector's line of a table over the positions, for each such table on; at most 256 MB, past
// which the text grows as it comes.
std::size_t DataSizeBound(const ModelDocument& doc, const SolveContext& ctx) {
  const MODEL& m = doc.Model;
  const Prn_op& po = m.PrintOptions;
  const int tables = (po.SecVectorParams == 1) + (po.SecVelocities == 1) + (po.SecAccelerations == 1) +
                     (po.SecCoordinates % 10 == 1) + (po.SecCoordinates / 10 % 10 == 1) +
                     (po.SecCoordinates / 100 % 10 == 1) + 2 * (po.SecReactions == 1);
  int lines = 0;
  for (int i = 0; i < ClampCount(m.ContourCount, kModelContourCount); ++i) {
    const int c = m.ContourOrder[i];
    if (c >= 1 && c < kModelContourCount) lines += 1 + ClampCount(m.Contours[c].VectorCount, kContourVectorMax);
  }
  const bool inter = ctx.Settings.UseIntermediateArgs != 0 && ctx.IntermediateModel != nullptr;
  const std::size_t steps =
      std::size_t(ClampCount(m.PositionCount, kMaxPositionCount)) *
      std::size_t(inter ? std::max(1, ClampCount(doc.Model_dop.PositionCount, kMaxIntermediatePositionCount)) : 1);
  return std::min(std::size_t(256) << 20,
                  (std::size_t(1) << 20) + steps * std::size_t(lines) * 64 * std::size_t(tables));
}

}  // namespace

std::string ReportDataText(ModelDocument& doc, SolveContext& ctx, const ProgramSettings& program,
                           const ReportDataInputs& inputs) {
  KeepCurrentPositions keep(doc);
  MODEL& m = doc.Model;
  const Prn_op& po = m.PrintOptions;
  std::string out;
  out.reserve(DataSizeBound(doc, ctx));
  out = "|WIN:\r\n";
  out += "|0:TitleData: " + ReportUserText(GetFixedText(po.Title)) + "\r\n";
  out += "|0:NameFile:  " + ReportUserText(GetFixedText(m.ModelName)) + "\r\n";
  out += "|0:NameAvtor: " + ReportUserText(doc.Config.CfgModelAuthor) + "\r\n";
  out += "|0:NameTema:  " + ReportUserText(doc.Config.CfgModelTitle) + "\r\n";
  if (po.SecModel == 1) {
    out += W("#ПАРАМЕТРЫ МОДЕЛИ #") + "\r\n";
    out += W(m.Tip_Mod == 1 ? "|1:PlPr: пространственная" : "|1:PlPr: плоская");
    out += "|1:NumbCont:" + CFormat("%-3d", m.ContourCount);
    out += "|1:NumbArg:" + CFormat("%-3d", m.ArgCount);
    out += "|1:NumbVect:" + CFormat("%-3d", m.ActiveVectorCount);
    out += "|1:NumbForce:" + CFormat("%-3d", m.Loads.ForceCount);
    out += "|1:NumbCalk:" + CFormat("%-3d", m.PositionCount);
    out += "|1:NumbMoment:" + CFormat("%-3d", m.Loads.MomentCount);
    out += "|1:PL_VELT1:PL_VELT.bmp\r\n";
  }
  if (po.SecArguments == 1) {
    out += W("#АРГУМЕНТЫ МОДЕЛИ #") + "\r\n";
    Arguments(out, doc, program);
  }
  if (doc.Model_dop.PrintOptions.SecArguments == 1) IntermediateArguments(out, doc, program);
  out += "|0:DelimiterOfLevels:   \r\n";

  ReportDataRun run{doc, ctx, program, out};
  if (po.SecParamFormula == 1) WriteModelFormulaData(run, 0);
  if (po.SecCalcFormula == 1) WriteModelFormulaData(run, 1);
  if (po.SecMasses == 1) WriteMassData(run);
  if (po.SecForces == 1) WriteForceData(run);
  if (po.SecMoments == 1) WriteMomentData(run);
  if (po.SecVectorParams == 1) WriteVectorParamData(run, 0);
  if (po.SecVelocities == 1) WriteVectorParamData(run, 1);
  if (po.SecAccelerations == 1) WriteVectorParamData(run, 2);
  const int c = po.SecCoordinates;
  if (c % 10 == 1) WriteVectorEndData(run, 0);
  if (c / 10 % 10 == 1) WriteVectorEndData(run, 1);
  if (c / 100 % 10 == 1) WriteVectorEndData(run, 2);
  if (po.SecDependencies == 1) WriteDependencyData(run);
  if (po.SecIncrements == 1) WriteKinDiagramData(run);
  if (po.SecSums == 1) WriteSumData(run);
  if (po.SecAngleDiff == 1) WriteAngleDiffData(run);
  if (po.SecReactions == 1) WriteReactionData(run);
  if (po.SecReducedLoads == 1 || po.SecReducedLoads == 3) WriteReducedLoadData(run);
  if (po.SecReducedLoads == 2 || po.SecReducedLoads == 3) WriteEnergySection(run);
  if (po.SecDynParams == 1) WriteDynParamGraphData(run);
  if (po.SecMassCentres == 1) WriteMassCentreData(run);
  if (program.ReportWithPoints == 1) WritePointData(run);

  if (inputs.comments) Memo(out, "|92:Comment:", "Пояснения:", inputs.commentLines);
  if (inputs.conclusions) Memo(out, "|93:Com_final:", "Выводы:", inputs.conclusionLines);
  return out;
}

ReportRunEnd WriteReportData(ModelDocument& doc, const ProgramSettings& program, const ReportDataInputs& inputs,
                             const ReportRunHooks& hooks) {
  DocumentHost& host = doc.Host();
  const int lang = inputs.language;
  // Step 1: the series of the model filled between their key positions.
  std::vector<std::string> notFilled;
  if (!FillModelSeries(doc.Series(), doc.Model, &notFilled)) {
    std::string names;
    for (const std::string& name : notFilled) names += (names.empty() ? "" : ", ") + name;
    host.Message(LangText(lang, ProgramMessage::SeriesFilesDamaged, {names}));
  }

  if (!CheckReportFolders(host, program, lang, hooks)) return ReportRunEnd::ChecksFailed;

  const fs::path dataPath = ReportDataPath(program);
  // The data file is the program's own: a failure names its folder, which the user chose.
  const std::string dataFolder = dataPath.parent_path().string();
  // The data as written into "P1.txt": the merge takes them from here, not read back.
  std::string dataText;
  {
    // "P1.txt" is started first, so that a folder it cannot be written in stops the run before
    // the sections are computed; it takes its new text only when all of it is written, so a
    // run that fails or stops on the way leaves the earlier data as they were.
    WholeFileWriter data(dataPath);
    if (!data.IsOpen()) {
      host.Message(LangText(lang, ProgramMessage::ReportDataNotWritten, {dataFolder, data.Reason(lang)}));
      return ReportRunEnd::DataNotWritten;
    }
    SolveContext ctx(doc);
    dataText = ReportDataText(doc, ctx, program, inputs);
    data.Write(dataText);
    if (!data.Commit()) {
      host.Message(LangText(lang, ProgramMessage::ReportDataNotWritten, {dataFolder, data.Reason(lang)}));
      return ReportRunEnd::DataNotWritten;
    }
    ShowRunProblems(ctx.Problems, host, lang);
  }

  const fs::path reportPath = ReportFilePath(program);
  MergeEnvironment env;
  env.clock = hooks.clock;
  env.fontToUse = hooks.fontToUse;
  // The pictures that the windows saved beside the report go into the report itself.
  // Only pictures saved since the open model was put in place: a picture left by another model
  // never goes into this one's report.
  env.pictureFile = [folder = fs::path(program.ReportDir), since = doc.ModelPlacedAt()](const std::string& name) {
    return ReadReportPicture(folder, name, since);
  };
  int32_t lines = 0;
  RtfTemplateMergeBytes(dataText, program.PrintTemplate, reportPath, lines, env);

  ViewerStarted started;
  if (hooks.startViewer) started = hooks.startViewer(program.ViewerProgram, {reportPath.string()});
  // The report is complete: the box names its whole path, so that it can be opened by hand.
  if (!started.started && hooks.reportErrorBox) {
    std::error_code ec;
    const fs::path whole = fs::absolute(reportPath, ec).lexically_normal();
    hooks.reportErrorBox(LangText(lang, ProgramMessage::ReportViewerNotStarted, {program.ViewerProgram}) + "\n" +
                         LangText(lang, ProgramMessage::ReportWrittenTo, {(ec ? reportPath : whole).string()}));
  }
  return ReportRunEnd::ReportWritten;
}
