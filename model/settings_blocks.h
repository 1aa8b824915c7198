#pragma once
// Settings blocks that travel inside every model record and so inside its file: what the
// reports contain and where they go (`Prn_op`), and how the plan windows show the mechanism
// (`PLAN_POL`). The struct bytes are the file layout; the windows read and write the fields.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 4)

constexpr int kPrintTitleSize = 44;

struct Prn_op {
  char Title[kPrintTitleSize];  // report title (Windows-1251)
  int32_t Reserved44;
  int32_t ToScreen;    // 1: report to the screen panel
  int32_t OutputMode;  // 0 no file, 1 text file, 2 RTF report, 3 both
  int32_t Reserved56;
  int32_t PositionsMode;  // 0 all positions, 1 the selected ones
  int32_t VectorsMode;    // 0 all vectors, 1 the selected ones
  int32_t Reserved68[2];
  // Report sections: 1 on, 0 off, except the two codes noted.
  int32_t SecModel;
  int32_t SecArguments;
  int32_t SecParamFormula;
  int32_t SecCalcFormula;
  int32_t SecVectorParams;
  int32_t SecCoordinates;  // 1 coordinates + 10 velocity projections + 100 acceleration projections
  int32_t SecVelocities;
  int32_t SecAccelerations;
  int32_t SecAngleDiff;
  int32_t SecDependencies;
  int32_t SecSums;
  int32_t SecIncrements;
  int32_t SecMasses;
  int32_t SecForces;
  int32_t SecMoments;
  int32_t SecReducedLoads;  // 1 reduced loads + 2 energy characteristics
  int32_t SecMassCentres;
  int32_t SecDynParams;
  int32_t SecReactions;
  int32_t SecDxf;

  Prn_op();
};

constexpr int kPlanPositionFlagCount = 200;  // positions 0-199 have a selection flag
constexpr int kPlanVectorFlagCount = 51;

struct PLAN_POL {
  int32_t PositionsMode;     // 0 all positions, 1 the selected ones
  int32_t VectorsMode;       // 0 all vectors, 1 the selected ones
  int32_t OverlayMode;       // 0 positions drawn over one another, 1 one at a time
  int32_t NumberVectors;     // 1: vector numbers on the plan
  int32_t GridAxes;          // 2 none, 3 grid, 4 axes, 5 grid and axes
  int32_t ColourByPosition;  // 1: colour by positions or contours
  int32_t ScaleMode;         // 0 fit the whole model, 1 fixed scale segment
  int32_t PositionSelected[kPlanPositionFlagCount];
  int32_t VectorSelected[kPlanVectorFlagCount];
  int32_t DrawRect[4];  // left, right, top, bottom, px
  int32_t MouseMode;
  int32_t Reserved1052;
  int32_t ZoomFrame[4];  // corners of the zoom frame, px
  double FitCentreX;     // screen point of the fitted centre
  double FitCentreY;
  double ViewOrigin[3];  // screen projection of the view centre
  double Reserved1112[2];
  double Scale;      // pixels per metre
  double ScaleY;     // vertical fit scale
  double ViewAlpha;  // view angles, rad
  double ViewBeta;
  double ViewRotation[3][3];  // rotation matrix of the view
  double ViewCentre[3];       // m
  double ModelCentre[3];      // centre of the model's extent, m
  double Reserved1280;
  double Extent[6];  // x min, x max, y min, y max, z min, z max, m

  PLAN_POL();
};

#pragma pack(pop)

static_assert(sizeof(Prn_op) == 156);
static_assert(offsetof(Prn_op, Title) == 0);
static_assert(offsetof(Prn_op, Reserved44) == 44);
static_assert(offsetof(Prn_op, ToScreen) == 48);
static_assert(offsetof(Prn_op, OutputMode) == 52);
static_assert(offsetof(Prn_op, Reserved56) == 56);
static_assert(offsetof(Prn_op, PositionsMode) == 60);
static_assert(offsetof(Prn_op, VectorsMode) == 64);
static_assert(offsetof(Prn_op, Reserved68) == 68);
static_assert(offsetof(Prn_op, SecModel) == 76);
static_assert(offsetof(Prn_op, SecArguments) == 80);
static_assert(offsetof(Prn_op, SecParamFormula) == 84);
static_assert(offsetof(Prn_op, SecCalcFormula) == 88);
static_assert(offsetof(Prn_op, SecVectorParams) == 92);
static_assert(offsetof(Prn_op, SecCoordinates) == 96);
static_assert(offsetof(Prn_op, SecVelocities) == 100);
static_assert(offsetof(Prn_op, SecAccelerations) == 104);
static_assert(offsetof(Prn_op, SecAngleDiff) == 108);
static_assert(offsetof(Prn_op, SecDependencies) == 112);
static_assert(offsetof(Prn_op, SecSums) == 116);
static_assert(offsetof(Prn_op, SecIncrements) == 120);
static_assert(offsetof(Prn_op, SecMasses) == 124);
static_assert(offsetof(Prn_op, SecForces) == 128);
static_assert(offsetof(Prn_op, SecMoments) == 132);
static_assert(offsetof(Prn_op, SecReducedLoads) == 136);
static_assert(offsetof(Prn_op, SecMassCentres) == 140);
static_assert(offsetof(Prn_op, SecDynParams) == 144);
static_assert(offsetof(Prn_op, SecReactions) == 148);
static_assert(offsetof(Prn_op, SecDxf) == 152);

static_assert(sizeof(PLAN_POL) == 1336);
static_assert(offsetof(PLAN_POL, PositionsMode) == 0);
static_assert(offsetof(PLAN_POL, VectorsMode) == 4);
static_assert(offsetof(PLAN_POL, OverlayMode) == 8);
static_assert(offsetof(PLAN_POL, NumberVectors) == 12);
static_assert(offsetof(PLAN_POL, GridAxes) == 16);
static_assert(offsetof(PLAN_POL, ColourByPosition) == 20);
static_assert(offsetof(PLAN_POL, ScaleMode) == 24);
static_assert(offsetof(PLAN_POL, PositionSelected) == 28);
static_assert(offsetof(PLAN_POL, VectorSelected) == 828);
static_assert(offsetof(PLAN_POL, DrawRect) == 1032);
static_assert(offsetof(PLAN_POL, MouseMode) == 1048);
static_assert(offsetof(PLAN_POL, Reserved1052) == 1052);
static_assert(offsetof(PLAN_POL, ZoomFrame) == 1056);
static_assert(offsetof(PLAN_POL, FitCentreX) == 1072);
static_assert(offsetof(PLAN_POL, FitCentreY) == 1080);
static_assert(offsetof(PLAN_POL, ViewOrigin) == 1088);
static_assert(offsetof(PLAN_POL, Reserved1112) == 1112);
static_assert(offsetof(PLAN_POL, Scale) == 1128);
static_assert(offsetof(PLAN_POL, ScaleY) == 1136);
static_assert(offsetof(PLAN_POL, ViewAlpha) == 1144);
static_assert(offsetof(PLAN_POL, ViewBeta) == 1152);
static_assert(offsetof(PLAN_POL, ViewRotation) == 1160);
static_assert(offsetof(PLAN_POL, ViewCentre) == 1232);
static_assert(offsetof(PLAN_POL, ModelCentre) == 1256);
static_assert(offsetof(PLAN_POL, Reserved1280) == 1280);
static_assert(offsetof(PLAN_POL, Extent) == 1288);
static_assert(std::is_trivially_copyable_v<Prn_op> && std::is_trivially_copyable_v<PLAN_POL>,
              "settings blocks are written and read as raw bytes");
