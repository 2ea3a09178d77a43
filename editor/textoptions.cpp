/*
 * Holds the text tool's form and turns its choices into lit pixels. Changing the font or size only
 * drops the font held and emits changed; the font is read when marksAt next needs it, through
 * chosenFont, which keeps the outcome, failure included, until the next change. Reading also
 * writes to the form: the label tells which file was used or what went wrong, and the size may
 * move to one the font has.
 */
#include "editor/textoptions.h"

#include "text/fontfamilies.h"
#include "text/fontfile.h"
#include "text/textlayout.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdlib>

namespace {

// An outline font's grey is lit from half coverage, as ombrix-convert draws it by default.
constexpr int FontThreshold = 128;

// The characters a font is read for: Latin-1, which export files and the embedded font hold.
QList<char32_t> latin1Characters()
{
    // Leaves out the control codes 0x7F to 0x9F: 95 characters from 0x20 to 0x7E and 96 from 0xA0
    // to 0xFF remain.
    QList<char32_t> wanted;
    for (char32_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0)
            wanted.append(c);
    return wanted;
}

} // namespace

TextOptions::TextOptions(QWidget *parent) : QGroupBox(tr("Texte"), parent)
{
    auto *form = new QFormLayout(this);
    text = new QLineEdit(this);
    text->setObjectName(QStringLiteral("editorText"));
    text->setPlaceholderText(tr("Texte à poser"));
    form->addRow(tr("Te&xte :"), text);

    auto *fontRow = new QHBoxLayout;
    font = new QComboBox(this);
    font->setObjectName(QStringLiteral("editorFont"));
    font->setEditable(true);
    // A typed name or path is used through currentText without becoming a row, and row 0 stays the
    // embedded font.
    font->setInsertPolicy(QComboBox::NoInsert);
    font->addItem(tr("Police intégrée"));
    font->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *file = new QPushButton(tr("Fi&chier…"), this);
    file->setToolTip(tr("Choisir un fichier de police"));
    fontRow->addWidget(font);
    fontRow->addWidget(file);
    form->addRow(tr("&Police :"), fontRow);
    // A row made from a layout gives its label no buddy, so the shortcut of the label is tied to
    // the font box by hand.
    qobject_cast<QLabel *>(form->labelForField(fontRow))->setBuddy(font);

    size = new QSpinBox(this);
    size->setObjectName(QStringLiteral("editorFontSize"));
    size->setRange(1, MaxFontRows);
    size->setValue(12);
    size->setSuffix(tr(" pixels"));
    size->setEnabled(false);
    form->addRow(tr("T&aille :"), size);

    problem = new QLabel(this);
    problem->setWordWrap(true);
    form->addRow(problem);

    // Connected last: fontChanged uses font, size and problem, and filling the boxes above would
    // already have called it.
    connect(text, &QLineEdit::textChanged, this, &TextOptions::changed);
    connect(font, &QComboBox::currentTextChanged, this, &TextOptions::fontChanged);
    connect(size, &QSpinBox::valueChanged, this, &TextOptions::fontChanged);
    connect(file, &QPushButton::clicked, this, &TextOptions::chooseFontFile);
}

void TextOptions::showEvent(QShowEvent *event)
{
    QGroupBox::showEvent(event);
    // The installed families are listed only once the text tool is first shown: asking the font
    // database takes a moment that opening the editor should not pay.
    if (!familiesListed) {
        familiesListed = true;
        // Filling the list is not a choice of font, so it must not reach fontChanged and drop the
        // font held.
        const QSignalBlocker quiet(font);
        font->addItems(installedFontFamilies());
    }
}

void TextOptions::chooseFontFile()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Police"), QString(),
                                     tr("Polices (*.ttf *.otf *.ttc *.pcf *.pcf.gz *.bdf *.pfb);;Tous (*)"));
    // The path becomes the box's text, which runs fontChanged and is later given to readFont as
    // the name.
    if (!path.isEmpty())
        font->setCurrentText(path);
}

