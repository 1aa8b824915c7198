#pragma once
// The program-wide model data: the working model and the model of intermediate positions,
// the vector table kept beside the working model, the power units, the engine-chamber
// diagrams, the point and vector-end tracks, the element tables, the reactions graph set,
// the springs and the program-wide texts. Each exists once for the whole run and every
// window, the engine and the file operations reach it directly (GUI thread only).
//
// They are built in the order they are declared here and destroyed in reverse order. A
// series file still open at exit is left to the end of the process.
#include <string>
#include <vector>

#include "model/config_ini.h"  // CfgModelAuthor, CfgModelTitle, CfgTextReportName, CfgBackgroundPicture
#include "model/dvs.h"
#include "model/graph_records.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/series3.h"
#include "model/tracks.h"
#include "model/units.h"
#include "model/vector_record.h"

constexpr int ChamberCount = 4;          // engine-chamber diagrams
constexpr int UserPointCount = 20;       // user points
constexpr int VectorTrackCount = 501;    // end-point track of vector i at index i
constexpr int ElementTableCount = 50;    // elasticity and damping tables each
constexpr int SpringCount = 4;           // one spring per force record

extern MODEL Model;                                  // the working model
extern MODEL Model_dop;                              // the model of the intermediate positions
extern ED_IZM_E PowerUnits;
extern DVS Chambers[ChamberCount];
extern Point_K Points[UserPointCount];
extern Point_K VectorTracks[VectorTrackCount];
extern Arg2 DampingTables[ElementTableCount];        // damping coefficient tables ("%d.dm")
extern Arg2 ElasticityTables[ElementTableCount];     // stiffness tables ("%d.el")
extern ZAV_RV ReactionsGraph;
extern Spring Springs[SpringCount];

// Program-wide texts (UTF-8). The main window gives them their start values.
extern std::string ModelFolder;      // full path of the open model folder
extern std::string RtfReportName;    // base name of the RTF report
extern std::string TitlePrefix;      // first part of the main window's caption
extern std::string ViewerProgram;    // the program that opens reports and the manual
extern std::string PrintDataDir;
extern std::string PrintTemplate;
extern std::string ProgramDir;
extern std::string ReportDir;
extern std::string TempDir;
extern std::string RunStartText;     // date and time at start, prefix of the clock

// The vector table of the working model: 501 records, vector i at index i (entry 0 is the
// solver's scratch). The record's own reference field stays 0; this table is "the table of
// Model". It keeps its storage for the whole run, so pointers into it stay valid; opening
// or importing a model refills it.
extern std::vector<Vector> ModelVectors;

// The vector table of `Model` (501 records).
Vector* ModelVectorTable();

// Puts every record of the vector table back to a default-constructed Vector.
void ResetModelVectorTable();
