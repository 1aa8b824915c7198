#pragma once
// DXF export of the parameter-dependency curves ("zor_gr.dxf" in the model folder): an
// ENTITIES section of 3D polylines, each curve at its own Z level (100 x its index), first
// the frame of every curve's ranges, then the curve position by position (a segment from
// the point before in line view, a cross of two 4-unit strokes in points view). X and Y are
// the plotted values in the graph's display units. Every entity is on layer "0"; numbers are
// written with "." as the decimal point in any locale. No Qt.
#include <filesystem>
#include <string>

class ModelDocument;
class SolveContext;

constexpr const char* kGraphDxfFileName = "zor_gr.dxf";

// Writes the file for the dependency set of the document's model within the run `ctx`,
// solving every position of the cycle once for the frames and once per curve for the
// curves. The model is left at the position it had, solved again. False, with the message
// to show in `error` (it names the file once), when the file could not be created, written or closed, or when a value
// to be written is not a finite number (the reason names the curve, its vector and the position; the file is not
// written).
bool ExportGraphDxf(ModelDocument& doc, SolveContext& ctx, const std::filesystem::path& path, std::string& error);
