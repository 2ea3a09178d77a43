#include "images/images.h"

// The XPM files are C arrays: compiling them in keeps the program a single file with no
// resources to find at run time.
#include "images/disk.xpm"
#include "images/formicon.xpm"
#include "images/openfolder.xpm"
#include "images/placeholder.xpm"
#include "images/windowicon.xpm"

namespace BuiltinImages {

QPixmap openFolderIcon()
{
    return QPixmap(openfolder_xpm);
}

QPixmap diskIcon()
{
    return QPixmap(disk_xpm);
}

QPixmap windowIcon()
{
    return QPixmap(windowicon_xpm);
}

QPixmap formIcon()
{
    return QPixmap(formicon_xpm);
}

QPixmap placeholder()
{
    return QPixmap(placeholder_xpm);
}

} // namespace BuiltinImages
