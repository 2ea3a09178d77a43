/*
 * Words the places that the frame code computes for a pixel or a byte as translated tool tip text.
 * The pixel tips are built from the inside out: the byte's place is worded first, then set into
 * the sentence with the coordinates and bit, and the lit state is wrapped around the result.
 * Optional facts that are absent leave no trace in the text.
 */
#include "form/layouttips.h"

#include "frames/frame.h"

QString LayoutTips::byteAndPlace(int byte)
{
    const BytePlace place = bytePlace(byte);
    return tr("octet %1 (%2, page %3, colonne %4)")
        .arg(byte)
        .arg(place.half == 0 ? tr("moitié gauche") : tr("moitié droite"))
        .arg(place.page)
        .arg(place.column);
}

QString LayoutTips::pixel(QPoint pixel, std::optional<bool> lit, std::optional<int> grey)
{
    const PixelAddress address = pixelAddress(pixel.x(), pixel.y());
    QString text = tr("x %1, y %2 : %3, bit %4")
                       .arg(pixel.x())
                       .arg(pixel.y())
                       .arg(byteAndPlace(address.byte))
                       .arg(address.bit());
    // An empty optional means the state is unknown, which differs from false, worded as unlit.
    if (lit)
        text = (*lit ? tr("%1 — allumé") : tr("%1 — éteint")).arg(text);
    if (grey) {
        // The comparison is strict, so a grey level equal to the threshold gets the ≥ wording.
        const QString comparison = *grey < FrameGeometry::LitThreshold ? tr("niveau de gris %1 < seuil %2")
                                                                       : tr("niveau de gris %1 ≥ seuil %2");
        text += QLatin1Char('\n') + comparison.arg(*grey).arg(FrameGeometry::LitThreshold);
    }
    return text;
}

QString LayoutTips::panelPlace(const PanelProfile &panel, int byte)
{
    // The leading :: is needed because this method hides the free function of the same name.
    const PanelPlace place = ::panelPlace(panel, byte);
    const QString band = panel.unit == PanelProfile::Unit::Column8 ? tr("page %1") : tr("ligne %1");
    // The band's own %1 is filled before insertion; left open, it would be the lowest marker and
    // would swallow the column.
    return tr("contrôleur %1, %2, colonne %3")
        .arg(place.controller)
        .arg(band.arg(place.band))
        .arg(place.column);
}

QString LayoutTips::panelPixel(const PanelProfile &panel, QPoint pixel, std::optional<bool> lit)
{
    // A panel laid out like the default one gets the window's wording, without a grey level.
    if (panel.sameLayout(defaultPanel()))
        return LayoutTips::pixel(pixel, lit, std::nullopt);
    const PixelAddress address = pixelAddress(panel, pixel.x(), pixel.y());
    const QString text = tr("x %1, y %2 : %3, bit %4")
                             .arg(pixel.x())
                             .arg(pixel.y())
                             .arg(tr("octet %1 (%2)").arg(address.byte).arg(panelPlace(panel, address.byte)))
                             .arg(address.bit());
    return lit ? (*lit ? tr("%1 — allumé") : tr("%1 — éteint")).arg(text) : text;
}

QString LayoutTips::dumpEntry(const HexDumpEntry &entry)
{
    // The last row is inclusive, hence the minus one below. A value of 10 is padded to two digits
    // and reads 0x0A.
    const BytePlace place = bytePlace(entry.byte);
    // The value is written as the dump writes it, upper-case.
    return tr("%1\nx %2, lignes %3 à %4\nvaleur 0x%5, de haut en bas : %6")
        .arg(byteAndPlace(entry.byte))
        .arg(place.x)
        .arg(place.firstRow)
        .arg(place.firstRow + FrameGeometry::PageRows - 1)
        .arg(QString::number(entry.value, 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(columnBits(entry.value));
}
