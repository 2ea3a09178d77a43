#pragma once

#include <QObject>
#include <QStringList>

class maindialogImpl;
class QWidget;

// Files that come from outside the window, named on the command line or dropped on it, opened
// as the matching command opens them: a picture that "Charger BMP" takes as it is as that
// command, any other picture in the preparation dialog, anything else as "Charger BIN". Each
// file reports its outcome as its command does; when several are opened, and for a picture even
// alone, each warning names its file on its first line.
void openOutsideFiles(maindialogImpl *converter, const QStringList &paths);

// Opens the local files dropped anywhere on a window, whichever widget is under the pointer:
// a dropped file is never taken as text by the line edits.
class FileDrops : public QObject {
public:
    FileDrops(QWidget *window, maindialogImpl *converter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    maindialogImpl *converter;
};
