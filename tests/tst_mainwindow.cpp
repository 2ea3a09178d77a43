// The main window: start-up state, menus and shortcuts, About boxes, the clipboard pages and
// the five themes.
#include "app/cdestyle.h"
#include "app/motifplusstyle.h"
#include "app/motifstyle.h"
#include "app/ombrixwindow.h"
#include "app/platinumstyle.h"
#include "app/qttranslation.h"
#include "app/themes.h"
#include "form/maindialogbase.h"
#include "frames/maindialogimpl.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Lets every posted palette, font and layout change reach the widgets before they are looked at.
void settle()
{
    // A change of font re-lays the pages out, which can grow the window, which lays it out again.
    for (int round = 0; round < 4; ++round) {
        // Each round delivers what is already posted, then runs the events that follow from it,
        // which may post more. Four rounds are a fixed bound, not a wait for an idle queue: a
        // longer chain of layout changes would need more.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The first colour that differs among the roles the expected palette sets, or an empty text.
// Roles it leaves unset are filled in by Qt from the platform and the style.
QString paletteDifference(const QPalette &actual, const QPalette &expected)
{
    // Groups are walked in order and, within each, the roles, so a failing test always names the
    // same first difference. Callers compare the result with QString(), because an empty text
    // means that the palettes agree.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            // A role that expected leaves unset is skipped even when the actual colour differs. A
            // palette with nothing set would therefore match any other.
            if (expected.isBrushSet(group, role) && actual.color(group, role) != expected.color(group, role))
                return QStringLiteral("group %1, role %2: %3 instead of %4")
                    .arg(group)
                    .arg(r)
                    .arg(actual.color(group, role).name(), expected.color(group, role).name());
        }
    return {};
}

// One colour throughout means that the size and a single pixel are enough to recognise the picture
// later, as clipboardPages() does with a red 4x3 and a blue 5x2 image.
QImage filled(QSize size, QColor color)
{
    // A new QImage has undefined contents, so the fill must come before any use.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Puts on the clipboard what a row asks for; an invalid text or a null image stays off it.
void putOnClipboard(const QVariant &text, const QImage &image, const QString &html = {})
{
    auto *data = new QMimeData;
    // Validity, not emptiness, decides here: QVariant() puts no text on the clipboard, while
    // QVariant(QString()) puts an empty one there. The rows "emptied" and "empty text" depend on
    // that difference.
    if (text.isValid())
        data->setText(text.toString());
    if (!image.isNull())
        data->setImageData(image);
    if (!html.isEmpty())
        data->setHtml(html);
    // The clipboard takes ownership of the data, so nothing is deleted here. All formats go in
    // with one call, which replaces the former content as a whole; separate calls would each wipe
    // out what the one before had set.
    QApplication::clipboard()->setMimeData(data);
}

// While seen is false the two texts are empty because no box was read, so a test checks seen
// before it looks at them.
struct ShownBox {
    bool seen = false;
    QString title;
    QString text;
};

// Runs trigger, which should open a modal message box, and reads and closes the box.
ShownBox captureMessageBox(const std::function<void()> &trigger)
{
    ShownBox shown;
    // The timer has to be armed before trigger runs: a modal box blocks its caller in an event
    // loop of its own, and only that loop can fire the timer and close the box. Armed afterwards,
    // it would leave the test hanging.
    QTimer::singleShot(0, [&shown] {
        // The cast gives null when nothing modal is open or when the modal widget is not a message
        // box; shown then stays untouched.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = {true, box->windowTitle(), box->text()};
            box->close();
        }
    });
    trigger();
    // If trigger opened no box, the timer is still pending here. Running the events now lets it
    // fire while shown, which it holds by reference, still exists.
    settle();
    return shown;
}

} // namespace

