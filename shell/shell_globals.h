#pragma once
// The folding state of the main window's tool groups (1 unfolded). Memory only: every start
// is unfolded. GUI thread only. The program's other settings live in ProgramSettings, the
// run state in the engine (ContinuousPlayActive).
#include <cstdint>

extern int32_t FileGroupExpanded;
extern int32_t ModesGroupExpanded;
extern int32_t InputGroupExpanded;
extern int32_t OutputPanelExpanded;
extern int32_t StructureGroupExpanded;
extern int32_t KinematicsGroupExpanded;
extern int32_t DynamicsGroupExpanded;
