#pragma once
// The reset command of the configuration menu: puts the plan, report, graph and load
// settings of a model record back to their defaults. It leaves the model header, units,
// arguments, time, contours, vectors and every config.ini setting as they are, saves
// nothing and draws nothing.
struct MODEL;

void ResetModelSettings(MODEL& model);
