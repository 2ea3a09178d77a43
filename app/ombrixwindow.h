#pragma once

#include <QFont>
#include <QMainWindow>

class QAction;
class QClipboard;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class maindialogImpl;

// The main window: the converter page and the two clipboard pages in a tab widget, the
// menus that reach the converter's commands, the About boxes and the themes.
class OmbrixWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit OmbrixWindow(QWidget *parent = nullptr, const char *name = nullptr,
                          Qt::WindowFlags flags = Qt::Window);
    ~OmbrixWindow() override;

    // Who made the program, for the caption, the status bar and the About boxes.
    static QString attribution();

    // Opens files named from outside (the command line), one after the other, on the converter
    // page, each as the command for its content would.
    void openFiles(const QStringList &paths);

    maindialogImpl *converter;
    QTabWidget *tabs;
    QMenu *fileMenu;
    QMenu *helpMenu;
    QMenu *themeMenu;
    QMenu *editMenu;
    QMenuBar *mainMenu;
    // The five theme entries; Qt 6 menus hand out actions where menus used to give ids.
    QAction *motifId;
    QAction *motifPlusId;
    QAction *cdeId;
    QAction *platinumId;
    QAction *windowsId;
    QFont startupFont;
    QClipboard *clipboard;
    QLabel *clipboardPicture;
    QPlainTextEdit *clipboardText;

public slots:
    void newDocument();
    void menuAboutMe();
    void menuAboutQt();
    void clipboardChanged();

protected:
    bool event(QEvent *event) override;
    // The frame editors opened from the window close first, each asking about its unsaved
    // changes; the window stays if one of them stays.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void stylePlatinum();
    void styleWindows();
    void styleCDE();
    void styleMotif();
    void styleMotifPlus();

private:
    void updateStyleChecks(QAction *entry);
};
