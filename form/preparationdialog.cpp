/*
 * Lets the user choose how a picture becomes a 122 x 32 frame and shows the outcome live. Each
 * control's change runs updateView, which collects the controls into a Preparation, has
 * chosenFrame make the frame and keeps it in shownFrame. The view, its tip, the problem line, the
 * buttons and preparedPicture all depend on that one result, so they agree with each other. Two
 * paths lead to a frame: kept pictures go through the cache in readablePicture, while a source
 * without kept pictures goes through a resizing made from the source.
 */
#include "form/preparationdialog.h"

#include "form/pixeltip.h"
#include "form/zoomedview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace FrameGeometry;

namespace {

// Gamma is chosen in hundredths, so that each value is one that ombrix-convert's --gamma takes.
constexpr int GammaSteps = 100;

// Formats with the French decimal comma whatever the system's locale: 220 becomes "2,20".
QString gammaText(int hundredths)
{
    return QLocale(QLocale::French).toString(double(hundredths) / GammaSteps, 'f', 2);
}

} // namespace

PreparationDialog::PreparationDialog(const SourcePicture &source, const QString &fileName,
                                     const QColor &background, QWidget *parent)
    : QDialog(parent), source(source), background(background)
{
    setWindowTitle(tr("Préparer l'image"));

    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(tr("%1 : %2, %3 x %4 pixels")
                                .arg(QFileInfo(fileName).fileName(), QString::fromLatin1(source.format))
                                .arg(source.size.width())
                                .arg(source.size.height()),
                            this);
    name->setObjectName(QStringLiteral("sourceName"));
    name->setToolTip(fileName);
    name->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    layout->addWidget(name);

    view = new QLabel(this);
    view->setObjectName(QStringLiteral("liveView"));
    view->setAccessibleName(tr("Aperçu de l'afficheur"));
    view->setAccessibleDescription(tr("Les pixels allumés en noir, comme les montrera l'afficheur"));
    PixelTip::overFrame(view, [this] { return shownFrame; });
    // The view takes whatever room the dialog is given beyond its controls.
    viewRoom = new ZoomedView(view, QSize(Width, Height), ViewZoom, this);
    layout->addWidget(viewRoom, 1);
    // The problem line keeps its room while it is empty, so that no control below it moves when a
    // problem comes or goes.
    problem = new QLabel(this);
    problem->setObjectName(QStringLiteral("problem"));
    reserveProblemRoom();
    layout->addWidget(problem);

    choices = new QFormLayout;
    layout->addLayout(choices);
    // With one picture or none kept there is no spin box, so other code must test pictureChoice
    // before using it. The box counts from 1 for the user; pictureIndex takes the 1 off again.
    if (source.pictures.size() > 1) {
        pictureChoice = new QSpinBox(this);
        pictureChoice->setObjectName(QStringLiteral("picture"));
        pictureChoice->setRange(1, int(source.pictures.size()));
        pictureChoice->setSuffix(tr(" sur %1").arg(source.pictures.size()));
        choices->addRow(tr("&Image de l'animation :"), pictureChoice);
    }

    sizeChoice = new QComboBox(this);
    sizeChoice->setObjectName(QStringLiteral("size"));
    addSizeChoices(source.size);
    choices->addRow(tr("&Taille :"), sizeChoice);

    rotationChoice = new QComboBox(this);
    rotationChoice->setObjectName(QStringLiteral("rotation"));
    // The angle travels as the item's data, which preparation reads back, so the wording and order
    // of the items can change freely.
    rotationChoice->addItem(tr("aucune"), 0);
    for (const int degrees : {90, 180, 270})
        rotationChoice->addItem(tr("%1° dans le sens des aiguilles d'une montre").arg(degrees), degrees);
    choices->addRow(tr("&Rotation :"), rotationChoice);
    flipHorizontal = new QCheckBox(tr("de gauche à &droite"), this);
    flipHorizontal->setObjectName(QStringLiteral("flipHorizontal"));
    flipVertical = new QCheckBox(tr("de haut en &bas"), this);
    flipVertical->setObjectName(QStringLiteral("flipVertical"));
    auto *flips = new QHBoxLayout;
    flips->addWidget(flipHorizontal);
    flips->addWidget(flipVertical);
    choices->addRow(tr("Retourner :"), flips);

    toneChoice = new QComboBox(this);
    toneChoice->setObjectName(QStringLiteral("tone"));
    toneChoice->addItem(tr("tramage Floyd-Steinberg"), int(Dithering::FloydSteinberg));
    toneChoice->addItem(tr("tramage Atkinson"), int(Dithering::Atkinson));
    toneChoice->addItem(tr("motif Bayer 4 x 4"), int(Dithering::Bayer4));
    toneChoice->addItem(tr("motif Bayer 8 x 8"), int(Dithering::Bayer8));
    toneChoice->addItem(tr("seuil"), int(Dithering::None));
    thresholdChoice = new QSpinBox(this);
    thresholdChoice->setObjectName(QStringLiteral("threshold"));
    // A pixel is lit when its grey is below the threshold, so the range ends one above 255: at 0
    // nothing is below it, and at 256 even a white of 255 is.
    thresholdChoice->setRange(0, 256);
    thresholdChoice->setValue(LitThreshold);
    thresholdChoice->setAccessibleName(tr("Seuil"));
    thresholdChoice->setToolTip(tr("Un pixel dont le gris est inférieur au seuil est allumé"));
    auto *tone = new QHBoxLayout;
    tone->addWidget(toneChoice, 1);
    tone->addWidget(thresholdChoice);
    addRow(tr("T&ons :"), tone, toneChoice);
    invertChoice = new QCheckBox(tr("allumer les pixels clairs"), this);
    invertChoice->setObjectName(QStringLiteral("invert"));
    choices->addRow(tr("In&verser :"), invertChoice);

    autoLevelsChoice = new QCheckBox(tr("noir et blanc au 1 % le plus sombre et le plus clair"), this);
    autoLevelsChoice->setObjectName(QStringLiteral("autoLevels"));
    choices->addRow(tr("&Niveaux automatiques :"), autoLevelsChoice);
    const auto number = [](int value) { return QString::number(value); };
    brightnessChoice = addSlider(tr("&Luminosité :"), QStringLiteral("brightness"),
                                 ToneAdjustment::MinStrength, ToneAdjustment::MaxStrength, 0, number);
    contrastChoice = addSlider(tr("&Contraste :"), QStringLiteral("contrast"), ToneAdjustment::MinStrength,
                               ToneAdjustment::MaxStrength, 0, number);
    // The slider holds whole hundredths and starts at 100, a gamma of 1.00, which leaves the tones
    // as they are.
    gammaChoice =
        addSlider(tr("&Gamma :"), QStringLiteral("gamma"), int(ToneAdjustment::MinGamma * GammaSteps),
                  int(ToneAdjustment::MaxGamma * GammaSteps), GammaSteps, gammaText);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Every choice redraws the view at once.
    const auto redraw = [this] { updateView(); };
    // Connected after all controls have their first values: filling a combo box changes its index,
    // and a redraw at that point would read controls not yet made.
    if (pictureChoice)
        connect(pictureChoice, &QSpinBox::valueChanged, this, redraw);
    for (QComboBox *combo : {sizeChoice, rotationChoice, toneChoice})
        connect(combo, &QComboBox::currentIndexChanged, this, redraw);
    for (QCheckBox *box : {flipHorizontal, flipVertical, invertChoice, autoLevelsChoice})
        connect(box, &QCheckBox::toggled, this, redraw);
    connect(thresholdChoice, &QSpinBox::valueChanged, this, redraw);
    for (QSlider *slider : {brightnessChoice, contrastChoice, gammaChoice})
        connect(slider, &QSlider::valueChanged, this, redraw);
    // Nothing has been drawn so far; this first call also sets which controls start enabled.
    updateView();
}

