#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An installed font file of a family, as a look-up by name finds it.
struct FamilyFont {
    QString file;     // empty when no installed font has that family
    QList<int> sizes; // the pixel sizes of the family's bitmap files, when it has no other
};

// The installed font file of a family (letter case ignored; "Terminus" also names "Terminus
// (TTF)", a family qualified in parentheses). The desktop's own choice first; then the bitmap
// fonts that some desktops hide from family look-ups, the one of pixels high preferred (pixels 0:
// any). Never another family: fontconfig's fallback would draw something unasked for.
FamilyFont installedFamilyFont(const QString &family, int pixels);

// The families installedFamilyFont() finds that a line of 1 to 32 pixels can be drawn with: the
// outline fonts, and the bitmap ones with a size of at most 32 pixels. Sorted, each once.
QStringList installedFontFamilies();
