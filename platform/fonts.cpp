/*
 * Registers a font file with Qt, whose -1 on failure becomes false.
 */
#include "platform/fonts.h"

#include <QFontDatabase>

#include "platform/qt_convert.h"

bool UseFontFileForProcess(const std::filesystem::path& file) {
  return QFontDatabase::addApplicationFont(ToQString(file.string())) >= 0;
}
