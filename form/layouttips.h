#pragma once

#include "export/exporttext.h"
#include "frames/panelprofile.h"

#include <QCoreApplication>
#include <QPoint>
#include <QString>

#include <optional>

// The wording of the tool tips that show the frame layout: which byte and bit hold a pixel,
// and which pixels a byte holds.
class LayoutTips {
    Q_DECLARE_TR_FUNCTIONS(LayoutTips)
public:
    // A display pixel's byte and bit, then, where known, whether it is lit and the grey level of
    // the picture's pixel that decides it.
    static QString pixel(QPoint pixel, std::optional<bool> lit, std::optional<int> grey);
    // The same for a pixel of any panel, in the panel's words (controller, band, column); the
    // window's own layout is worded as above.
    static QString panelPixel(const PanelProfile &panel, QPoint pixel, std::optional<bool> lit);
    // Where a byte of a panel's frame lies, in the panel's words: controller, band and column.
    static QString panelPlace(const PanelProfile &panel, int byte);
    // A hex dump entry's byte: its place, its display column and rows, and its value in binary,
    // top row first.
    static QString dumpEntry(const HexDumpEntry &entry);

private:
    static QString byteAndPlace(int byte);
};
