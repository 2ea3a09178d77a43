// The tool tips and outlines that show the frame layout in the window: a pixel of a preview
// tells its byte and bit, a byte of the hex dump shows its column of pixels.

#include "form/framelistview.h"
#include "form/pixeltip.h"
#include "frames/frame.h"
#include "frames/maindialogimpl.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
#include <QtTest>

using namespace FrameGeometry;

namespace {

// Pixels lit in the test frame: the corners of the halves and pages the tables point at.
const QList<QPoint> litPixels = {QPoint(0, 0), QPoint(61, 0),   QPoint(37, 12),
                                 QPoint(0, 8), QPoint(121, 31), QPoint(0, 31)};

Frame testFrame()
{
    Frame frame;
    for (const QPoint &p : litPixels)
        frame.setLit(p.x(), p.y(), true);
    return frame;
}

// Grey levels given to some pixels of the test picture; every other pixel is white.
const QList<std::pair<QPoint, int>> greyPixels = {
    {QPoint(0, 0), 0}, {QPoint(37, 12), 39}, {QPoint(61, 8), 40}, {QPoint(60, 31), 41}};

QImage testPicture()
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const auto &[p, grey] : greyPixels)
        picture.setPixel(p, qRgb(grey, grey, grey));
    return picture;
}

// Asks a widget for its tool tip at point, as the toolkit does when the pointer rests there.
void requestTip(QWidget *widget, QPoint point)
{
    QHelpEvent help(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &help);
}

QString tipAt(QWidget *widget, QPoint point)
{
    requestTip(widget, point);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void movePointer(QWidget *widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The pixels of the preview drawn in the outline's red.
QList<QPoint> redPixels(QLabel *preview)
{
    const QImage shown = preview->grab().toImage();
    QList<QPoint> red;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 0, 0))
                red.append(QPoint(x, y));
    return red;
}

// The converter on screen with the test frame loaded and the test picture read.
struct ShownConverter {
    QTemporaryDir dir;
    maindialogImpl dialog;

    ShownConverter()
    {
        const QString bin = dir.filePath("frame.bin");
        QFile file(bin);
        const Frame frame = testFrame();
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(frame.bytes.data()), Bytes) != Bytes)
            qFatal("cannot write the fixture");
        file.close();
        const QString png = dir.filePath("picture.png");
        if (!testPicture().save(png) || !dialog.loadBmp(png) || !dialog.loadBin(bin))
            qFatal("cannot load the fixtures");
        dialog.show();
    }

    // Goes to the page "Contenu Binaire"; with focused, the window is active and the dump has the
    // keyboard focus.
    QPlainTextEdit *openDump(bool focused)
    {
        dialog.TabBitmap->setCurrentIndex(2);
        if (!QTest::qWaitForWindowExposed(&dialog))
            qFatal("the converter is not shown");
        if (focused) {
            dialog.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialog))
                qFatal("the converter does not become active");
            dialog.TextView1->setFocus();
        }
        return dialog.TextView1;
    }

    void placeCursor(int position)
    {
        QTextCursor cursor = dialog.TextView1->textCursor();
        cursor.setPosition(position);
        dialog.TextView1->setTextCursor(cursor);
    }

    QList<QPoint> outlined() const { return redPixels(dialog.PixmapBinMini); }
};

// The middle of the character at position in the dump, in its viewport's coordinates, scrolled
// into view first without moving the text cursor.
QPoint characterCentre(QPlainTextEdit *dump, int position)
{
    QTextCursor cursor(dump->document());
    cursor.setPosition(position);
    QScrollBar *scroll = dump->verticalScrollBar();
    while (dump->cursorRect(cursor).top() < 0 && scroll->value() > scroll->minimum())
        scroll->setValue(scroll->value() - 1);
    while (dump->cursorRect(cursor).bottom() >= dump->viewport()->height() &&
           scroll->value() < scroll->maximum())
        scroll->setValue(scroll->value() + 1);
    const QRect before = dump->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = dump->cursorRect(cursor);
    const int right =
        after.top() == before.top() ? after.x() : before.x() + 2 * dump->fontMetrics().averageCharWidth();
    return QPoint((before.x() + right) / 2, before.center().y());
}

QList<QPoint> border(const QRect &rect)
{
    QList<QPoint> points;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (x == rect.left() || x == rect.right() || y == rect.top() || y == rect.bottom())
                points.append(QPoint(x, y));
    return points;
}

