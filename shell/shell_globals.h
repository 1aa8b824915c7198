#pragma once
// Program-wide values that the main window gives their start values: the switch that keeps
// the dynamic-parameters commands off, the folding flags of the tool groups, the report
// choices and the selection lists of the report window, the run state and the setting of
// print.cfg that has no home elsewhere. GUI thread only.
#include <cstdint>
#include <vector>

// 1 (always): the dynamic-parameters, elasticity, damping, elements and synthesis commands
// stay disabled; the report window reads it too.
extern int32_t DynParamsOff;

// Folding state of the tool groups (1 unfolded). Memory only: every start is unfolded.
extern int32_t FileGroupExpanded;
extern int32_t ModesGroupExpanded;
extern int32_t InputGroupExpanded;
extern int32_t OutputPanelExpanded;
extern int32_t StructureGroupExpanded;
extern int32_t KinematicsGroupExpanded;
extern int32_t DynamicsGroupExpanded;

extern int32_t ContinuousPlayActive;   // the run window plays continuously
extern int32_t ReportImagesMode;
extern int32_t ReportWithTables;
extern int32_t ReportWithGraphs;
extern int32_t ReportWithPoints;
extern std::vector<int32_t> TrackVectorList;  // vectors whose tracks the report lists
extern int32_t TrackVectorCount;
extern std::vector<int32_t> PointSelection;   // points the report lists
extern int32_t PointSelectionCount;

// print.cfg line 1: 1 opens finished reports in the background.
extern int32_t ReportsInBackground;
