#pragma once
// The fixed texts of the help windows, in Russian (language 0) and English (any other
// value), and the pictures of the kinematic notations window drawn on a canvas.
#include <string>

class Canvas;

struct HelpTexts {
  std::string general;           // general help
  std::string dynamicNotations;  // mass and force notations of a vector model
  std::string positions;         // design positions and the working cycle
  std::string planarVector;      // parameters of a planar vector
  std::string spatialVector;     // parameters of a spatial vector
  std::string tableRules;        // rules for entering value tables
};

const HelpTexts& HelpTextsFor(int language);

// Picture sizes of the kinematic notations window.
inline constexpr int kMechanismPictureWidth = 430, kMechanismPictureHeight = 250;
inline constexpr int kFormulaPictureWidth = 430, kFormulaPictureHeight = 170;
inline constexpr int kVectorPictureWidth = 430, kVectorPictureHeight = 200;

// A four-link mechanism (A, B, C, D, two fixed supports and a slider) beside the closed
// vector contour r1-r4 that describes it.
void DrawMechanismPicture(Canvas& c);
// The parametric formula of the model, with call-outs in the given language.
void DrawFormulaPicture(Canvas& c, int language);
// The parameters of a vector: r and α in the planar model, r, α in XY and β in XZ in the
// spatial model.
void DrawVectorPicture(Canvas& c);
