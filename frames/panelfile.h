#pragma once

#include "frames/framefile.h"
#include "frames/panelprofile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Which panels a .bin file of this many bytes may be frames of: the built-in panels whose frame it
// is 1 to 67 of, in the built-in order. A .bin has no header, so its size is all there is to go
// on. A whole number of the window's own 488-byte frames is the default panel's: every .bin the
// window writes has that size, and the other 122 x 32 layouts (page by page, one controller) are
// chosen by name; they stay among the panels offered when the size fits another panel too.
struct PanelFileFit {
    QList<PanelProfile> panels;
    // The one panel the file opens as without asking; empty when none or several fit.
    QString plainPanel;
};
PanelFileFit panelsForFileSize(qint64 size);

// Reads a .bin file of 1 to 67 frames of the panel into *out (unchanged on failure). Only regular
// files are opened, and the size is judged before anything is read.
FrameFileError readPanelFrameFile(const QString &path, const PanelProfile &panel, QByteArray *out);