// Dump positions: line l (from 0) begins with its line break at 49 l; entry e's digits follow
// at 49 l + 1 + 3 e.
constexpr int digitOf(int byte)
{
    return 49 * (byte / 16) + 1 + 3 * (byte % 16);
}

} // namespace

class TestLayoutTips : public QObject {
    Q_OBJECT

private slots:
    void init();
    void frameTips_data();
    void frameTips();
    void pictureTips_data();
    void pictureTips();
    void noTipOutsideThePicture_data();
    void noTipOutsideThePicture();
    void placeholderTellsThePlaceOnly();
    void tipFollowsThePointer();
    void dumpOutline_data();
    void dumpOutline();
    void pointerAtCharacterEdges_data();
    void pointerAtCharacterEdges();
    void dumpTips_data();
    void dumpTips();
    void outlineGoesWhenPointerAndCursorLeave();
    void keyboardAlone();
    void formUnchanged();
};

void TestLayoutTips::init()
{
    QToolTip::hideText();
}

void TestLayoutTips::frameTips_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("tip");
    const QList<std::pair<QPoint, QString>> corners = {
        {QPoint(0, 0), "x 0, y 0 : octet 0 (moitié gauche, page 0, colonne 0), bit 0 — allumé"},
        {QPoint(60, 0), "x 60, y 0 : octet 60 (moitié gauche, page 0, colonne 60), bit 0 — éteint"},
        {QPoint(60, 7), "x 60, y 7 : octet 60 (moitié gauche, page 0, colonne 60), bit 7 — éteint"},
        {QPoint(0, 7), "x 0, y 7 : octet 0 (moitié gauche, page 0, colonne 0), bit 7 — éteint"},
        {QPoint(61, 0), "x 61, y 0 : octet 244 (moitié droite, page 0, colonne 0), bit 0 — allumé"},
        {QPoint(121, 0), "x 121, y 0 : octet 304 (moitié droite, page 0, colonne 60), bit 0 — éteint"},
        {QPoint(0, 8), "x 0, y 8 : octet 61 (moitié gauche, page 1, colonne 0), bit 0 — allumé"},
        {QPoint(37, 12), "x 37, y 12 : octet 98 (moitié gauche, page 1, colonne 37), bit 4 — allumé"},
        {QPoint(121, 15), "x 121, y 15 : octet 365 (moitié droite, page 1, colonne 60), bit 7 — éteint"},
        {QPoint(0, 16), "x 0, y 16 : octet 122 (moitié gauche, page 2, colonne 0), bit 0 — éteint"},
        {QPoint(61, 23), "x 61, y 23 : octet 366 (moitié droite, page 2, colonne 0), bit 7 — éteint"},
        {QPoint(60, 24), "x 60, y 24 : octet 243 (moitié gauche, page 3, colonne 60), bit 0 — éteint"},
        {QPoint(0, 31), "x 0, y 31 : octet 183 (moitié gauche, page 3, colonne 0), bit 7 — allumé"},
        {QPoint(61, 31), "x 61, y 31 : octet 427 (moitié droite, page 3, colonne 0), bit 7 — éteint"},
        {QPoint(121, 31), "x 121, y 31 : octet 487 (moitié droite, page 3, colonne 60), bit 7 — allumé"},
    };
    for (const int scale : {1, 2})
        for (const auto &[pixel, tip] : corners)
            QTest::addRow("%dx (%d, %d)", scale, pixel.x(), pixel.y()) << scale << pixel << tip;
}

// Each point of a pixel drawn at 1x or 2x gives that pixel's byte, bit and state: the real
// frame preview at 2x, a label of the small previews' size at 1x.
void TestLayoutTips::frameTips()
{
    QFETCH(int, scale);
    QFETCH(QPoint, pixel);
    QFETCH(QString, tip);
    ShownConverter converter;
    QLabel small;
    small.setFixedSize(Width, Height);
    PixelTip::overFrame(&small, [] { return std::optional(testFrame()); });
    small.show();
    QLabel *label = scale == 2 ? converter.dialog.PixmapBin : &small;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(scale - 1, 0), QPoint(0, scale - 1), QPoint(scale - 1, scale - 1)})
        QCOMPARE(tipAt(label, pixel * scale + corner), tip);
}

