#pragma once
// Reads a DXF file with an independent reader (Debian's python3-ezdxf, through
// tests/support/dxf_dump.py): a strict read, then its audit. Each polyline becomes one
// entry (layer, 3D flag, vertices).
#include <QProcess>
#include <QString>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velt_test {

struct DxfPolylineRead {
  std::string layer;
  bool is3d = false;
  std::vector<std::array<double, 3>> vertices;
};

struct DxfRead {
  bool ran = false;   // the interpreter was found and started
  int exitCode = -1;  // 0 read and audited, 2 audit errors, 3 unreadable
  std::string output;
  std::vector<DxfPolylineRead> polylines;
  int otherEntities = 0;
};

// Debian's own interpreter, where python3-ezdxf lives (another python3 may come first on
// the PATH); empty when there is none.
inline QString DebianPython() {
  if (std::filesystem::exists("/usr/bin/python3")) return "/usr/bin/python3";
  return {};
}

inline DxfRead ReadDxf(const std::filesystem::path& file) {
  DxfRead r;
  const QString python = DebianPython();
  if (python.isEmpty()) return r;
  QProcess p;
  p.start(python, {QString::fromStdString(std::string(VELT_SOURCE_DIR) + "/tests/support/dxf_dump.py"),
                   QString::fromStdString(file.string())});
  if (!p.waitForFinished(60000)) return r;
  r.ran = true;
  r.exitCode = p.exitCode();
  r.output = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
  if (r.exitCode != 0) return r;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string first;
    in >> first;
    if (first == "OTHER") {
      ++r.otherEntities;
      continue;
    }
    DxfPolylineRead pl;
    pl.layer = first;
    int is3d = 0, count = 0;
    in >> is3d >> count;
    pl.is3d = is3d != 0;
    for (int i = 0; i < count; ++i) {
      std::array<double, 3> v{};
      in >> v[0] >> v[1] >> v[2];
      pl.vertices.push_back(v);
    }
    r.polylines.push_back(pl);
  }
  return r;
}

}  // namespace velt_test
