#pragma once
// DXF export of the contours at the solved position ("zor_dxf.dxf" in the model folder):
// one 3D polyline per contour of the solving order, through the contour's start point and
// the ends of its vectors in list order. A contour that failed to close shows its break
// vector lengthened by the change it needs; a contour that starts at the end of another
// vector starts where the plans draw it, at that vector's end. No Qt.
#include <filesystem>
#include <string>
#include <vector>

#include "plan/calc/dxf_writer.h"

class ModelDocument;
struct MODEL;
struct Vector;

constexpr const char* kContourDxfFileName = "zor_dxf.dxf";

// The vertices of every contour of the solving order, in that order, from the vectors'
// current values.
std::vector<std::vector<DxfPoint>> ContourPolylines(const MODEL& model, const Vector* table);

// Writes the file in place of `path`; false with the message to show in `error` (it names
// the file once) when it could not be written, or when a vertex is not a finite point (the
// reason then names the vector, or the contour whose start it is, and the model's
// position); the old file is then as it was.
bool ExportDxf(const MODEL& model, const Vector* table, const std::filesystem::path& path, int language,
               std::string& error);
// The same for the open model, into its folder.
bool ExportDxf(const ModelDocument& doc, std::string& error);