void TestLayoutTips::pictureTips_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("tip");
    QTest::newRow("black") << QPoint(0, 0)
                           << "x 0, y 0 : octet 0 (moitié gauche, page 0, colonne 0), bit 0 — allumé\n"
                              "niveau de gris 0 < seuil 40";
    QTest::newRow("just below the threshold")
        << QPoint(75, 25)
        << "x 37, y 12 : octet 98 (moitié gauche, page 1, colonne 37), bit 4 — allumé\n"
           "niveau de gris 39 < seuil 40";
    QTest::newRow("at the threshold")
        << QPoint(122, 16)
        << "x 61, y 8 : octet 305 (moitié droite, page 1, colonne 0), bit 0 — éteint\n"
           "niveau de gris 40 ≥ seuil 40";
    QTest::newRow("just above the threshold")
        << QPoint(121, 63)
        << "x 60, y 31 : octet 243 (moitié gauche, page 3, colonne 60), bit 7 — éteint\n"
           "niveau de gris 41 ≥ seuil 40";
    QTest::newRow("white corner")
        << QPoint(243, 63)
        << "x 121, y 31 : octet 487 (moitié droite, page 3, colonne 60), bit 7 — éteint\n"
           "niveau de gris 255 ≥ seuil 40";
}

// Over the picture to convert, the tip adds the grey level that decides the pixel.
void TestLayoutTips::pictureTips()
{
    QFETCH(QPoint, point);
    QFETCH(QString, tip);
    ShownConverter converter;
    QCOMPARE(tipAt(converter.dialog.PixmapBmp, point), tip);
}

void TestLayoutTips::noTipOutsideThePicture_data()
{
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<QPoint>("point");
    for (const bool bitmap : {false, true}) {
        const char *page = bitmap ? "Bitmap" : "Binaire";
        QTest::addRow("%s, left", page) << bitmap << QPoint(-1, 10);
        QTest::addRow("%s, above", page) << bitmap << QPoint(10, -1);
        QTest::addRow("%s, right", page) << bitmap << QPoint(2 * Width, 10);
        QTest::addRow("%s, below", page) << bitmap << QPoint(10, 2 * Height);
    }
}

// A request for a tip past the picture's edge gives none, and closes the one shown.
void TestLayoutTips::noTipOutsideThePicture()
{
    QFETCH(bool, bitmap);
    QFETCH(QPoint, point);
    ShownConverter converter;
    QLabel *label = bitmap ? converter.dialog.PixmapBmp : converter.dialog.PixmapBin;
    QVERIFY(!tipAt(label, QPoint(0, 0)).isEmpty());
    requestTip(label, point);
    QTRY_VERIFY(!QToolTip::isVisible());
}

// Before anything is loaded the previews show the placeholder: the tip tells where the pixel
// lives, not a state the placeholder does not have.
void TestLayoutTips::placeholderTellsThePlaceOnly()
{
    maindialogImpl dialog;
    dialog.show();
    const QString place = "x 1, y 2 : octet 1 (moitié gauche, page 0, colonne 1), bit 2";
    QCOMPARE(tipAt(dialog.PixmapBin, QPoint(3, 5)), place);
    QCOMPARE(tipAt(dialog.PixmapBmp, QPoint(3, 5)), place);
}

// While the tip is shown it follows the pointer from pixel to pixel.
void TestLayoutTips::tipFollowsThePointer()
{
    ShownConverter converter;
    QLabel *label = converter.dialog.PixmapBin;
    QVERIFY(tipAt(label, QPoint(0, 0)).startsWith("x 0, y 0 :"));
    movePointer(label, QPoint(122, 1));
    QVERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().startsWith("x 61, y 0 :"));
}

