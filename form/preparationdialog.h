#pragma once

#include "frames/frame.h"
#include "frames/preparation.h"
#include "frames/sourcepicture.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class ZoomedView;

// « Préparer l'image »: the choices that bring a picture of any size to the display, with a live
// view of the frame they give. The frame is the core's prepareFrame, as ombrix-convert makes it.
class PreparationDialog : public QDialog {
    Q_OBJECT
public:
    // fileName names the source in the dialog; background is the colour of unlit pixels.
    PreparationDialog(const SourcePicture &source, const QString &fileName, const QColor &background,
                      QWidget *parent = nullptr);

    // The choices as they stand, and the picture of an animation they apply to (from 0).
    Preparation preparation() const;
    int pictureIndex() const;
    // The frame the choices give, shown in the live view; empty while the choices give none.
    std::optional<Frame> frame() const { return shownFrame; }
    // That frame as a 122 x 32 picture, lit pixels black and the others white.
    QImage preparedPicture() const;

    // For an animation of several pictures: a button that ends the dialog with AllPictures, for
    // every picture prepared with the same choices. Enabled while the choices give a frame.
    void offerAllPictures();
    static constexpr int AllPictures = 2;
    // Every picture of the source prepared with the choices, in order; empty if one could not be.
    QList<Frame> allFrames() const;

    // How much larger than the display the live view draws it at least; it grows by whole steps
    // with the room the dialog gives it.
    static constexpr int ViewZoom = 4;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Why the choices give no frame: the picture turned has not the display's size, or has it
    // only once turned a quarter.
    static QString turnedProblem();
    static QString unturnedProblem();
    void reserveProblemRoom();
    void addSizeChoices(QSize pictureSize);
    void addRow(const QString &label, QLayout *row, QWidget *buddy);
    QSlider *addSlider(const QString &label, const QString &objectName, int minimum, int maximum, int value,
                       const std::function<QString(int)> &valueText);
    void updateView();

    // The frame the choices give, as ombrix-convert makes it; none while they give none.
    std::optional<Frame> chosenFrame(const Preparation &chosen);

    // A kept picture read as ombrix-convert reads it for the chosen preparation, in the format
    // the preparation reads in place: kept between changes, so that only a change of picture or
    // of the way it is read pays for it again.
    struct Readable {
        SourceReading reading;
        QList<QImage> pictures; // the source's pictures read as the reading asks
        int index = -1;
        bool premultiplied = false;
        QImage image;
    };
    const QImage &readablePicture(const Preparation &chosen);

    SourcePicture source;
    QColor background;
    Readable readable;
    std::optional<Frame> shownFrame;

    QFormLayout *choices;
    QSpinBox *pictureChoice = nullptr; // only for an animation of several pictures
    QComboBox *sizeChoice;
    QComboBox *rotationChoice;
    QCheckBox *flipHorizontal;
    QCheckBox *flipVertical;
    QComboBox *toneChoice;
    QSpinBox *thresholdChoice;
    QCheckBox *invertChoice;
    QCheckBox *autoLevelsChoice;
    QSlider *brightnessChoice;
    QSlider *contrastChoice;
    QSlider *gammaChoice;
    QLabel *view;
    ZoomedView *viewRoom;
    QLabel *problem;
    QDialogButtonBox *buttons;
    QPushButton *allPictures = nullptr;
};
