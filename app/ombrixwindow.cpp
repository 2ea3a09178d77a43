#include "app/ombrixwindow.h"

#include "app/cdestyle.h"
#include "app/motifplusstyle.h"
#include "app/motifstyle.h"
#include "app/outsidefiles.h"
#include "app/platinumstyle.h"
#include "app/themes.h"
#include "editor/frameeditor.h"
#include "frames/clipboardpicture.h"
#include "frames/maindialogimpl.h"
#include "images/images.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>

namespace {

// Measures every widget and layout again. Qt measures the widgets of a hidden page again only
// once the page is shown: after a change of font, the pages not in view would keep sizes taken
// in the former font, and the window its former minimum size, until each page was visited.
void remeasureAllWidgets()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        for (QWidget *widget : window->findChildren<QWidget *>())
            widget->updateGeometry();
        for (QLayout *layout : window->findChildren<QLayout *>())
            layout->invalidate();
    }
}

// Sets the application font. Part of the change reaches the widgets through queued events,
// so they are measured again once those have been delivered.
void setApplicationFont(const QFont &font)
{
    if (font == QApplication::font())
        return;
    QApplication::setFont(font);
    QMetaObject::invokeMethod(qApp, &remeasureAllWidgets, Qt::QueuedConnection);
}

} // namespace

OmbrixWindow::OmbrixWindow(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));

    tabs = new QTabWidget(this);
    converter = new maindialogImpl(tabs);
    tabs->addTab(converter, QStringLiteral("Ombrix"));

    // The picture keeps its own size; a scroll area lets a picture larger than the page be
    // seen whole without stretching the window to its size.
    clipboardPicture = new QLabel(this);
    auto *picturePage = new QScrollArea(this);
    picturePage->setWidgetResizable(true);
    picturePage->setWidget(clipboardPicture);
    tabs->addTab(picturePage, QStringLiteral("Clipboard qpixmap"));

    clipboardText = new QPlainTextEdit(this);
    clipboardText->setReadOnly(true);
    QFont textFont(QStringLiteral("Courier New"), 8, QFont::Normal, false);
    // Where Courier New is missing, any fixed-pitch family stands in for it.
    textFont.setStyleHint(QFont::TypeWriter);
    textFont.setFixedPitch(true);
    clipboardText->setFont(textFont);
    tabs->addTab(clipboardText, QStringLiteral("Clipboard text"));
    setCentralWidget(tabs);

    const QIcon openIcon(BuiltinImages::openFolderIcon());
    const QIcon saveIcon(BuiltinImages::diskIcon());

    // The menus belong to the window so that they go with it.
    fileMenu = new QMenu(QStringLiteral("&Fichier"), this);
    fileMenu->addAction(openIcon, QStringLiteral("Charger BMP"), QKeySequence(Qt::CTRL | Qt::Key_O),
                        converter, &maindialogImpl::loadBmpClick);
    fileMenu->addAction(openIcon, QStringLiteral("Charger BIN"), QKeySequence(), converter,
                        &maindialogImpl::loadBinClick);
    fileMenu->addSeparator();
    fileMenu->addAction(saveIcon, QStringLiteral("Sauvegarder BMP"), QKeySequence(), converter,
                        &maindialogImpl::saveBmpClick);
    fileMenu->addAction(saveIcon, QStringLiteral("Sauvegarder BIN"), QKeySequence(Qt::CTRL | Qt::Key_S),
                        converter, &maindialogImpl::saveBinClick);
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q), qApp,
                        &QCoreApplication::quit);

    helpMenu = new QMenu(QStringLiteral("&Aide"), this);
    helpMenu->addAction(QStringLiteral("&About"), QKeySequence(Qt::Key_F1), this, &OmbrixWindow::menuAboutMe);
    helpMenu->addSeparator();
    helpMenu->addAction(QStringLiteral("About &Qt"), QKeySequence(), this, &OmbrixWindow::menuAboutQt);

    themeMenu = new QMenu(QStringLiteral("&Thème"), this);
    const auto addTheme = [this](const QString &text, void (OmbrixWindow::*slot)()) {
        QAction *entry = themeMenu->addAction(text, QKeySequence(), this, slot);
        entry->setCheckable(true);
        return entry;
    };
    motifId = addTheme(QStringLiteral("&Motif"), &OmbrixWindow::styleMotif);
    motifPlusId = addTheme(QStringLiteral("&Motif+"), &OmbrixWindow::styleMotifPlus);
    cdeId = addTheme(QStringLiteral("&CDE"), &OmbrixWindow::styleCDE);
    platinumId = addTheme(QStringLiteral("&Platinum"), &OmbrixWindow::stylePlatinum);
    windowsId = addTheme(QStringLiteral("&Windows"), &OmbrixWindow::styleWindows);

    editMenu = new QMenu(QStringLiteral("&Edition"), this);
    editMenu->addAction(QStringLiteral("Copier Bin"), QKeySequence(Qt::CTRL | Qt::Key_C), converter,
                        &maindialogImpl::menuCopyBin);

    startupFont = QApplication::font();

    mainMenu = new QMenuBar(this);
    mainMenu->addMenu(fileMenu);
    mainMenu->addMenu(editMenu);
    mainMenu->addMenu(themeMenu);
    mainMenu->addMenu(helpMenu);
    setMenuBar(mainMenu);

    // The start-up function installed the Platinum look.
    platinumId->setChecked(true);

    statusBar()->showMessage(attribution());
    setWindowIcon(QIcon(BuiltinImages::windowIcon()));
    converter->setStatusBar(statusBar());
    // « Préparer une image… » and « Modifier les trames… » answer to their shortcuts on the
    // clipboard pages too, where the converter page is hidden, and act there on the converter
    // page, as the menus do.
    addActions(converter->windowActions());
    new FileDrops(this, converter);

    clipboard = QApplication::clipboard();
    connect(clipboard, &QClipboard::dataChanged, this, &OmbrixWindow::clipboardChanged);
}

