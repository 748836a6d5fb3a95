#pragma once

#include <QByteArray>
#include <QString>

namespace vg {

// Windows-1252, the code table the receipt printers are switched to. Written out here because
// not every Qt build carries the codec.

// The CP1252 byte for a Unicode code point, or -1 when the table has none. Control characters
// count as having none: a ticket text never moves the print head or starts a command.
int cp1252Byte(char32_t codePoint);

// One byte per character; a character the table cannot hold becomes `replacement`.
QByteArray encodeCp1252(const QString& text, char replacement = '?');

} // namespace vg
