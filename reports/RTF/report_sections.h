#pragma once
// The section writers of the RTF report's data file "P1.txt": each appends its lines (Windows-1251
// bytes, every line ended by "\r\n") to the run's text. They step and solve the model's positions
// through the run's solve context; the caller gives the model's position back afterwards.
#include <string>

class ModelDocument;
class SolveContext;
struct ProgramSettings;

struct ReportDataRun {
  ModelDocument& doc;
  SolveContext& ctx;
  const ProgramSettings& program;  // ReportWithGraphs, ReportWithTables, ReportWithPoints
  std::string& out;                // the data file's text so far
};

// Escapes a user text (UTF-8: a title, a name, a memo line) for "P1.txt": Windows-1251 bytes,
// with "\", "{", "}" as RTF escapes, "|" so that it never starts an item, and bytes 0-31 dropped.
std::string ReportUserText(const std::string& utf8);

void WriteModelFormulaData(ReportDataRun& run, int mode);
void WriteMassData(ReportDataRun& run);
void WriteForceData(ReportDataRun& run);
void WriteMomentData(ReportDataRun& run);
void WriteVectorParamData(ReportDataRun& run, int mode);
void WriteVectorEndData(ReportDataRun& run, int mode);
void WriteDependencyData(ReportDataRun& run);
void WriteKinDiagramData(ReportDataRun& run);
// The dynamic indicators have no table in the report: with graphs, the line that places the
// dynamic parameters graph (the window's picture).
void WriteDynParamGraphData(ReportDataRun& run);
void WriteSumData(ReportDataRun& run);
void WriteAngleDiffData(ReportDataRun& run);
void WriteReactionData(ReportDataRun& run);
void WriteReducedLoadData(ReportDataRun& run);
void WriteEnergySection(ReportDataRun& run);
void WriteMassCentreData(ReportDataRun& run);
void WritePointData(ReportDataRun& run);
