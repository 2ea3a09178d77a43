#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;

// The largest zoom, at least minimum, at which a picture of pictureSize fits in room and each of
// its pixels covers a whole number of device pixels at the ratio devicePixelRatio; minimum when
// no larger one does.
int wholeZoom(QSize pictureSize, QSize room, qreal devicePixelRatio, int minimum);

// The picture enlarged zoom times for a screen of that device pixel ratio: drawn in device
// pixels, each picture pixel a sharp block of whole device pixels, with the ratio set on the
// pixmap so that nothing scales it again (a label smooths a pixmap of another ratio into grey).
QPixmap zoomedPixmap(const QImage &picture, int zoom, qreal devicePixelRatio);

// The picture drawn over size, in a widget's own pixels, on a screen of that device pixel ratio:
// scaled in device pixels without smoothing, with the ratio set on the pixmap. Each picture pixel
// is a sharp block, of whole device pixels when size is a whole multiple of the picture's that
// the ratio keeps whole.
QPixmap sharpPixmap(const QImage &picture, QSize size, qreal devicePixelRatio);

// The room a picture is shown in, enlarged: whatever space the layout gives it, the label inside
// is sized to the picture at the largest whole zoom that fits, centred, and shows it sharp.
class ZoomedView : public QWidget {
public:
    // label becomes a child of the view; the view is never smaller than the picture at minimumZoom.
    ZoomedView(QLabel *label, QSize pictureSize, int minimumZoom, QWidget *parent);

    void setPicture(const QImage &picture);
    int zoom() const { return shownZoom; }

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return pictureSize * minimumZoom; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QLabel *label;
    QSize pictureSize;
    int minimumZoom;
    int shownZoom;
    QImage picture;
};
