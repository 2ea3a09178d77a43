#pragma once

#include "export/exporttext.h"

#include <QObject>
#include <QPoint>

#include <optional>

class QLabel;
class QPlainTextEdit;

// Links the hex dump to the small frame preview beside it: the byte whose digits are under the
// pointer, or else under the text cursor while the dump has the keyboard focus, is outlined in
// the preview as its column of eight pixels, and a tool tip tells its place and value.
class DumpByteOutline : public QObject {
public:
    // Watches dump (which owns it) and draws over preview, which shows the whole display.
    DumpByteOutline(QPlainTextEdit *dump, QLabel *preview);

    // The byte outlined now, if any.

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<HexDumpEntry> entryUnderPointer(QPoint viewportPoint) const;
    std::optional<HexDumpEntry> entryAtCursor() const;
    void refresh();
    void paintOutline();
    void showCursorTip();

    QPlainTextEdit *dump;
    QLabel *preview;
    std::optional<int> hovered;
    std::optional<int> outlined;
};
