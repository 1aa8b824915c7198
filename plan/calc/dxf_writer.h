#pragma once
// The lines of a DXF text file: pairs of a group code and a value, as the program's DXF
// exports write them. A group code is right-aligned in three columns, an integer value in
// six, a coordinate has six digits after a decimal point (always ".", whatever the process
// locale). The file is an ENTITIES section only, with 3D polylines on layer "0". No Qt.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct DxfPoint {
  double x = 0, y = 0, z = 0;
};

class DxfWriter {
 public:
  // Starts the file: SECTION, ENTITIES.
  DxfWriter();

  void Code(int code);
  void Text(int code, std::string_view value);
  void Int(int code, int value);
  // A value that is not a finite number has no place in a DXF file: it is written as 0 and
  // the file is refused by Finish (a reader would take the 0 for a point of the drawing).
  void Coordinate(int code, double value);
  void Point(const DxfPoint& p);  // groups 10, 20, 30

  // A 3D polyline in colour 3 on layer "0", its own point the first vertex, then every
  // vertex, then SEQEND. Nothing for an empty list.
  void Polyline(const std::vector<DxfPoint>& vertices);

  // Ends the file (ENDSEC, EOF) and writes it in place of `path` (lines end in CR LF);
  // false with the message to show, which names the file once, when it could not be
  // created, written or closed whole, or when a coordinate was not a finite number (the
  // file is then not written: the old one stays).
  bool Finish(const std::filesystem::path& path, int language, std::string& error);

  const std::vector<std::string>& Lines() const { return lines_; }
  // Whether every coordinate given was a finite number.
  bool AllFinite() const { return allFinite_; }

 private:
  std::vector<std::string> lines_;
  bool allFinite_ = true;
};