OmbrixWindow::~OmbrixWindow() = default;

QString OmbrixWindow::attribution()
{
    return QStringLiteral("Ombrix 122x32 - version " OMBRIX_VERSION);
}

void OmbrixWindow::openFiles(const QStringList &paths)
{
    openOutsideFiles(converter, paths);
}

bool OmbrixWindow::event(QEvent *event)
{
    // Menus send an empty status tip whenever the pointer crosses them, and QMainWindow would
    // show it, wiping the attribution text or a converter message for good. No action or widget
    // of the program has a status tip, so the bar keeps only what the program puts there.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void OmbrixWindow::closeEvent(QCloseEvent *event)
{
    for (FrameEditor *editor : findChildren<FrameEditor *>())
        if (editor->isVisible() && !editor->close()) {
            event->ignore();
            return;
        }
    QMainWindow::closeEvent(event);
}

void OmbrixWindow::newDocument()
{
    auto *page = new maindialogImpl(tabs);
    page->setStatusBar(statusBar());
    // The window's shortcuts act on the first converter page; the same shortcut on this page
    // would make both ambiguous, and Qt would then run neither.
    for (QAction *action : page->windowActions())
        action->setShortcut(QKeySequence());
    tabs->addTab(page, QStringLiteral("Ombrix TEST"));
}

void OmbrixWindow::menuAboutMe()
{
    constexpr int lineLength = 45;
    const QStringList lines = {
        QStringLiteral("      Convertisseur Bitmap <-> Binaire       "),
        QStringLiteral("         pour afficheur LCD 122x32           "),
        (QString(11, u' ') + QStringLiteral("Ombrix - version " OMBRIX_VERSION)).leftJustified(lineLength),
        (QString(9, u' ') + QStringLiteral("Licence MIT, fourni sans garantie")).leftJustified(lineLength),
    };
    QMessageBox::about(this, QStringLiteral("About"), lines.join(u'\n'));
}

void OmbrixWindow::menuAboutQt()
{
    QMessageBox::aboutQt(this, QStringLiteral("Ombrix122x32    ") + attribution());
}

void OmbrixWindow::clipboardChanged()
{
    // The mime data tells "nothing of this kind" from "an empty one": only the first leaves a
    // page as it was.
    const QMimeData *data = clipboard->mimeData();
    if (!data)
        return;
    // Read from the bytes offered, within the limits of any picture: another program's picture
    // is never decoded whole first.
    if (data->hasImage()) {
        const QImage picture = clipboardPictureToShow(data);
        if (!picture.isNull())
            clipboardPicture->setPixmap(QPixmap::fromImage(picture));
    }
    // Plain text only: whatever markup the text holds is shown as it is, never rendered.
    if (data->hasText())
        clipboardText->setPlainText(data->text());
}

void OmbrixWindow::stylePlatinum()
{
    QApplication::setStyle(new PlatinumStyle);
    QApplication::setPalette(QApplication::style()->standardPalette());
    setApplicationFont(startupFont);
    updateStyleChecks(platinumId);
}

void OmbrixWindow::styleWindows()
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    setApplicationFont(startupFont);
    updateStyleChecks(windowsId);
}

void OmbrixWindow::styleCDE()
{
    QApplication::setStyle(new CdeStyle);
    updateStyleChecks(cdeId);
    QApplication::setPalette(Themes::cdePalette());
    setApplicationFont(Themes::cdeFont(startupFont));
}

void OmbrixWindow::styleMotif()
{
    QApplication::setStyle(new MotifStyle(false));
    QApplication::setPalette(Themes::greyPalette());
    setApplicationFont(startupFont);
    updateStyleChecks(motifId);
}

void OmbrixWindow::styleMotifPlus()
{
    QApplication::setStyle(new MotifPlusStyle);
    QApplication::setPalette(Themes::greyPalette());
    setApplicationFont(startupFont);
    updateStyleChecks(motifPlusId);
}

void OmbrixWindow::updateStyleChecks(QAction *entry)
{
    for (QAction *theme : {platinumId, windowsId, cdeId, motifId, motifPlusId})
        theme->setChecked(false);
    entry->setChecked(true);
}
