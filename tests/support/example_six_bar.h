#pragma once
// What the six-bars of the tests share: the example four-bar copied and opened as the model
// they are built on, and the masses of their moving links.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>

#include "engine/vector_links.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "tests/support/model_state.h"

namespace velt_test {

// Sets a planar vector's length and angle.
inline void SetPlanarVector(Vector& v, double r, double alpha) {
  v.Value[0] = r;
  v.Value[1] = alpha;
  v.Value[2] = 0;
}

// Makes `arm` turn with vector `body`, `offset` ahead of it: one rigid link with it.
inline void TurnWith(Vector& arm, int body, double offset) {
  arm.LinkSource[1] = body;
  arm.LinkSourceParam[1] = 1;
  arm.LinkType[1] = LinkPlus;
  arm.LinkCoef[1] = offset;
}

// Makes `c` a closed loop of `vectors` whose unknowns are the angles of `first` and `second`,
// solved on branch 1, that starts at the origin (`startVector` 0) or at the end of
// `startVector`; the model solves it after its first loop.
inline void SetSecondLoop(MODEL& m, CONTUR& c, std::initializer_list<int> vectors, int first, int second,
                          int startVector) {
  c.StartMode = startVector != 0 ? 1 : 0;
  c.StartVector = startVector;
  c.Start[0] = c.Start[1] = c.Start[2] = 0;
  m.ContourOrder[1] = static_cast<int>(&c - m.Contours);
  m.ContourCount = 2;
  c.VectorCount = static_cast<int>(vectors.size());
  int k = 0;
  for (const int v : vectors) c.Vectors[k++] = v;
  c.TypeCode = 4;
  c.VariantCode = 1;
  c.UnknownVector[0] = first, c.UnknownKind[0] = 1;
  c.UnknownVector[1] = second, c.UnknownKind[1] = 1;
  c.UnknownVector[2] = 0, c.UnknownKind[2] = 3;
}

// The mass of a moving link: its vector, mass, centre radius, centre angle and moment of inertia.
struct LinkMass {
  int vector;
  double mass, radius, angle, inertia;
};

// Gives each link of `links` one centre of mass.
template <std::size_t N>
void WeighLinks(Vector* table, const LinkMass (&links)[N]) {
  for (const LinkMass& l : links) {
    Mass& mp = table[l.vector].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = l.mass;
    mp.Radius[0] = l.radius;
    mp.Angle1[0] = l.angle;
    mp.Inertia[2] = l.inertia;
  }
}

// Saves the model of `doc` and opens its folder again, as a user does after building it.
inline bool SaveAndOpenAgain(ModelDocument& doc, std::string* error) {
  const std::string folder = doc.Folder().string();
  return SaveModelFolder(doc, 0, error) && OpenModel(doc, folder, error);
}

// Copies examples/four_bar into `parent`, opens it into `doc` and makes it another model with
// `make`.
inline bool OpenExampleAs(ModelDocument& doc, const std::filesystem::path& parent,
                          const std::function<bool(ModelDocument&, std::string*)>& make, std::string* error) {
  const std::filesystem::path folder = parent / "four_bar";
  std::error_code ec;
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder,
                        std::filesystem::copy_options::recursive, ec);
  return !ec && OpenModel(doc, folder.string(), error) && make(doc, error);
}

}  // namespace velt_test