// A new window is built for each test function and each data row, but style, palette, font and
// clipboard belong to the application and outlive it. Tests therefore set the clipboard content
// they compare against, and cleanup() puts the theme back.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<OmbrixWindow> window;
    // Set again by init() for the converter of each new window. Its lists of filters show which
    // open and save prompts were asked for, and how many.
    ScriptedPrompts *prompts = nullptr;

    QAction *entry(const QString &text) const;
    QAction *themeEntry(const QString &text) const;
    // Makes the page current, gives it the keyboard focus and returns the widget that has it.
    QWidget *focusPage(int page) const;
    QImage themeLook(const QString &theme);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void menus_data();
    void menus();
    void shortcuts_data();
    void shortcuts();
    void shortcutsReachFirstConverter_data();
    void shortcutsReachFirstConverter();
    void aboutBoxes_data();
    void aboutBoxes();
    void newDocumentReportsOnSameStatusBar();
    void statusTipsLeaveStatusBar_data();
    void statusTipsLeaveStatusBar();

    void clipboardPages_data();
    void clipboardPages();
    void largePictureKeepsWindowSize();
    void converterCopiesReachPages_data();
    void converterCopiesReachPages();

    void oneThemeChecked_data();
    void oneThemeChecked();
    void themeFonts_data();
    void themeFonts();
    void themePalettesAfterCde_data();
    void themePalettesAfterCde();
    void cdePalette_data();
    void cdePalette();
    void sameThemeAgainChangesNothing_data();
    void sameThemeAgainChangesNothing();
    void fiveLooksDiffer();
    void fiveStylesDifferInOnePalette();

    void quitShortcutEndsEventLoop();
    void qtOwnTextsInFrench();
};

// The text must match exactly, ampersand included: "&About" is found, "About" is not. The first
// match in menu order wins, and null comes back when there is none. Most callers trigger the
// result directly, so a renamed entry has to be renamed in the rows too.
QAction *TestMainWindow::entry(const QString &text) const
{
    for (QMenu *menu : {window->fileMenu, window->editMenu, window->themeMenu, window->helpMenu})
        for (QAction *action : menu->actions())
            if (action->text() == text)
                return action;
    return nullptr;
}

// Whole texts are compared, so "&Motif" does not also catch "&Motif+". Callers use the result
// without a null check.
QAction *TestMainWindow::themeEntry(const QString &text) const
{
    for (QAction *action : window->themeMenu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QWidget *TestMainWindow::focusPage(int page) const
{
    window->tabs->setCurrentIndex(page);
    // A page may hand the focus on to a child, so the widget that ends up with it is asked for
    // below rather than assumed. The window is the fallback, which leaves key events a target in
    // every case.
    window->tabs->currentWidget()->setFocus();
    settle();
    return QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
}

// The converter page under a theme, on its export page, where buttons, radio buttons, group
// boxes, line edits and the slider are all in sight.
QImage TestMainWindow::themeLook(const QString &theme)
{
    themeEntry(theme)->trigger();
    window->converter->TabBitmap->setCurrentWidget(window->converter->tab_4);
    settle();
    // Only the converter is grabbed. The tab bar, menu bar and status bar stay out of the picture,
    // so two looks differ through the page's own widgets.
    return window->converter->grab().toImage();
}

// Runs once, ahead of the first init(), so even the first window is built under this style. The
// application owns the style object from then on.
void TestMainWindow::initTestCase()
{
    // As the start-up function does, before any window exists.
    QApplication::setStyle(new PlatinumStyle);
}

void TestMainWindow::init()
{
    window = std::make_unique<OmbrixWindow>();
    // A known size keeps grabs comparable and lets largePictureKeepsWindowSize() notice any
    // growth.
    window->resize(700, 500);
    window->show();
    window->activateWindow();
    // Shortcuts and keyboard focus need an active window. If activation fails here, the test
    // function is not run, instead of failing later for an unclear reason.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    prompts = installScriptedPrompts(*window->converter);
}

void TestMainWindow::cleanup()
{
    // Back to the start-up theme, so that the next window takes the start-up font.
    window->platinumId->trigger();
    // The old window must be gone before init() makes the next one: make_unique builds the new
    // object before the assignment destroys the old, so two windows would otherwise exist for a
    // while.
    window.reset();
}

void TestMainWindow::startState()
{
    // What the clipboard holds before the window exists is not shown.
    putOnClipboard(QStringLiteral("held before"), filled({3, 3}, Qt::red));
    // The window from init() already existed when the clipboard was filled, so it cannot serve
    // here; a second one is made after the change.
    OmbrixWindow fresh;

    QCOMPARE(fresh.tabs->count(), 3);
    QCOMPARE(fresh.tabs->tabText(0), QStringLiteral("Ombrix"));
    QCOMPARE(fresh.tabs->tabText(1), QStringLiteral("Clipboard qpixmap"));
    QCOMPARE(fresh.tabs->tabText(2), QStringLiteral("Clipboard text"));
    QCOMPARE(fresh.tabs->currentWidget(), fresh.converter);

    // Every entry is compared, not just Platinum, so a second checked theme would fail as well.
    for (QAction *theme : fresh.themeMenu->actions())
        QCOMPARE(theme->isChecked(), theme == fresh.platinumId);
    QCOMPARE(fresh.platinumId->text(), QStringLiteral("&Platinum"));

    // Checked first, because the comparison that follows would also pass with two empty texts.
    QVERIFY(!OmbrixWindow::attribution().isEmpty());
    QCOMPARE(fresh.statusBar()->currentMessage(), OmbrixWindow::attribution());
    QVERIFY(!fresh.windowIcon().isNull());

    QVERIFY(fresh.clipboardPicture->pixmap().isNull());
    QVERIFY(fresh.clipboardText->toPlainText().isEmpty());
    QVERIFY(fresh.clipboardText->isReadOnly());
    // Courier New may be missing; whatever stands in for it must still give every character the
    // same width.
    const QFontMetrics textFont(fresh.clipboardText->font());
    // In a proportional font these two letters differ widely in width, so equal advances show a
    // fixed pitch whatever the face is called.
    QCOMPARE(textFont.horizontalAdvance(u'i'), textFont.horizontalAdvance(u'W'));
    QCOMPARE(fresh.clipboardText->font().pointSize(), 8);
}

void TestMainWindow::menus_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries"); // "-" for a separator

    QTest::newRow("Fichier") << 0 << "&Fichier"
                             << QStringList{"Charger BMP",     "Charger BIN", "-",      "Sauvegarder BMP",
                                            "Sauvegarder BIN", "-",           "Quitter"};
    QTest::newRow("Edition") << 1 << "&Edition" << QStringList{"Copier Bin"};
    QTest::newRow("Thème") << 2 << "&Thème"
                           << QStringList{"&Motif", "&Motif+", "&CDE", "&Platinum", "&Windows"};
    QTest::newRow("Aide") << 3 << "&Aide" << QStringList{"&About", "-", "About &Qt"};
}

void TestMainWindow::menus()
{
    QFETCH(int, position);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);

    const QList<QAction *> bar = window->mainMenu->actions();
    // The count comes before at(position), which must not be given an index past the end.
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar.at(position)->text(), title);
    QMenu *menu = bar.at(position)->menu();
    QVERIFY(menu);

    QStringList found;
    // Separators are turned into "-" so that a single comparison covers the entries, their order
    // and the places of the dividing lines.
    for (QAction *action : menu->actions())
        found << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(found, entries);
    for (QAction *action : menu->actions())
        QVERIFY(action->isEnabled());
}

