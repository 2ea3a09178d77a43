/*
 * Supplies Fusion with a palette computed from one light grey, replacing whatever palette arrives
 * for polishing.
 */
#include "app/platinumstyle.h"

#include <QStyleFactory>

PlatinumStyle::PlatinumStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QPalette PlatinumStyle::standardPalette() const
{
    return QPalette(QColor(221, 221, 221));
}

void PlatinumStyle::polish(QPalette &palette)
{
    palette = standardPalette();
}
