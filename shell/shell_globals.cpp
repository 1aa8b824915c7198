/*
 * Defines the fold flags of the tool groups, each starting unfolded.
 */
#include "shell/shell_globals.h"

int32_t FileGroupExpanded = 1;
int32_t ModesGroupExpanded = 1;
int32_t InputGroupExpanded = 1;
int32_t OutputPanelExpanded = 1;
int32_t StructureGroupExpanded = 1;
int32_t KinematicsGroupExpanded = 1;
int32_t DynamicsGroupExpanded = 1;
