// Empty section writers until the sections land.
#include "reports/RTF/report_sections.h"

#include "model/cp1251.h"

// Supplies section writers that add no data, next to a working text escaper. The escaper converts
// to CP1251, drops control bytes and writes backslash, braces and "|" as hex escapes, which keeps
// user text from acting as RTF syntax or starting a data item.
std::string ReportUserText(const std::string& utf8) {
  std::string out;
  for (const char ch : Utf8ToCp1251(utf8)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32) continue;
    if (c == '\\') out += "\\'5c";
    else if (c == '{') out += "\\'7b";
    else if (c == '}') out += "\\'7d";
    else if (c == '|') out += "\\'7c";
    else out += ch;
  }
  return out;
}

// The parameters stay unnamed because nothing reads them; run.out is left as it was.
void WriteModelFormulaData(ReportDataRun&, int) {}
void WriteVectorLinkData(ReportDataRun&) {}
void WriteMassData(ReportDataRun&) {}
void WriteForceData(ReportDataRun&) {}
void WriteMomentData(ReportDataRun&) {}
void WriteVectorParamData(ReportDataRun&, int) {}
void WriteVectorEndData(ReportDataRun&, int) {}
void WriteDependencyData(ReportDataRun&) {}
void WriteKinDiagramData(ReportDataRun&) {}
void WriteSumData(ReportDataRun&) {}
void WriteAngleDiffData(ReportDataRun&) {}
void WriteReactionData(ReportDataRun&) {}
void WriteReducedLoadData(ReportDataRun&) {}
void WriteEnergySection(ReportDataRun&) {}
void WriteMassCentreData(ReportDataRun&) {}
void WritePointData(ReportDataRun&) {}
