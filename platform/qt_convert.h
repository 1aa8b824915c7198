#pragma once
// Conversions between the program's plain types and Qt's, used inside platform/ only.
#include <QColor>
#include <QString>
#include <string>

#include "platform/color.h"

inline QColor ToQColor(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
inline Color FromQColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }
// Qt keeps pixels as 0xAARRGGBB; the program's colours are 0x00BBGGRR.
inline Color FromQRgb(unsigned int rgb) { return MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
inline unsigned int ToQRgb(Color c) {
  return 0xFF000000u | (static_cast<unsigned int>(ColorRed(c)) << 16) |
         (static_cast<unsigned int>(ColorGreen(c)) << 8) | static_cast<unsigned int>(ColorBlue(c));
}
inline QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }
