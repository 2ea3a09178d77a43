#pragma once

#include "frames/panelpixels.h"
#include "text/fontfile.h"
#include "text/glyphfont.h"

#include <QGroupBox>
#include <QPoint>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The text tool's choices: the text, the font (the embedded one, an installed family or a font
// file) and its size in pixels. It lays the text where the tool asks, as ombrix-convert's text
// command lays it.
class TextOptions : public QGroupBox {
    Q_OBJECT
public:
    explicit TextOptions(QWidget *parent = nullptr);

    // The text's lit pixels in a frame of the panel (the default one unless told) with its top-left
    // corner at pixel, cut at the panel's edges; nothing while there is no text or no usable font.
    std::optional<PanelPixels> marksAt(QPoint pixel, const PanelProfile &panel = defaultPanel());

    QLineEdit *textEdit() const { return text; }
    QComboBox *fontChoice() const { return font; }
    QSpinBox *sizeChoice() const { return size; }

signals:
    void changed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseFontFile();
    void fontChanged();
    const GlyphFont *chosenFont();
    QString fontProblem(const FontFile &read, const QString &name) const;

    QLineEdit *text;
    QComboBox *font;
    QSpinBox *size;
    QLabel *problem;
    // The chosen font once read (none when it could not be), kept until the choice changes.
    std::optional<GlyphFont> glyphs;
    bool fontRead = false;
    bool familiesListed = false;
};