void TestMainWindow::shortcuts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("hasIcon");

    // An empty QKeySequence in a row is an expectation of its own: the entry must have no
    // shortcut, and gaining one fails the test.
    QTest::newRow("Charger BMP") << "Charger BMP" << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
    QTest::newRow("Charger BIN") << "Charger BIN" << QKeySequence() << true;
    QTest::newRow("Sauvegarder BMP") << "Sauvegarder BMP" << QKeySequence() << true;
    QTest::newRow("Sauvegarder BIN") << "Sauvegarder BIN" << QKeySequence(Qt::CTRL | Qt::Key_S) << true;
    QTest::newRow("Quitter") << "Quitter" << QKeySequence(Qt::CTRL | Qt::Key_Q) << false;
    QTest::newRow("Copier Bin") << "Copier Bin" << QKeySequence(Qt::CTRL | Qt::Key_C) << false;
    QTest::newRow("About") << "&About" << QKeySequence(Qt::Key_F1) << false;
    QTest::newRow("About Qt") << "About &Qt" << QKeySequence() << false;
    for (const char *theme : {"&Motif", "&Motif+", "&CDE", "&Platinum", "&Windows"})
        QTest::newRow(theme) << theme << QKeySequence() << false;
}

void TestMainWindow::shortcuts()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, hasIcon);

    QAction *action = entry(text);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), shortcut);
    // With this context the key works whichever child of the window has the focus.
    // shortcutsReachFirstConverter() relies on it when it presses keys on the clipboard pages.
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(!action->icon().isNull(), hasIcon);
}

