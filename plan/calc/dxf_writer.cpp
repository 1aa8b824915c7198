/*
 * Gathers the whole DXF text in memory as alternating group-code and value lines: the constructor
 * opens the section, later calls append to it, and the disk is not touched until Finish.
 */
#include "plan/calc/dxf_writer.h"

#include <cmath>

#include "model/c_format.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

DxfWriter::DxfWriter() {
  Text(0, "SECTION");
  Text(2, "ENTITIES");
}

void DxfWriter::Code(int code) { lines_.push_back(CFormat("%3d", code)); }

void DxfWriter::Text(int code, std::string_view value) {
  Code(code);
  lines_.emplace_back(value);
}

void DxfWriter::Int(int code, int value) {
  Code(code);
  lines_.push_back(CFormat("%6d", value));
}

void DxfWriter::Coordinate(int code, double value) {
  Code(code);
  // The flag is never set back, so one bad coordinate condemns the whole file; the 0.0 only keeps
  // code and value lines paired.
  if (!std::isfinite(value)) allFinite_ = false;
  lines_.push_back(CFormat("%.6f", std::isfinite(value) ? value : 0.0));
}

void DxfWriter::Point(const DxfPoint& p) {
  Coordinate(10, p.x);
  Coordinate(20, p.y);
  Coordinate(30, p.z);
}

void DxfWriter::Polyline(const std::vector<DxfPoint>& vertices) {
  if (vertices.empty()) return;
  Text(0, "POLYLINE");
  Text(8, "0");
  Int(62, 3);
  // Group 66 with 1 announces that VERTEX entities follow, up to SEQEND.
  Int(66, 1);
  Point(vertices.front());
  Int(70, 8);
  for (const DxfPoint& v : vertices) {
    Text(0, "VERTEX");
    Text(8, "0");
    Int(62, 3);
    Point(v);
    Int(70, 32);
  }
  Text(0, "SEQEND");
}

bool DxfWriter::Finish(const std::filesystem::path& path, int language, std::string& error) {
  // The closing groups stay in lines_ even when Finish fails, so call it once per writer, after
  // the last polyline.
  Text(0, "ENDSEC");
  Text(0, "EOF");
  if (!allFinite_) {
    error = LangText(language, ProgramMessage::DxfNotWritten,
                     {path.string(), LangText(language, ProgramMessage::DxfCoordinateNotFinite)});
    return false;
  }
  TextFileWriter out(path, language);
  for (const std::string& line : lines_) out.WriteLine(line);
  if (out.Close()) return true;
  error = out.Error();
  return false;
}
