/*
 * Parses a list of frame numbers into ranges with both ends included, then answers questions about
 * them. The ranges stay as typed, unsorted and possibly overlapping, so each question looks
 * through them without relying on their order.
 */
#include "tools/framenumbers.h"

#include <algorithm>
#include <limits>

namespace {

// A frame number: decimal digits only, no sign, within an int.
std::optional<int> frameNumber(QStringView text)
{
    // toInt alone would accept a sign or spaces around the number. The empty test is needed
    // because all_of is true of nothing.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // Digits may still overflow: 2147483648 is refused here.
    bool valid = false;
    const int number = text.toInt(&valid);
    return valid ? std::optional<int>(number) : std::nullopt;
}

} // namespace

std::optional<FrameNumbers> FrameNumbers::parse(QStringView text)
{
    FrameNumbers numbers;
    // Empty items are kept by split, so "1,,2" or a final comma fails in frameNumber.
    for (const QStringView item : text.split(u',')) {
        // Only the first dash splits: "1-2-3" leaves "2-3" as the end, which is refused, and "-5"
        // has an empty start.
        const qsizetype dash = item.indexOf(u'-');
        const std::optional<int> first = frameNumber(dash < 0 ? item : item.left(dash));
        if (!first)
            return std::nullopt;
        Range range{*first, *first};
        if (dash >= 0) {
            const QStringView end = item.mid(dash + 1);
            const std::optional<int> last =
                end.isEmpty() ? std::optional<int>(std::numeric_limits<int>::max()) : frameNumber(end);
            if (!last || *last < *first)
                return std::nullopt;
            range.last = *last;
        }
        numbers.ranges.append(range);
    }
    return numbers;
}

bool FrameNumbers::contains(int frame) const
{
    return std::any_of(ranges.cbegin(), ranges.cend(),
                       [frame](const Range &range) { return frame >= range.first && frame <= range.last; });
}

std::optional<int> FrameNumbers::firstMissing(int count) const
{
    std::optional<int> missing;
    for (const Range &range : ranges) {
        const bool open = range.last == std::numeric_limits<int>::max();
        // The smallest number of the range beyond the frames, if there is one.
        if (range.first < count && (open || range.last < count))
            continue;
        // With count 10, "0-12,20" gives 10 and then 20, and the smaller, 10, is kept; "5-" is
        // skipped, but "15-" gives 15.
        const int named = std::max(range.first, count);
        missing = std::min(named, missing.value_or(named));
    }
    return missing;
}