void PreparationDialog::changeEvent(QEvent *event)
{
    // Both changes can alter the size of the text, which makes the room measured for the problem
    // line out of date.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        reserveProblemRoom();
}

QString PreparationDialog::turnedProblem()
{
    return tr("Une fois tournée, l'image ne mesure pas 122 x 32 pixels :\nchoisissez une autre taille.");
}

QString PreparationDialog::unturnedProblem()
{
    return tr("L'image mesure 32 x 122 pixels : tournez-la d'un quart de tour\n(rotation de 90° ou de "
              "270°) ou choisissez une autre taille.");
}

void PreparationDialog::reserveProblemRoom()
{
    QSize room;
    // Width and height grow separately, so the room fits either message: texts of 300 x 30 and 280
    // x 40 would reserve 300 x 40. The line breaks within the texts count towards the height.
    for (const QString &text : {turnedProblem(), unturnedProblem()})
        room = room.expandedTo(problem->fontMetrics().boundingRect(QRect(), Qt::AlignLeft, text).size());
    const QMargins margins = problem->contentsMargins();
    problem->setMinimumSize(room.grownBy(margins));
}

void PreparationDialog::addSizeChoices(QSize pictureSize)
{
    sizeChoice->addItem(tr("ajustée, entière et centrée"), int(SizeMode::Fit));
    sizeChoice->addItem(tr("remplie, centrée et coupée"), int(SizeMode::Fill));
    sizeChoice->addItem(tr("étirée à 122 x 32"), int(SizeMode::Stretch));
    // Exact is offered to a picture that has the display's size, first as the default, or that
    // will have it once turned.
    const QString exact = tr("exacte, pixel pour pixel");
    // A 122 x 32 picture gets the exact size at index 0, pushing the others down. A 32 x 122 one
    // gets it last, because it yields no frame until a quarter turn is chosen as well.
    if (pictureSize == QSize(Width, Height))
        sizeChoice->insertItem(0, exact, int(SizeMode::Exact));
    else if (pictureSize == QSize(Height, Width))
        sizeChoice->addItem(exact, int(SizeMode::Exact));
    // Selects whichever item ended up first: exact for a picture of the display's size, otherwise
    // the fitted size.
    sizeChoice->setCurrentIndex(0);
}

