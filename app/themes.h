#pragma once

#include <QFont>
#include <QPalette>

// The palettes and fonts of the themes that bring their own, built from the start-up font so
// that no theme's font outlives a change of theme.
namespace Themes {

// The grey of the Motif and Motif+ themes: every role computed from the one button colour.
QPalette greyPalette();

// The teal palette of the CDE theme.
QPalette cdePalette();

// The CDE theme's serif font at the start-up size. A start-up font measured in pixels keeps
// its pixel size, since it reports no point size to carry over.
QFont cdeFont(const QFont &startupFont);

} // namespace Themes