void TestMainWindow::shortcutsReachFirstConverter_data()
{
    // An empty filter means that no prompt of that kind may appear; an empty status means that the
    // attribution must still be shown.
    QTest::addColumn<int>("page");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("openFilter");
    QTest::addColumn<QString>("saveFilter");
    QTest::addColumn<QString>("status");

    const struct {
        const char *name;
        int page;
    } pages[] = {{"converter page", 0}, {"picture page", 1}, {"text page", 2}};
    // Four shortcuts on each of three pages give twelve rows.
    for (const auto &p : pages) {
        QTest::addRow("Ctrl+O, %s", p.name) << p.page << QKeySequence(Qt::CTRL | Qt::Key_O)
                                            << "Images (*.bmp *.png)" << QString() << QString();
        QTest::addRow("Ctrl+S, %s", p.name)
            << p.page << QKeySequence(Qt::CTRL | Qt::Key_S) << QString() << "Binaire (*.bin)" << QString();
        // On the text page Ctrl+C is also the usual key for a text view's own copy. The row
        // expects the menu entry to win there too, which its status message proves.
        QTest::addRow("Ctrl+C, %s", p.name) << p.page << QKeySequence(Qt::CTRL | Qt::Key_C) << QString()
                                            << QString() << "Image binaire copiée dans le presse papier";
        // « Préparer une image… », the converter's own shortcut, answers on every page too.
        QTest::addRow("Ctrl+Shift+O, %s", p.name)
            << p.page << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)
            << "Images (*.bmp *.png *.jpg *.jpeg *.gif)" << QString() << QString();
    }
}

void TestMainWindow::shortcutsReachFirstConverter()
{
    QFETCH(int, page);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, openFilter);
    QFETCH(QString, saveFilter);
    QFETCH(QString, status);

    QWidget *target = focusPage(page);
    QTest::keySequence(target, keys);
    settle();

    // Comparing whole lists also checks the number of prompts. Ctrl+O must leave exactly one
    // filter, so a key that set off "Préparer une image…" as well would add a second one and fail.
    QCOMPARE(prompts->openFilters, openFilter.isEmpty() ? QStringList() : QStringList{openFilter});
    QCOMPARE(prompts->saveFilters, saveFilter.isEmpty() ? QStringList() : QStringList{saveFilter});
    QCOMPARE(window->statusBar()->currentMessage(), status.isEmpty() ? OmbrixWindow::attribution() : status);
    // Acting on the converter from another page must not bring the converter to the front.
    QCOMPARE(window->tabs->currentIndex(), page);
}

void TestMainWindow::aboutBoxes_data()
{
    QTest::addColumn<bool>("byKey"); // F1 on the text page, or the menu entry
    QTest::addColumn<QString>("entryText");
    QTest::addColumn<QString>("title");

    QTest::newRow("About, F1") << true << "&About"
                               << "About";
    QTest::newRow("About, menu") << false << "&About"
                                 << "About";
    // The four blanks between the name and the attribution are part of the expected title.
    QTest::newRow("About Qt") << false << "About &Qt"
                              << QStringLiteral("Ombrix122x32    ") + OmbrixWindow::attribution();
}

void TestMainWindow::aboutBoxes()
{
    QFETCH(bool, byKey);
    QFETCH(QString, entryText);
    QFETCH(QString, title);

    // The text page is used so that F1 is pressed away from the converter. Rows that go through
    // the menu need no focus, but start from the same state.
    QWidget *textPage = focusPage(2);
    const ShownBox box = captureMessageBox([&] {
        if (byKey)
            QTest::keyClick(textPage, Qt::Key_F1);
        else
            entry(entryText)->trigger();
    });
    QVERIFY(box.seen);
    QCOMPARE(box.title, title);
    // "About Qt" is checked by its title alone; the four lines below belong to the "About" box.
    if (title != QLatin1String("About"))
        return;

    const QStringList lines = box.text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("      Convertisseur Bitmap <-> Binaire       "));
    QCOMPARE(lines.at(1), QStringLiteral("         pour afficheur LCD 122x32           "));
    // The last two lines are checked by shape, not wording: 45 characters, the same as the two
    // above, so that they stay aligned. For the third, 11 blanks must be followed by something
    // visible at index 11. The size checks come first, because at() needs a valid index.
    QCOMPARE(lines.at(2).size(), 45);
    QCOMPARE(lines.at(3).size(), 45);
    QVERIFY(lines.at(2).startsWith(QString(11, u' ')) && !lines.at(2).at(11).isSpace());
    QVERIFY(lines.at(3).startsWith(QString(9, u' ')) && !lines.at(3).at(9).isSpace());
    // Shown as rich text, the box would fold the blanks that align the lines.
    QVERIFY(!Qt::mightBeRichText(box.text));
}