void TestLayoutTips::dumpOutline_data()
{
    QTest::addColumn<bool>("byCursor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("byte"); // -1: nothing outlined
    QTest::addColumn<QRect>("ring");
    struct Row {
        const char *name;
        int position;
        int byte;
        QRect ring;
    };
    const Row rows[] = {
        {"first digit of byte 0", digitOf(0), 0, QRect(0, 0, 2, 9)},
        {"second digit of byte 0", digitOf(0) + 1, 0, QRect(0, 0, 2, 9)},
        {"byte 1", digitOf(1), 1, QRect(0, 0, 3, 9)},
        {"byte 60, end of the left half's page 0", digitOf(60) + 1, 60, QRect(59, 0, 3, 9)},
        {"byte 98", digitOf(98), 98, QRect(36, 7, 3, 10)},
        {"byte 183, left page 3", digitOf(183), 183, QRect(0, 23, 2, 9)},
        {"byte 244, first of the right half", digitOf(244), 244, QRect(60, 0, 3, 9)},
        {"byte 304, right edge", digitOf(304), 304, QRect(120, 0, 2, 9)},
        {"byte 427, right page 3", digitOf(427) + 1, 427, QRect(60, 23, 3, 9)},
        {"byte 487, last", digitOf(487) + 1, 487, QRect(120, 23, 2, 9)},
        {"leading line break", 0, -1, QRect()},
    };
    for (const bool byCursor : {false, true})
        for (const Row &row : rows)
            QTest::addRow("%s, %s", byCursor ? "cursor" : "pointer", row.name)
                << byCursor << row.position << row.byte << row.ring;
    // The cursor right after a byte's digits is still on it; the pointer on the comma is not.
    QTest::newRow("cursor, after the digits of byte 0") << true << digitOf(0) + 2 << 0 << QRect(0, 0, 2, 9);
    QTest::newRow("pointer, on the comma after byte 0") << false << digitOf(0) + 2 << -1 << QRect();
    QTest::newRow("pointer, on the line's last comma") << false << digitOf(15) + 2 << -1 << QRect();
}

// The byte under the pointer or the text cursor is outlined in the small preview by a ring
// around its column of eight pixels, inside the picture at its edges; nothing else turns red.
void TestLayoutTips::dumpOutline()
{
    QFETCH(bool, byCursor);
    QFETCH(int, position);
    QFETCH(int, byte);
    QFETCH(QRect, ring);
    ShownConverter converter;
    QPlainTextEdit *dump = converter.openDump(byCursor);
    if (byCursor)
        converter.placeCursor(position);
    else
        movePointer(dump->viewport(), characterCentre(dump, position));
    QCOMPARE(ring.isNull(), byte < 0); // the table itself: a ring exactly where there is a byte
    QCOMPARE(converter.outlined(), border(ring));
}

void TestLayoutTips::pointerAtCharacterEdges_data()
{
    QTest::addColumn<int>("boundary");  // a place between two characters of the dump
    QTest::addColumn<bool>("leftOfIt"); // the pointer on the last pixel before it, else the first after
    QTest::addColumn<int>("byte");      // -1: nothing outlined
    QTest::addColumn<QRect>("ring");

    QTest::newRow("last pixel of byte 0") << digitOf(0) + 2 << true << 0 << QRect(0, 0, 2, 9);
    QTest::newRow("first pixel of the comma after byte 0") << digitOf(0) + 2 << false << -1 << QRect();
    QTest::newRow("last pixel of that comma") << digitOf(1) << true << -1 << QRect();
    QTest::newRow("first pixel of byte 1") << digitOf(1) << false << 1 << QRect(0, 0, 3, 9);
    QTest::newRow("last pixel of byte 487") << digitOf(487) + 2 << true << 487 << QRect(120, 23, 2, 9);
    QTest::newRow("first pixel of the final comma") << digitOf(487) + 2 << false << -1 << QRect();
}

// Under the pointer is the character it is on, to the pixel: the one left of the nearest place
// between characters, or the one right of it.
void TestLayoutTips::pointerAtCharacterEdges()
{
    QFETCH(int, boundary);
    QFETCH(bool, leftOfIt);
    QFETCH(int, byte);
    QFETCH(QRect, ring);
    ShownConverter converter;
    QPlainTextEdit *dump = converter.openDump(false);
    const QPoint centre = characterCentre(dump, boundary); // scrolls the line into view
    QTextCursor cursor(dump->document());
    cursor.setPosition(boundary);
    const int x = dump->cursorRect(cursor).x() - (leftOfIt ? 1 : 0);
    QCOMPARE(dump->cursorForPosition(QPoint(x, centre.y())).position(), boundary); // the table itself
    movePointer(dump->viewport(), QPoint(x, centre.y()));
    QCOMPARE(ring.isNull(), byte < 0);
    QCOMPARE(converter.outlined(), border(ring));
}

void TestLayoutTips::dumpTips_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("tip");
    QTest::newRow("byte 0") << digitOf(0)
                            << "octet 0 (moitié gauche, page 0, colonne 0)\nx 0, lignes 0 à 7\n"
                               "valeur 0x01, de haut en bas : 10000000";
    QTest::newRow("byte 98") << digitOf(98) + 1
                             << "octet 98 (moitié gauche, page 1, colonne 37)\nx 37, lignes 8 à 15\n"
                                "valeur 0x10, de haut en bas : 00001000";
    QTest::newRow("byte 244") << digitOf(244)
                              << "octet 244 (moitié droite, page 0, colonne 0)\nx 61, lignes 0 à 7\n"
                                 "valeur 0x01, de haut en bas : 10000000";
    QTest::newRow("byte 487") << digitOf(487)
                              << "octet 487 (moitié droite, page 3, colonne 60)\nx 121, lignes 24 à 31\n"
                                 "valeur 0x80, de haut en bas : 00000001";
    QTest::newRow("an unlit byte") << digitOf(5)
                                   << "octet 5 (moitié gauche, page 0, colonne 5)\nx 5, lignes 0 à 7\n"
                                      "valeur 0x00, de haut en bas : 00000000";
    QTest::newRow("comma") << digitOf(5) + 2 << QString();
    QTest::newRow("line break") << 49 << QString();
}

