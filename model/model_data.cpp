/*
 * Defines the single instances of the program-wide model objects and texts, and gives access to
 * the working model's vector table.
 */
#include "model/model_data.h"

// Defined in the order of construction; destruction runs in reverse.
MODEL Model;
MODEL Model_dop;
ED_IZM_E PowerUnits;
DVS Chambers[ChamberCount];
Point_K Points[UserPointCount];
Point_K VectorTracks[VectorTrackCount];
Arg2 DampingTables[ElementTableCount];
Arg2 ElasticityTables[ElementTableCount];
ZAV_RV ReactionsGraph;
Spring Springs[SpringCount];

std::string ModelFolder;
std::string RtfReportName;
std::string TitlePrefix;
std::string ViewerProgram;
std::string PrintDataDir;
std::string PrintTemplate;
std::string ProgramDir;
std::string ReportDir;
std::string TempDir;
std::string RunStartText;

std::vector<Vector> ModelVectors(VectorTableSize);

Vector* ModelVectorTable() { return ModelVectors.data(); }

void ResetModelVectorTable() {
    // Records are assigned in place without resizing, so pointers taken from ModelVectorTable stay
    // valid across a reset.
    for (Vector& v : ModelVectors) v = Vector();
}