// Builds a slider with its value written beside it. valueText turns the slider's whole number into
// what is shown, so the same code serves plain numbers and gamma's hundredths.
QSlider *PreparationDialog::addSlider(const QString &label, const QString &objectName, int minimum,
                                      int maximum, int value, const std::function<QString(int)> &valueText)
{
    auto *slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(objectName);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    // A page step is a twentieth of the range, so a range 200 wide moves by 10.
    slider->setPageStep((maximum - minimum) / 20);
    auto *shown = new QLabel(valueText(value), this);
    shown->setObjectName(objectName + QStringLiteral("Value"));
    // Room for a long value is reserved at once; otherwise the slider beside it would change
    // length as digits come and go while it is dragged.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(QStringLiteral("-100,00")));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(slider, &QSlider::valueChanged, shown, [slider, shown, valueText](int now) {
        shown->setText(valueText(now));
        // Screen readers announce the value as the dialog shows it.
        slider->setAccessibleDescription(valueText(now));
    });
    // The value was set before the connection existed, so the first description has to be given by
    // hand.
    slider->setAccessibleDescription(valueText(value));
    auto *row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(shown);
    addRow(label, row, slider);
    return slider;
}

void PreparationDialog::addRow(const QString &label, QLayout *row, QWidget *buddy)
{
    // A row given as a layout gets a plain label: its shortcut letter needs the buddy named.
    auto *text = new QLabel(label, this);
    text->setBuddy(buddy);
    choices->addRow(text, row);
}

// Reads the controls afresh on each call and keeps no copy, so they remain the single record of
// what is chosen. The threshold is passed on even while its box is disabled.
Preparation PreparationDialog::preparation() const
{
    Preparation result;
    result.size = SizeMode(sizeChoice->currentData().toInt());
    result.rotation = rotationChoice->currentData().toInt();
    result.flipHorizontal = flipHorizontal->isChecked();
    result.flipVertical = flipVertical->isChecked();
    result.dithering = Dithering(toneChoice->currentData().toInt());
    result.threshold = thresholdChoice->value();
    result.invert = invertChoice->isChecked();
    result.tone.autoLevels = autoLevelsChoice->isChecked();
    result.tone.brightness = brightnessChoice->value();
    result.tone.contrast = contrastChoice->value();
    result.tone.gamma = double(gammaChoice->value()) / GammaSteps;
    return result;
}

int PreparationDialog::pictureIndex() const
{
    return pictureChoice ? pictureChoice->value() - 1 : 0;
}

QImage PreparationDialog::preparedPicture() const
{
    // Drawn on white rather than on the background colour used by the view. The image is null when
    // the current choices give no frame.
    return shownFrame ? frameToImage(*shownFrame, Qt::white) : QImage();
}

