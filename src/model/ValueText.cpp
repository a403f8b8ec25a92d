/*
 * Converts property values to text and back, independent of the locale. Floating-point numbers are
 * first written in scientific form, then their digits and exponent are laid out again as plain or
 * exponent notation. The integer readers share one parser and differ in range and in their answer
 * to bad text: the 32-bit ones return 0, the 64-bit one throws.
 */
#include "model/ValueText.h"

#include "foundation/Errors.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace leafline {

QString FloatToText(double value)
{
    // NaN and the infinities have no digits or exponent to take apart, so they are answered before
    // the scientific form is built.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits in scientific form: "d.dddddddddddddde+xx".
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i) {
        if (sci[i] != '.')
            digits += sci[i];
    }
    int exponent = 0;
    // from_chars accepts no leading "+", so that sign is stepped over; a "-" is left for it to
    // read.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    // 1500 is left with digits "15" and exponent 3; at least one digit stays.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        // 0.00025 has digits "25" and exponent -4, so three zeros follow the point.
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        // Exponent 1 means two integer digits: "125" becomes "12.5", while "2" is padded to "20".
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += '.';
            out += digits.substr(intDigits);
        }
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double TextToFloat(QStringView text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

// Decimal, or hexadecimal after "$", "0x" or "0X"; an optional sign; surrounding blanks.
std::optional<qint64> parseInteger(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 v = 0;
    bool negative = false;
    QStringView body = text;
    if (body.front() == u'-' || body.front() == u'+') {
        negative = body.front() == u'-';
        body = body.mid(1);
    }
    // Text that fits no branch leaves ok false. The digit test keeps a second sign, as in "+-5",
    // from being read as decimal.
    if (body.startsWith(u'$'))
        v = body.mid(1).toLongLong(&ok, 16);
    else if (body.startsWith(u"0x") || body.startsWith(u"0X"))
        v = body.mid(2).toLongLong(&ok, 16);
    else if (!body.isEmpty() && body.front().isDigit())
        v = body.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

} // namespace

qint32 TextToInt32(QStringView text)
{
    const auto v = parseInteger(text);
    // The range is tested on the 64-bit value, before narrowing, so 2147483648 gives 0 instead of
    // wrapping.
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return 0;
    return static_cast<qint32>(*v);
}

quint32 TextToUInt32(QStringView text)
{
    const auto v = parseInteger(text);
    if (!v || *v < INT32_MIN || *v > qint64(UINT32_MAX))
        return 0;
    // A negative value wraps modulo 2^32: "-1" gives 4294967295.
    return static_cast<quint32>(*v);
}

qint64 TextToInt64(QStringView text)
{
    const auto v = parseInteger(text);
    if (!v)
        throw invalidIntegerError(text.toString());
    return *v;
}

bool TextToBool(QStringView text)
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    throw LeaflineError(QStringLiteral("Invalid property element: %1").arg(text.toString()));
}

} // namespace leafline
