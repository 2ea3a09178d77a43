#pragma once

#include <QPixmap>

// The built-in pictures, compiled in from the XPM files of this folder.
namespace BuiltinImages {
QPixmap openFolderIcon();   // 16 x 13, the two "Charger" menu entries
QPixmap diskIcon();         // 14 x 14, the two "Sauvegarder" menu entries
QPixmap windowIcon();       // 32 x 32, the main window
QPixmap formIcon();         // 32 x 32, the converter form
QPixmap placeholder();      // 100 x 100, the previews before anything is shown
} // namespace BuiltinImages