// Caches in two stages: the pictures as read from the source, then the current one in the pixel
// format wanted. Moving to another picture redoes just the second stage. The source must have kept
// pictures, which chosenFrame checks first, and the returned reference is to a member that a later
// call may replace.
const QImage &PreparationDialog::readablePicture(const Preparation &chosen)
{
    if (const SourceReading reading = readingFor(source, chosen);
        readable.pictures.isEmpty() || reading != readable.reading) {
        // Clearing the whole cache also makes its image null, which forces the test below to renew
        // it even when the index and format are unchanged.
        readable = Readable();
        readable.reading = reading;
        readable.pictures = picturesRead(source, reading);
    }
    const QImage &picture = readable.pictures.at(pictureIndex());
    // Resizing reads premultiplied pixels in place and converts any other format with alpha a row
    // at a time on every redraw; the exact size reads the stored colours, which premultiplying
    // would lose. Turning and flipping are done while reading, so they cost no copy here.
    const bool premultiplied = chosen.size != SizeMode::Exact && picture.hasAlphaChannel();
    if (readable.index != pictureIndex() || readable.premultiplied != premultiplied ||
        readable.image.isNull()) {
        readable.index = pictureIndex();
        readable.premultiplied = premultiplied;
        readable.image =
            premultiplied ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) : picture;
    }
    return readable.image;
}

std::optional<Frame> PreparationDialog::chosenFrame(const Preparation &chosen)
{
    // A picture that is not kept is resized once for each size and quarter turn chosen; other
    // choices redraw from that.
    if (source.pictures.isEmpty()) {
        const ResizingChoice choice = resizingChoice(chosen);
        // Reading a large picture again takes a moment: the pointer says so meanwhile.
        const bool reads = !madeResizing(source, choice);
        // The wait cursor appears just when this resizing has not been made yet, so it does not
        // flicker during adjustments that reuse one.
        if (reads)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const std::optional<ResizedPicture> resized = resizedSource(&source, choice);
        // Qt stacks override cursors, so each one set needs one restore. It comes before the
        // result is examined, so a failed reading gives the pointer back too.
        if (reads)
            QGuiApplication::restoreOverrideCursor();
        return resized ? std::optional(resizedFrame(*resized, chosen)) : std::nullopt;
    }
    Frame frame;
    // The kind of error is dropped here; updateView works out which message to show from the
    // picture's size and the rotation.
    if (prepareFrame(readablePicture(chosen), chosen, &frame) != PreparationError::None)
        return std::nullopt;
    return frame;
}

void PreparationDialog::updateView()
{
    const Preparation chosen = preparation();
    // The threshold can be edited just for plain thresholding, not for the dithered tones.
    thresholdChoice->setEnabled(chosen.dithering == Dithering::None);
    shownFrame = chosenFrame(chosen);
    const bool prepared = shownFrame.has_value();
    // Nothing lit while there is no frame.
    viewRoom->setPicture(frameToImage(prepared ? *shownFrame : Frame(), background));
    // Only the exact size gives no frame, for a picture that does not have the display's size
    // once turned: a quarter turn is the cure for one that has it unturned.
    const bool turnFits = source.size.transposed() == QSize(Width, Height) && chosen.rotation % 180 == 0;
    // A 32 x 122 picture at 0° or 180° is told to make a quarter turn. A 122 x 32 picture at 90°
    // is told to choose another size, since its transposed size is 32 x 122.
    problem->setText(prepared ? QString() : turnFits ? unturnedProblem() : turnedProblem());
    // Without a frame the dialog cannot be confirmed with this button, so preparedPicture has an
    // image to give after an OK.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(prepared);
    if (allPictures)
        allPictures->setEnabled(prepared);
}

void PreparationDialog::offerAllPictures()
{
    // A second call adds no second button, and a source with fewer than two kept pictures gets
    // none.
    if (source.pictures.size() < 2 || allPictures)
        return;
    allPictures = buttons->addButton(tr("Toutes les images → éditeur"), QDialogButtonBox::ActionRole);
    allPictures->setObjectName(QStringLiteral("allPictures"));
    // The constructor has already run updateView, so the button must take up the current state
    // itself; later redraws keep it up to date.
    allPictures->setEnabled(shownFrame.has_value());
    // A button with the action role does not accept or reject the dialog, so the click closes it
    // with a result code of its own, by which the caller can tell it from OK.
    connect(allPictures, &QPushButton::clicked, this, [this] { done(AllPictures); });
}

// Applies the current choices to each picture in order, whichever one is being viewed. The frames
// come from a new reading, not from the cache behind the view.
QList<Frame> PreparationDialog::allFrames() const
{
    const Preparation chosen = preparation();
    QList<Frame> frames;
    for (const QImage &picture : picturesRead(source, readingFor(source, chosen))) {
        Frame frame;
        // One failure discards the frames made so far, so the caller gets either a frame for each
        // picture read or an empty list, not a partial animation.
        if (prepareFrame(picture, chosen, &frame) != PreparationError::None)
            return {};
        frames.append(frame);
    }
    return frames;
}
