#include "app/themes.h"

#include <QColor>

namespace Themes {

QPalette greyPalette()
{
    return QPalette(QColor(192, 192, 192));
}

QPalette cdePalette()
{
    QPalette palette(QColor(75, 123, 130));
    const QColor white(255, 255, 255);
    const QColor deepTeal(55, 77, 78);
    // Disabled text in light grey (192, 192, 192); Qt::lightGray is a darker grey nowadays.
    const QColor lightGrey(192, 192, 192);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, deepTeal);
        palette.setColor(group, QPalette::Highlight, white);
        palette.setColor(group, QPalette::HighlightedText, deepTeal);
        const QColor foreground = group == QPalette::Disabled ? lightGrey : white;
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, foreground);
    }
    return palette;
}

QFont cdeFont(const QFont &startupFont)
{
    QFont font(QStringLiteral("times"), startupFont.pointSize(), QFont::Normal, false);
    if (startupFont.pointSize() <= 0)
        font.setPixelSize(startupFont.pixelSize());
    // Where no "times" is installed, the closest serif family stands in for it.
    font.setStyleHint(QFont::Serif);
    return font;
}

} // namespace Themes