void TestMainWindow::statusTipsLeaveStatusBar_data()
{
    QTest::addColumn<bool>("converterMessage");
    QTest::newRow("attribution") << false;
    QTest::newRow("converter message") << true;
}

void TestMainWindow::statusTipsLeaveStatusBar()
{
    QFETCH(bool, converterMessage);
    if (converterMessage)
        window->converter->BtnExportCopie->click();
    // The text is read after the optional click, so both rows run the same comparison: one starts
    // from the attribution, the other from the converter's copy message. It must not be empty, or
    // a cleared bar would go unnoticed.
    const QString shown = window->statusBar()->currentMessage();
    QVERIFY(!shown.isEmpty());

    // What a menu sends as the pointer crosses it; the event climbs from the menu bar.
    QStatusTipEvent crossing{QString()};
    // By default a main window shows the tip's text in its status bar, and an empty tip clears the
    // message. sendEvent delivers at once, so no settle() is needed before the comparison.
    QApplication::sendEvent(window->mainMenu, &crossing);

    QCOMPARE(window->statusBar()->currentMessage(), shown);
}

void TestMainWindow::newDocumentReportsOnSameStatusBar()
{
    // The slot is called by name through the meta-object, and the call returns false if no such
    // slot exists. A rename would thus show up here, when the test runs, and not when it is
    // compiled.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "newDocument"));
    // Three pages at start plus the new one, which therefore sits at index 3.
    QCOMPARE(window->tabs->count(), 4);
    QCOMPARE(window->tabs->tabText(3), QStringLiteral("Ombrix TEST"));
    auto *page = qobject_cast<maindialogImpl *>(window->tabs->widget(3));
    QVERIFY(page);
    QVERIFY(page != window->converter);
    // The new page gets prompts of its own, so that the end of the test can tell which of the two
    // converters was asked for a file.
    ScriptedPrompts *pagePrompts = installScriptedPrompts(*page);

    window->tabs->setCurrentWidget(page);
    page->BtnExportCopie->click();
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Export ASCII copié dans le presse papier"));

    // The menu entries keep acting on the first converter page.
    QTest::keySequence(focusPage(3), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(prompts->openFilters.size(), 1);
    QVERIFY(pagePrompts->openFilters.isEmpty());
}

// Each row is applied on top of the text "before" and a red picture. Seeing either of them again
// means that the page kept its content, because the new clipboard held nothing of that kind.
void TestMainWindow::clipboardPages_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QVariant>("text"); // invalid: no text on the clipboard
    QTest::addColumn<QImage>("image");  // null: no picture on the clipboard
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expectedText");

    const QImage blue = filled({5, 2}, Qt::blue);
    const QString rich = QStringLiteral("<b>x</b><img src='/etc/passwd'>");
    QTest::newRow("only text") << false << QVariant(QStringLiteral("new")) << QImage() << QString() << "new";
    QTest::newRow("only picture") << false << QVariant() << blue << QString() << "before";
    QTest::newRow("both") << false << QVariant(QStringLiteral("new")) << blue << QString() << "new";
    QTest::newRow("emptied") << true << QVariant() << QImage() << QString() << "before";
    // Compare with "emptied": text that is present but empty clears the page, while a clipboard
    // without text leaves it alone.
    QTest::newRow("empty text") << false << QVariant(QString()) << QImage() << QString() << "";
    QTest::newRow("rich text shown as written") << false << QVariant(rich) << QImage() << QString() << rich;
    QTest::newRow("html beside text")
        << false << QVariant(QStringLiteral("plain")) << QImage() << "<i>marked</i>"
        << "plain";
    // HTML without plain text does not count as text, so the page keeps what it showed.
    QTest::newRow("html alone") << false << QVariant() << QImage() << "<i>marked</i>"
                                << "before";
}