void TestLayoutTips::dumpTips()
{
    QFETCH(int, position);
    QFETCH(QString, tip);
    ShownConverter converter;
    QPlainTextEdit *dump = converter.openDump(false);
    QCOMPARE(tipAt(dump->viewport(), characterCentre(dump, position)), tip);
}

// The outline lasts while the pointer is on the byte or the focused cursor is: leaving the
// viewport hands it back to the cursor, and the cursor's goes with the focus.
void TestLayoutTips::outlineGoesWhenPointerAndCursorLeave()
{
    ShownConverter converter;
    QPlainTextEdit *dump = converter.openDump(true);
    converter.placeCursor(digitOf(2));
    const QList<QPoint> cursorRing = border(QRect(1, 0, 3, 9));
    QCOMPARE(converter.outlined(), cursorRing);

    movePointer(dump->viewport(), characterCentre(dump, digitOf(98)));
    QCOMPARE(converter.outlined(), border(QRect(36, 7, 3, 10)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dump->viewport(), &leave);
    QCOMPARE(converter.outlined(), cursorRing);

    converter.dialog.ListView1->setFocus();
    QCOMPARE(converter.outlined(), QList<QPoint>());
}

// With the keyboard only: the arrow keys move the cursor over the read-only dump, the byte under
// it is outlined, told in a tool tip and given to screen readers as the view's description.
void TestLayoutTips::keyboardAlone()
{
    ShownConverter converter;
    QPlainTextEdit *dump = converter.openDump(true);
    QVERIFY(dump->focusPolicy() & Qt::TabFocus);
    QVERIFY(dump->isReadOnly());
    QCOMPARE(dump->textCursor().position(), 0);
    QCOMPARE(converter.outlined(), QList<QPoint>());

    QTest::keyClick(dump, Qt::Key_Right);
    QCOMPARE(dump->textCursor().position(), digitOf(0));
    QCOMPARE(converter.outlined(), border(QRect(0, 0, 2, 9)));
    // Right to the comma after byte 0: still byte 0; then on to the next line's second byte.
    QTest::keyClick(dump, Qt::Key_Right);
    QTest::keyClick(dump, Qt::Key_Right);
    QCOMPARE(converter.outlined(), border(QRect(0, 0, 2, 9)));
    for (int position = digitOf(0) + 2; position < digitOf(17); ++position)
        QTest::keyClick(dump, Qt::Key_Right);
    QCOMPARE(dump->textCursor().position(), digitOf(17));
    QCOMPARE(converter.outlined(), border(QRect(16, 0, 3, 9)));
    const QString expected = "octet 17 (moitié gauche, page 0, colonne 17)\nx 17, lignes 0 à 7\n"
                             "valeur 0x00, de haut en bas : 00000000";
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), expected);
    QCOMPARE(dump->accessibleDescription(), expected);
}

// The additions bring no widget and no tool tip of their own to the form's widgets.
void TestLayoutTips::formUnchanged()
{
    maindialogImpl converter;
    mainDialogBase form;
    QCOMPARE(converter.findChildren<QWidget *>().size(), form.findChildren<QWidget *>().size());
    for (QWidget *widget :
         {static_cast<QWidget *>(converter.PixmapBmp), static_cast<QWidget *>(converter.PixmapBin),
          static_cast<QWidget *>(converter.PixmapBinMini), static_cast<QWidget *>(converter.TextView1)})
        QCOMPARE(widget->toolTip(), QString());
    QCOMPARE(converter.ListView1->toolTip(), form.ListView1->toolTip());
    QCOMPARE(converter.LCDindex->toolTip(), form.LCDindex->toolTip());
}

QTEST_MAIN(TestLayoutTips)
#include "tst_layouttips.moc"
