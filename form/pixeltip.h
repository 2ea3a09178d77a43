#pragma once

#include "frames/frame.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

// The tool tip of a preview that shows the display's 122 x 32 pixels stretched over the label:
// under the pointer, which byte and bit hold the pixel and what it holds.
class PixelTip : public QObject {
public:
    // Over a frame preview: shownFrame gives the frame drawn there, or nothing while the
    // placeholder is shown, and the tip then gives the pixel's place only.
    static PixelTip *overFrame(QLabel *label, std::function<std::optional<Frame>()> shownFrame);
    // Over a picture to be converted: shownPicture gives the picture (null while the placeholder
    // is shown); the tip also gives the pixel's grey level against the threshold.
    static PixelTip *overPicture(QLabel *label, std::function<QImage()> shownPicture);

    // The tip for a point in the label's coordinates; empty outside the picture.
    QString tipAt(QPoint point) const;

private:
    struct PixelState {
        std::optional<bool> lit;
        std::optional<int> grey;
    };
    using StateOf = std::function<PixelState(QPoint)>;

    PixelTip(QLabel *label, StateOf stateOf);

    QLabel *label;
    StateOf stateOf;
};
