#pragma once
// Model folders for the report tests: a copy of an example opened into a document, cut down
// to a few positions when a test wants a small cycle, and the report run into a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "reports/text/text_report.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watt_six_bar.h"
#include "texts/lang_text.h"

namespace report_test {

namespace fs = std::filesystem;

inline fs::path ExampleFolder(const std::string& name) { return fs::path(VELT_SOURCE_DIR) / "examples" / name; }

// Every section switch of the report settings off.
inline void AllSectionsOff(Prn_op& po) {
  po.SecModel = po.SecArguments = po.SecParamFormula = po.SecCalcFormula = 0;
  po.SecVectorParams = po.SecCoordinates = po.SecVelocities = po.SecAccelerations = 0;
  po.SecAngleDiff = po.SecDependencies = po.SecSums = po.SecIncrements = 0;
  po.SecMasses = po.SecForces = po.SecMoments = po.SecReducedLoads = 0;
  po.SecMassCentres = po.SecDynParams = po.SecReactions = po.SecDxf = 0;
}

// A copy of examples/<name> in a temporary folder (also the program folder), open in a
// document reporting to a recording host.
class OpenExample {
 public:
  explicit OpenExample(const std::string& name = "four_bar") {
    fs::create_directories(temp_.path() / "home");
    if (const char* old = std::getenv("VELT_HOME")) hadHome_ = true, oldHome_ = old;
    setenv("VELT_HOME", (temp_.path() / "home").c_str(), 1);
    folder_ = temp_.path() / name;
    std::error_code ec;
    fs::copy(ExampleFolder(name), folder_, fs::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << ec.message();
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc_, folder_.string(), &error)) << error;
    AllSectionsOff(doc_->Model.PrintOptions);
    SetFixedText(doc_->Model.PrintOptions.Title, "kinem.rep");
  }
  ~OpenExample() {
    doc_.reset();
    if (hadHome_)
      setenv("VELT_HOME", oldHome_.c_str(), 1);
    else
      unsetenv("VELT_HOME");
  }

  ModelDocument& Doc() { return *doc_; }
  const fs::path& Folder() const { return folder_; }
  velt_test::RecordingUi& Ui() { return ui_; }

  // Cuts the cycle to n positions spread over the same turn (the series are resampled).
  void Resample(int n) {
    MODEL& m = doc_->Model;
    const int old = m.PositionCount;
    for (int i = 0; i < m.ArgCount; ++i) ASSERT_TRUE(ArgRecResample(doc_->Series(), m.Args[i], n, old));
    ASSERT_TRUE(ArgRecResample(doc_->Series(), m.TimeArg, n, old));
    m.PositionCount = n;
  }

  // The report file's bytes for the document as it stands.
  std::string FileReport(const std::string& separator = "|") {
    SolveContext ctx(*doc_);
    const fs::path path = temp_.path() / "report.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(WriteTextReport(*doc_, ctx, f, separator));
    std::fclose(f);
    std::string bytes;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) bytes.append(buf, n);
      std::fclose(in);
    }
    return bytes;
  }

  std::vector<std::string> ScreenReport(bool append = false, std::vector<std::string> lines = {}) {
    SolveContext ctx(*doc_);
    ReportToPanel(*doc_, ctx, "|", 0, lines, append);
    return lines;
  }

 private:
  velt_test::TempFolder temp_{"velt_report"};
  velt_test::RecordingUi ui_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument(&ui_);
  fs::path folder_;
  bool hadHome_ = false;
  std::string oldHome_;
};

// The crank angle and the rocker angle (vectors 1 and 3) of examples/four_bar at position p
// of n positions over one turn, by the closed form.
struct FourBarAngles {
  double crank, rocker;
};
inline FourBarAngles FourBarClosedForm(int p, int n) {
  const double a = 0.1, b = 0.3, c = 0.25, d = 0.3;
  const double th = kTwoPi * p / (n - 1);
  const double ax = a * std::cos(th), ay = a * std::sin(th);
  const double ex = d - ax, ey = -ay, e = std::hypot(ex, ey);
  const double along = (b * b - c * c + e * e) / (2 * e);
  const double across = std::sqrt(b * b - along * along);
  const double bx = ax + (along * ex - across * ey) / e, by = ay + (along * ey + across * ex) / e;
  return {th, std::atan2(-by, d - bx)};
}