void TestMainWindow::clipboardPages()
{
    QFETCH(bool, clear);
    QFETCH(QVariant, text);
    QFETCH(QImage, image);
    QFETCH(QString, html);
    QFETCH(QString, expectedText);

    const QImage red = filled({4, 3}, Qt::red);
    putOnClipboard(QStringLiteral("before"), red);
    // The start is checked before the real step; otherwise a page that never updates would pass
    // the rows that expect "before". There is no settle() either: the pages must be up to date
    // when the clipboard call returns.
    QCOMPARE(window->clipboardText->toPlainText(), QStringLiteral("before"));
    QCOMPARE(window->clipboardPicture->pixmap().size(), red.size());

    if (clear)
        QApplication::clipboard()->clear();
    else
        putOnClipboard(text, image, html);

    QCOMPARE(window->clipboardText->toPlainText(), expectedText);
    // Each expected text is a single paragraph, so one block shows that no markup was turned into
    // structure and no line was added to earlier content.
    QCOMPARE(window->clipboardText->document()->blockCount(), 1);
    const QImage shown = window->clipboardPicture->pixmap().toImage();
    // A row without a picture expects the red one to stay. The sizes 4x3 and 5x2 differ, so the
    // size alone already tells the two apart.
    const QImage expected = image.isNull() ? red : image;
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(shown.pixelColor(0, 0), expected.pixelColor(0, 0));
}

void TestMainWindow::largePictureKeepsWindowSize()
{
    const QSize before = window->size();
    // Far larger than the 700x500 window. If the page passed the picture's size on as its minimum,
    // the window would have to grow.
    putOnClipboard(QVariant(), filled({3000, 2000}, Qt::green));
    window->tabs->setCurrentIndex(1);
    // Layout requests are posted, not carried out at once; without this the size would be compared
    // before any growth could happen.
    settle();

    QCOMPARE(window->clipboardPicture->pixmap().size(), QSize(3000, 2000));
    QCOMPARE(window->size(), before);
}

void TestMainWindow::converterCopiesReachPages_data()
{
    QTest::addColumn<bool>("picture"); // "Copier Bin", or the export button

    QTest::newRow("Copier Bin") << true;
    QTest::newRow("Exporter (Presse Papier)") << false;
}

void TestMainWindow::converterCopiesReachPages()
{
    QFETCH(bool, picture);

    const QImage red = filled({4, 3}, Qt::red);
    putOnClipboard(QStringLiteral("before"), red);

    if (picture)
        entry(QStringLiteral("Copier Bin"))->trigger();
    else
        window->converter->BtnExportCopie->click();

    const QSize shownSize = window->clipboardPicture->pixmap().size();
    const QString shownText = window->clipboardText->toPlainText();
    // Each kind of copy must change one page and leave the other: "Copier Bin" replaces the 4x3
    // picture and keeps "before", the export button does the reverse.
    if (picture) {
        QCOMPARE(shownSize, window->converter->PixmapBin->pixmap().size());
        QCOMPARE(shownText, QStringLiteral("before"));
    } else {
        QCOMPARE(shownSize, red.size());
        QCOMPARE(shownText, QApplication::clipboard()->text());
        // Needed beside the line above, which would also hold if the button had copied nothing and
        // both sides still read "before".
        QVERIFY(shownText != QStringLiteral("before"));
    }
}

void TestMainWindow::oneThemeChecked_data()
{
    QTest::addColumn<QStringList>("chosen");

    for (const char *theme : {"&Motif", "&Motif+", "&CDE", "&Platinum", "&Windows"})
        QTest::newRow(theme) << QStringList{theme};
    // A plain checkable action would switch itself off at the second click; the entry has to stay
    // checked.
    QTest::newRow("CDE twice") << QStringList{"&CDE", "&CDE"};
    QTest::newRow("Motif, Windows, Motif+") << QStringList{"&Motif", "&Windows", "&Motif+"};
}

void TestMainWindow::oneThemeChecked()
{
    QFETCH(QStringList, chosen);

    for (const QString &theme : chosen)
        themeEntry(theme)->trigger();
    // Only the state after the last choice is looked at: after Motif, Windows, Motif+ just
    // "&Motif+" may be checked.
    for (QAction *theme : window->themeMenu->actions())
        QCOMPARE(theme->isChecked(), theme->text() == chosen.last());
}

void TestMainWindow::themeFonts_data()
{
    QTest::addColumn<QString>("next");

    // CDE is missing because it is the starting point of every row: it is the theme that changes
    // the font, and the others have to undo that.
    for (const char *theme : {"&Motif", "&Motif+", "&Platinum", "&Windows"})
        QTest::newRow(theme) << theme;
}

