#include "plan/calc/dxf_writer.h"

#include <charconv>
#include <cmath>

#include "model/text_utils.h"

DxfWriter::DxfWriter() {
  Text(0, "SECTION");
  Text(2, "ENTITIES");
}

void DxfWriter::Right(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  lines_.push_back(std::move(text));
}

void DxfWriter::Code(int code) { Right(std::to_string(code), 3); }

void DxfWriter::Text(int code, std::string_view value) {
  Code(code);
  lines_.emplace_back(value);
}

void DxfWriter::Int(int code, int value) {
  Code(code);
  Right(std::to_string(value), 6);
}

void DxfWriter::Coordinate(int code, double value) {
  Code(code);
  char buf[400];
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, std::isfinite(value) ? value : 0.0, std::chars_format::fixed, 6);
  lines_.emplace_back(ec == std::errc() ? std::string(buf, end) : std::string("0.000000"));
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

bool DxfWriter::Finish(const std::filesystem::path& path, std::string& error) {
  Text(0, "ENDSEC");
  Text(0, "EOF");
  TextFileWriter out(path);
  for (const std::string& line : lines_) out.WriteLine(line);
  if (out.Close()) return true;
  error = out.Error();
  return false;
}
