#pragma once

#include "frames/frame.h"
#include "frames/panelpixels.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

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
    // Over any widget that draws a frame: pixelAt gives the display pixel under a point of it.
    static PixelTip *overFrameIn(QWidget *widget, std::function<std::optional<QPoint>(QPoint)> pixelAt,
                                 std::function<std::optional<Frame>()> shownFrame);

    // Over any widget that draws a frame of any panel: the tip in the panel's words.
    static PixelTip *overPanelIn(QWidget *widget, std::function<std::optional<QPoint>(QPoint)> pixelAt,
                                 std::function<PanelPixels()> shownFrame);

    // The tip for a point in the label's coordinates; empty outside the picture.
    QString tipAt(QPoint point) const;

private:
    struct PixelState {
        std::optional<bool> lit;
        std::optional<int> grey;
    };
    using StateOf = std::function<PixelState(QPoint)>;
    using PixelAt = std::function<std::optional<QPoint>(QPoint)>;

    PixelTip(QWidget *widget, PixelAt pixelAt, StateOf stateOf);
    static PixelAt stretchedOver(QLabel *label);
    static StateOf frameState(std::function<std::optional<Frame>()> shownFrame);

    PixelAt pixelAt;
    StateOf stateOf;
    // The tip's words for a pixel, in the layout of the window's frames by default.
    std::function<QString(QPoint, std::optional<bool>, std::optional<int>)> words;
};