// The report's lines as UTF-8, split at CR LF (the file must hold no bare LF).
inline std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(Cp1251ToUtf8(line));
      line.clear();
      ++i;
    } else {
      EXPECT_NE(bytes[i], '\n') << "bare line feed at byte " << i;
      line += bytes[i];
    }
  }
  lines.push_back(Cp1251ToUtf8(line));
  return lines;
}

// The index of the first line holding `piece` from line `from` on, or -1.
inline int FindLine(const std::vector<std::string>& lines, const std::string& piece, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].find(piece) != std::string::npos) return i;
  return -1;
}

// The index of the first line starting with `prefix`, or -1.
inline int FindStart(const std::vector<std::string>& lines, const std::string& prefix) {
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return -1;
}

inline std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Every table the report settings window offers.
inline void EveryTableOn(Prn_op& po) {
  AllSectionsOff(po);
  po.SecModel = po.SecArguments = po.SecParamFormula = po.SecCalcFormula = 1;
  po.SecVectorParams = po.SecVelocities = po.SecAccelerations = 1;
  po.SecCoordinates = 111;
  po.SecMasses = po.SecForces = po.SecMoments = 1;
  po.SecReducedLoads = 3;
  po.SecReactions = po.SecIncrements = po.SecDynParams = po.SecMassCentres = 1;
  po.SecDependencies = po.SecSums = po.SecAngleDiff = 1;
}

// Copies curve 0 of a graph set into curve 1, on vector 2 and the given component.
template <class Set>
inline void SecondCurve(Set& set, int component) {
  set.CurveCount = 2;
  set.Curves[1] = set.Curves[0];
  set.Curves[1].YVector = 2;
  set.Curves[1].YComponent = component;
}

// An example with every table of the report switched on, as shipped.
struct ExampleWithEveryTable : OpenExample {
  explicit ExampleWithEveryTable(const std::string& name) : OpenExample(name) {
    EveryTableOn(Doc().Model.PrintOptions);
  }
};

// The four-bar cut to five positions (the value tables then have two column groups and an
// empty cell) with something in every table: masses on three links, two centres on the
// coupler, a force, a moment, two curves in each graph set, the kinematic diagram to a scale;
// planar, or read as a spatial model (every beta 0).
struct FourBarWithEveryTableFilled : OpenExample {
  explicit FourBarWithEveryTableFilled(bool spatial) {
    Resample(5);
    MODEL& m = Doc().Model;
    if (spatial) m.Tip_Mod = 1;
    EveryTableOn(m.PrintOptions);
    Vector* t = Doc().VectorTable();
    for (int v = 1; v <= 3; ++v) {
      Mass& mass = t[v].MassProps;
      mass.CentreCount = v == 2 ? 2 : 1;
      mass.Masses[0] = 1.0 + v;
      mass.Masses[1] = 0.5;
      mass.Radius[0] = 0.05 * v;
      mass.Radius[1] = 0.02;
      mass.Angle1[0] = 0.1;
      mass.Inertia[2] = 0.01 * v;
    }
    m.Loads.ForceCount = 1;
    Force_1& f = m.Loads.Forces[0];
    f.DirVector = 2;
    f.AngleA = 1.5;
    f.ApplVector = 3;
    f.PointR = 0.05;
    m.Loads.MomentCount = 1;
    m.Loads.Moments[0].ApplVector = 1;
    SecondCurve(m.Loads.ReducedLoads, 1);
    SecondCurve(m.SumSet, 1);
    SecondCurve(m.DependencySet, 0);
    SecondCurve(m.AngleSet, 1);
    m.KinDiagramSet.TableScale = 2;
  }
};

// The Watt six-bar (two contours, a pin that two vectors of one body share) cut to four
// positions, with every table switched on: its reaction tables have the pin's rows.
struct WattSixBarWithEveryTable : OpenExample {
  WattSixBarWithEveryTable() {
    std::string error;
    EXPECT_TRUE(velt_test::MakeWattSixBar(Doc(), &error)) << error;
    Resample(4);
    EveryTableOn(Doc().Model.PrintOptions);
  }
};

}  // namespace report_test
