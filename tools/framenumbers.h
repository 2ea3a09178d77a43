#pragma once

#include <QList>
#include <QStringView>

#include <optional>

// The frames a --frames list names: numbers and ranges separated by commas, a range open at
// its end reaching the last frame ("0-9,20,30-"). Frames are kept in their own order, each once,
// however the list orders or repeats them.
class FrameNumbers {
public:
    // The list spelled by text, or nothing when text is no such list (empty, a range whose end
    // is before its start, anything but digits, "-" and ",").
    static std::optional<FrameNumbers> parse(QStringView text);

    bool contains(int frame) const;

    // The smallest number the list names that is not below count (the frames are numbered from
    // 0 to count - 1), or nothing when every frame it names exists. A range open at its end names
    // its start and what follows that exists.
    std::optional<int> firstMissing(int count) const;

private:
    struct Range {
        int first;
        int last; // the largest int for a range open at its end
    };
    QList<Range> ranges;
};
