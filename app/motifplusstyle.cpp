/*
 * Supplies the edge thickness and shade that the inherited drawing asks for.
 */
#include "app/motifplusstyle.h"

int MotifPlusStyle::bevelWidth() const
{
    return 1;
}

QColor MotifPlusStyle::shadedEdge(const QPalette &palette) const
{
    return palette.color(QPalette::Mid);
}
