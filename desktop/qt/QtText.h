#pragma once
// Text crosses into Qt here and nowhere else: one character per unit on our
// side, UTF-16 on Qt's. Captions keep CR LF line breaks as the program
// writes them; Qt shows a plain line feed.
#include <QString>

#include "platform/Text.h"

namespace desktop::qt {

inline QString ToQString(platform::TextView text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

inline platform::Text FromQString(const QString& text) {
  const QList<uint> units = text.toUcs4();
  return platform::Text(units.begin(), units.end());
}

inline QString CaptionText(platform::TextView text) { return ToQString(text).replace(QStringLiteral("\r\n"), "\n"); }

}  // namespace desktop::qt