void TestMainWindow::themeFonts()
{
    QFETCH(QString, next);

    const QFont startup = window->startupFont;
    QCOMPARE(startup, QApplication::font());

    themeEntry(QStringLiteral("&CDE"))->trigger();
    settle();
    const QFont cde = QApplication::font();
    // family() gives the name that was asked for, not the face found for it, so this holds on a
    // machine without such a font. QFontInfo below looks at the face really in use.
    QCOMPARE(cde.family(), QStringLiteral("times"));
    QCOMPARE(cde.pointSize(), startup.pointSize());
    QCOMPARE(cde.weight(), QFont::Normal);
    QVERIFY(!cde.italic());
    QCOMPARE(window->converter->BtnExport->font().pointSize(), startup.pointSize());
    // With or without a "times" installed, some face is found and nothing asks the user.
    QVERIFY(!QFontInfo(cde).family().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());

    themeEntry(next)->trigger();
    settle();
    QCOMPARE(QApplication::font(), startup);
    QCOMPARE(window->converter->BtnExport->font(), startup);
}

void TestMainWindow::themePalettesAfterCde_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("grey"); // the palette derived from (192, 192, 192), or the style's own

    QTest::newRow("Motif") << "&Motif" << true;
    QTest::newRow("Motif+") << "&Motif+" << true;
    QTest::newRow("Platinum") << "&Platinum" << false;
    QTest::newRow("Windows") << "&Windows" << false;
}

void TestMainWindow::themePalettesAfterCde()
{
    QFETCH(QString, next);
    QFETCH(bool, grey);

    themeEntry(QStringLiteral("&CDE"))->trigger();
    themeEntry(next)->trigger();
    settle();

    // Worked out after the second theme is in force, so style() is that theme's style and not
    // CDE's.
    const QPalette expected =
        grey ? QPalette(QColor(192, 192, 192)) : QApplication::style()->standardPalette();
    QCOMPARE(paletteDifference(QApplication::palette(), expected), QString());
    // This is the Base colour that cdePalette_data() expects of CDE; finding it here would mean
    // that part of the old palette had survived.
    QVERIFY(QApplication::palette().color(QPalette::Base) != QColor(55, 77, 78));
    // Existing widgets take the new palette at once.
    QCOMPARE(window->converter->LineComment->palette().color(QPalette::Base), expected.color(QPalette::Base));
    QCOMPARE(window->converter->BtnExport->palette().color(QPalette::Button),
             expected.color(QPalette::Button));
}

void TestMainWindow::cdePalette_data()
{
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("color");

    const QColor white(255, 255, 255);
    const QColor deepTeal(55, 77, 78);
    const QColor lightGrey(192, 192, 192);
    const struct {
        const char *name;
        QPalette::ColorGroup group;
    } groups[] = {
        {"Active", QPalette::Active}, {"Inactive", QPalette::Inactive}, {"Disabled", QPalette::Disabled}};
    for (const auto &g : groups) {
        // Disabled differs in three roles only: WindowText, Text and ButtonText are light grey
        // there instead of white. Base and the two highlight roles are the same in all groups.
        const bool disabled = g.group == QPalette::Disabled;
        QTest::addRow("%s Base", g.name) << g.group << QPalette::Base << deepTeal;
        QTest::addRow("%s Highlight", g.name) << g.group << QPalette::Highlight << white;
        QTest::addRow("%s HighlightedText", g.name) << g.group << QPalette::HighlightedText << deepTeal;
        QTest::addRow("%s WindowText", g.name)
            << g.group << QPalette::WindowText << (disabled ? lightGrey : white);
        QTest::addRow("%s Text", g.name) << g.group << QPalette::Text << (disabled ? lightGrey : white);
        QTest::addRow("%s ButtonText", g.name)
            << g.group << QPalette::ButtonText << (disabled ? lightGrey : white);
    }
    QTest::newRow("Active Button, derived") << QPalette::Active << QPalette::Button << QColor(75, 123, 130);
    // Qt works out the shades of a palette built from one button colour. The expected Dark is
    // taken from such a palette, so the row does not depend on how Qt computes it.
    const QPalette derived(QColor(75, 123, 130));
    QTest::newRow("Active Dark, derived")
        << QPalette::Active << QPalette::Dark << derived.color(QPalette::Dark);
}

void TestMainWindow::cdePalette()
{
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, color);

    themeEntry(QStringLiteral("&CDE"))->trigger();
    settle();
    QCOMPARE(QApplication::palette().color(group, role), color);
    // The line edit existed before the theme was chosen, so this shows that the palette reaches
    // living widgets and not just the application.
    QCOMPARE(window->converter->LineComment->palette().color(group, role), color);
}

