#pragma once

#include "frames/frame.h"

#include <QFile>
#include <QStringList>

// A frame stored beside the tests as text (written by tests/expected/diffusion.py): one line a
// display row, '#' for a lit pixel and '.' for an unlit one. Empty when the file cannot be read.
inline QStringList storedFrameRows(const QString &name)
{
    QFile file(QStringLiteral(OMBRIX_EXPECTED "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline Frame frameOfRows(const QStringList &rows)
{
    Frame frame;
    for (int y = 0; y < rows.size() && y < FrameGeometry::Height; ++y)
        for (int x = 0; x < rows[y].size() && x < FrameGeometry::Width; ++x)
            frame.setLit(x, y, rows[y][x] == QLatin1Char('#'));
    return frame;
}
