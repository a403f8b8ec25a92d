/*
 * Turns amounts of work into whole percentages and shortens labels, without keeping any state.
 */
#include "foundation/ProgressRules.h"

namespace leafline::progress {

std::optional<int> percent(qint64 done, qint64 total)
{
    if (total == 0)
        return std::nullopt;
    return static_cast<int>(done * 100 / total);
}

std::optional<int> percentSecondHalf(qint64 done, qint64 total)
{
    if (total == 0)
        return std::nullopt;
    // done * 50 / total rounded half to even, in integers: q = floor, r = remainder.
    const qint64 numerator = done * 50;
    // For 1 of 4, 50 / 4 gives q 12 and r2 4, a tie; 12 is even and stays, so the result is 62.
    // For 3 of 4, 150 / 4 gives 37 and a tie; 37 is odd, so the result is 88.
    qint64 q = numerator / total;
    const qint64 r2 = 2 * (numerator % total);
    if (r2 > total || (r2 == total && (q % 2) != 0))
        ++q;
    return static_cast<int>(50 + q);
}

QString shortenLabel(const QString& text)
{
    if (text.size() <= 50)
        return text;
    return text.left(50) + QStringLiteral("...");
}

VideoProgress videoProgress(int captureHundredths, int encodeHundredths)
{
    // The division drops the fraction: 9999 gives 99 and still shows capture, 10000 switches to
    // encoding.
    if (captureHundredths / 100 == 100)
        return {true, encodeHundredths / 100};
    return {false, captureHundredths / 100};
}

} // namespace leafline::progress