void TestMainWindow::sameThemeAgainChangesNothing_data()
{
    QTest::addColumn<QString>("theme");

    // Platinum is already in force at start: its row compares the start-up look too.
    for (const char *theme : {"&Platinum", "&Motif", "&Motif+", "&CDE", "&Windows"})
        QTest::newRow(theme) << theme;
}

void TestMainWindow::sameThemeAgainChangesNothing()
{
    QFETCH(QString, theme);

    QAction *chosen = themeEntry(theme);
    // Triggering only when needed leaves Platinum's first picture as the untouched start-up look.
    // For the other themes it is the look after one choice.
    if (!chosen->isChecked())
        chosen->trigger();
    settle();
    const QImage before = window->grab().toImage();

    chosen->trigger();
    settle();
    QVERIFY(chosen->isChecked());
    // The whole window is compared pixel by pixel, so a shift in layout or font fails as surely as
    // a changed colour.
    QCOMPARE(window->grab().toImage(), before);
}

void TestMainWindow::fiveLooksDiffer()
{
    const QStringList themes = {"&Platinum", "&Windows", "&Motif", "&Motif+", "&CDE"};
    QList<QImage> looks;
    for (const QString &theme : themes)
        looks << themeLook(theme);
    // Starting j at i + 1 takes each pair once: 4 + 3 + 2 + 1 = 10 comparisons for five looks.
    for (int i = 0; i < looks.size(); ++i)
        for (int j = i + 1; j < looks.size(); ++j)
            QVERIFY2(looks.at(i) != looks.at(j), qPrintable(themes.at(i) + " == " + themes.at(j)));
}

// The stand-ins must differ by their shapes, not only by the palettes their themes set.
void TestMainWindow::fiveStylesDifferInOnePalette()
{
    // Functions that make a style, not finished styles: the application owns the style it is given
    // and deletes the one it replaces, so each is created just before its use.
    const std::function<QStyle *()> makers[] = {
        [] { return new PlatinumStyle; },     [] { return QStyleFactory::create(QStringLiteral("Windows")); },
        [] { return new MotifStyle(false); }, [] { return new MotifPlusStyle; },
        [] { return new CdeStyle; },
    };
    window->converter->TabBitmap->setCurrentWidget(window->converter->tab_4);
    QList<QImage> looks;
    for (const auto &make : makers) {
        QApplication::setStyle(make());
        // Set after the style, because changing the style can bring in another palette. With the
        // same grey for all five, only the way they draw can make the pictures differ.
        QApplication::setPalette(Themes::greyPalette());
        settle();
        looks << window->converter->grab().toImage();
    }
    for (int i = 0; i < looks.size(); ++i)
        for (int j = i + 1; j < looks.size(); ++j)
            QVERIFY2(looks.at(i) != looks.at(j),
                     qPrintable(QStringLiteral("styles %1 and %2 look alike").arg(i).arg(j)));
}

void TestMainWindow::quitShortcutEndsEventLoop()
{
    QSignalSpy aboutToQuit(qApp, &QCoreApplication::aboutToQuit);
    QWidget *textPage = focusPage(2);
    // Should Ctrl+Q not reach the application, this ends the loop with a result the test refuses.
    QTimer guard;
    // Without this guard an unanswered shortcut would leave exec() running without end. After ten
    // seconds the loop ends with 1, which the comparison with 0 rejects.
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(std::chrono::seconds(10));
    // The key has to be pressed from inside the loop: a quit requested before exec() starts would
    // not end it. The zero timer fires as soon as the loop runs.
    QTimer::singleShot(0, textPage,
                       [textPage] { QTest::keySequence(textPage, QKeySequence(Qt::CTRL | Qt::Key_Q)); });

    QCOMPARE(QApplication::exec(), 0);
    // The exit code alone would not tell a regular quit from another exit with 0, nor show that
    // the signal came just once.
    QCOMPARE(aboutToQuit.count(), 1);
}

void TestMainWindow::qtOwnTextsInFrench()
{
    // Deleting the translator takes it off the application again, for the tests that follow.
    const std::unique_ptr<QTranslator> translator(installQtFrenchTranslation(*qApp));
    // A null pointer means that no translation was installed. Stopping here gives the cause, where
    // the button's text would merely show the wrong language.
    QVERIFY2(translator, "qtbase_fr.qm is missing: scripts/setup installs it");
    // Created after the translator is in place, because the standard button takes its text when it
    // is made.
    const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
