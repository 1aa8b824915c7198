#include "shell/shell_globals.h"

int32_t DynParamsOff = 1;

int32_t FileGroupExpanded = 1;
int32_t ModesGroupExpanded = 1;
int32_t InputGroupExpanded = 1;
int32_t OutputPanelExpanded = 1;
int32_t StructureGroupExpanded = 1;
int32_t KinematicsGroupExpanded = 1;
int32_t DynamicsGroupExpanded = 1;

int32_t ContinuousPlayActive = 0;
int32_t ReportImagesMode = 0;
int32_t ReportWithTables = 1;
int32_t ReportWithGraphs = 1;
int32_t ReportWithPoints = 0;
std::vector<int32_t> TrackVectorList{0};
int32_t TrackVectorCount = 1;
std::vector<int32_t> PointSelection{0};
int32_t PointSelectionCount = 1;

int32_t ReportsInBackground = 0;
