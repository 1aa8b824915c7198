#include "model/vector_record.h"

#include "model/file_set.h"
#include "texts/lang_text.h"

#include <string>

LOCAL::LOCAL() : Reserved(0), Angles{0.0, 0.0, 0.0} {}

Mass::Mass()
    : CentreCount(1),
      Masses{0.0, 0.0},
      Inertia{0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      Radius{0.0, 0.0},
      Angle1{0.0, 0.0},
      Angle2{0.0, 0.0} {}

// Every parameter starts unlinked. The gear-link state is set before its first use; it starts
// at 0 so that a new table is written with defined bytes.
Vector::Vector()
    : LinkSource{0, 0, 0},
      LinkSourceParam{kLinkParamNone, kLinkParamNone, kLinkParamNone},
      LinkType{0, 0, 0},
      LinkCoef{0.0, 0.0, 0.0},
      LinkPrevSource{0.0, 0.0, 0.0},
      Value{0.0, 0.0, 0.0},
      Rate{0.0, 0.0, 0.0},
      Accel{0.0, 0.0, 0.0},
      LocalFrame(),
      MassProps(),
      Friction(0.0),
      JournalDiam(0.0),
      LoadMag{0.0, 0.0},
      LoadAlpha{0.0, 0.0},
      LoadBeta{0.0, 0.0} {}

std::string ParamLetter(int param, int language) {
  return IsVectorParam(param) ? LangText(language, 230900 + param) : std::string();
}

bool WriteRawBlock(const std::string& path, const void* data, std::size_t size) {
  if (path.empty() || (data == nullptr && size != 0)) return false;
  return WriteFileReplacing(path, data, size);
}
