#pragma once
// Text forms of property values as they appear in the document files: numbers with "."
// whatever the locale, booleans "true"/"false".
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace leafline {

// Shortest general form with up to 15 significant digits: "0.5", "1", "-0.25", "1E-6"
// (scientific below 0.00001 and from 1E15 on).
QString FloatToText(double value);
// Decimal with "." as separator; 0 when the text is not a number.
double TextToFloat(QStringView text);

// Signed 32-bit decimal (also "$1F"/"0x1F" hexadecimal); 0 when the text is not a number
// or out of range.
qint32 TextToInt32(QStringView text);
// As TextToInt32, but also accepts 2^31 .. 2^32-1 (the unsigned form of a negative text).
quint32 TextToUInt32(QStringView text);
// Signed 64-bit decimal; throws LeaflineError "'%s' is not a valid integer value".
qint64 TextToInt64(QStringView text);
// "true" or "false" in any letter case; throws LeaflineError "Invalid property element: %s".
bool TextToBool(QStringView text);
inline QString BoolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace leafline
