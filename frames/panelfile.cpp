/*
 * Works out from a frame file's size which panels it can hold frames of, and reads the file for
 * one chosen panel. Both functions start from the byte count, and readPanelFrameFile judges it
 * again against the panel it is given, so it does not depend on an earlier panelsForFileSize call.
 */
#include "frames/panelfile.h"

#include "frames/regularfile.h"

#include <QFile>

PanelFileFit panelsForFileSize(qint64 size)
{
    PanelFileFit fit;
    const PanelProfile &window = defaultPanel();
    const bool windowFrames = isValidFrameFileSize(size);
    int others = 0;
    for (const QString &name : panelsFitting(size)) {
        const PanelProfile profile = *findPanel(name).profile;
        fit.panels.append(profile);
        const bool windowVariant = profile.width == window.width && profile.height == window.height &&
                                   profile.frameBytes() == window.frameBytes();
        if (!windowFrames || !windowVariant)
            ++others;
    }
    // With no window frames and others at 1, the list holds exactly one panel, so front() is
    // valid.
    if (windowFrames && others == 0)
        fit.plainPanel = window.name;
    else if (!windowFrames && others == 1)
        fit.plainPanel = fit.panels.front().name;
    return fit;
}

FrameFileError readPanelFrameFile(const QString &path, const PanelProfile &panel, QByteArray *out)
{
    QFile file(path);
    if (!openRegularFile(file))
        return FrameFileError::NotFound;
    const qint64 size = file.size();
    // Zero leaves no remainder, so it is refused first. With 488-byte frames, 976 bytes pass as
    // two frames and 1000 fail with 24 left over.
    if (size <= 0 || size % panel.frameBytes() != 0 || size / panel.frameBytes() > FrameGeometry::MaxFrames)
        return FrameFileError::BadFormat;
    QByteArray data;
    if (!readWholeFile(file, &data))
        return FrameFileError::ReadFailed;
    // The file may have changed between its size and its reading.
    if (data.size() != size)
        return FrameFileError::BadFormat;
    *out = data;
    return FrameFileError::None;
}