void TextOptions::fontChanged()
{
    // The size is for fonts other than the embedded one. Both tests are needed, as typing a name
    // can leave row 0 current while the text already differs.
    size->setEnabled(font->currentIndex() != 0 || font->currentText() != font->itemText(0));
    // Forgotten before changed is emitted, since a listener may ask for the marks at once and
    // would get the old font.
    glyphs.reset();
    fontRead = false;
    problem->clear();
    emit changed();
}

const GlyphFont *TextOptions::chosenFont()
{
    // Read already: no glyphs here means that the reading failed, and it is not tried again at
    // each call. The pointer returned holds until the next change of font or size.
    if (fontRead)
        return glyphs ? &*glyphs : nullptr;
    fontRead = true;
    const QString name = font->currentText();
    if (name == font->itemText(0)) {
        glyphs = embeddedFont();
        return &*glyphs;
    }
    if (name.trimmed().isEmpty())
        return nullptr;
    FontFile read = readFont(name, size->value(), FontThreshold, latin1Characters());
    // A bitmap font without the size shown is drawn at its nearest size, shown instead.
    if (read.error == FontError::SizeUnavailable) {
        // Only sizes the spin box can show are candidates. On a tie the first listed wins: with 12
        // asked and 10 and 14 listed in that order, 10 is taken.
        QList<int> sizes;
        for (const int pixels : std::as_const(read.bitmapSizes))
            if (pixels >= 1 && pixels <= MaxFontRows)
                sizes.append(pixels);
        const auto nearest = std::min_element(sizes.cbegin(), sizes.cend(), [this](int a, int b) {
            return std::abs(a - size->value()) < std::abs(b - size->value());
        });
        if (nearest != sizes.cend()) {
            const int pixels = *nearest;
            read = readFont(name, pixels, FontThreshold, latin1Characters());
            if (read.error == FontError::None) {
                // Without this, the new value would run fontChanged, which marks the font as
                // unread and would have it read again.
                const QSignalBlocker quiet(size);
                size->setValue(pixels);
            }
        }
    }
    problem->setText(fontProblem(read, name));
    if (read.error != FontError::None)
        return nullptr;
    glyphs = read.font;
    return &*glyphs;
}

QString TextOptions::fontProblem(const FontFile &read, const QString &name) const
{
    switch (read.error) {
    case FontError::None:
        return tr("Police lue dans %1").arg(read.file);
    case FontError::FamilyNotFound:
        return tr("Aucune police « %1 » sur cette machine").arg(name);
    case FontError::Unreadable:
        return tr("Le fichier « %1 » ne peut pas être lu").arg(name);
    case FontError::TooLarge:
    case FontError::UnpackedTooLarge:
        return tr("Le fichier « %1 » est trop grand pour une police").arg(name);
    case FontError::NotAFont:
    case FontError::SizeNeeded:
        return tr("« %1 » n'est pas une police lisible").arg(name);
    case FontError::GlyphTooComplex:
    case FontError::GlyphTooLarge:
        return tr("« %1 » dessine « %2 » plus grand ou plus compliqué qu'aucune lettre")
            .arg(name, QString::fromUcs4(&read.character, 1));
    // Reached when no listed size is within the spin box's range or the second reading ends the
    // same way; the sizes are all named, even those out of range.
    case FontError::SizeUnavailable: {
        QStringList sizes;
        for (int pixels : read.bitmapSizes)
            sizes.append(QString::number(pixels));
        return tr("Cette police n'existe qu'en %1 pixels").arg(sizes.join(QStringLiteral(", ")));
    }
    }
    return {};
}

std::optional<PanelPixels> TextOptions::marksAt(QPoint pixel, const PanelProfile &panel)
{
    // Tested before the font, so that no font is read while there is nothing to lay.
    if (text->text().isEmpty())
        return std::nullopt;
    const GlyphFont *glyphFont = chosenFont();
    if (!glyphFont)
        return std::nullopt;
    TextPlacement placement;
    placement.x = pixel.x();
    placement.y = pixel.y();
    placement.clip = true;
    return PanelPixels(panel, layText(panel, *glyphFont, {text->text()}, placement).frame.bytes);
}
