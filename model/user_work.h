#pragma once
// What of a model's files is the user's work. A save writes the model as it stands (its vector
// table as the walk of the cycle started from it, model/solved_table.h), and with it what the
// program works out by itself whenever it solves a position, fits a view or draws:
// the solved values, rates and accelerations, the reactions, the results of the contours'
// closure, the points a curve read or plotted and the ranges and scales of its picture, the
// plans' fitted view, counts derived from the contours. None of that is the user's: the next
// look works it out again. Whether a model holds changes a save would keep
// (UnsavedModelFiles, model/model_folder.h) compares the files with these parts cleared on
// both sides, so that looking at a model never asks to save it, while everything the user
// entered or chose (vectors and their given parameters, links, contours, arguments and their
// series, times, loads, masses, units, settings, texts) still counts.
//
// The fields are listed here, each with the reason it is the program's own; the rest of every
// record counts.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/model_record.h"
#include "model/vector_record.h"

// Clears the fields of a model record (the working model's or the intermediate model's) that
// the program works out itself.
void ClearWorkedOutFields(MODEL& model);

// Clears in a vector table (501 records) what the program works out itself: every record's
// rates, accelerations, reactions and gear-link state, the solver's scratch vector 0 whole,
// and the values of the parameters a solve of `model` sets: the unknowns of its contours, the
// parameters and link coefficients its arguments drive (and those of `intermediate`'s
// arguments, when the run applies them; null when it does not) and the parameters a link
// computes from its source.
void ClearWorkedOutFields(Vector* table, const MODEL& model, const MODEL* intermediate);
// The same in the first `count` records of a table that holds every vector `model` (and
// `intermediate`) name below `count` (SolvedVectorCount, model/solved_table.h).
void ClearWorkedOutFields(Vector* table, int count, const MODEL& model, const MODEL* intermediate);

// The user's part of a series file of `recordSize`-byte records that each start with a key
// flag (1 a value the user entered at that position, 0 a value filled in between): the
// records of the key positions whole, and of the others only their flag, since every fill
// works their values out again from the key positions. The number of records counts.
std::string SeriesKeyRecords(std::string_view bytes, std::size_t recordSize);
