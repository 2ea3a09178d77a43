// Drawing on frames, the core under the editor's tools: ellipses, the end points Shift holds to
// lines and squares, pastes that let what is under them show, mirrors and quarter turns. Every
// expected picture was worked out by hand on a few pixels of the display's corner.
#include "frames/framedrawing.h"
#include "storedframe.h"

#include <QtTest>

namespace {

// A patch drawn in text, '#' lit, one string a row.
PixelPatch patchOf(const QStringList &rows)
{
    PixelPatch patch{QSize(int(rows.first().size()), int(rows.size())), {}};
    for (const QString &row : rows)
        for (const QChar pixel : row)
            patch.lit.push_back(pixel == QLatin1Char('#'));
    return patch;
}

} // namespace

class TestFrameDrawing : public QObject {
    Q_OBJECT

private slots:
    void ellipse_data();
    void ellipse();
    void constrainedEnds_data();
    void constrainedEnds();
    void pasteModes_data();
    void pasteModes();
    void mirrorAndRotate_data();
    void mirrorAndRotate();
    void fourQuarterTurnsComeBack();
};

void TestFrameDrawing::ellipse_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QPoint>("opposite");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("5 x 3 filled") << QPoint(0, 0) << QPoint(4, 2) << true
                                  << QStringList{".###.", "#####", ".###."};
    QTest::newRow("5 x 3 outline") << QPoint(0, 0) << QPoint(4, 2) << false
                                   << QStringList{".###.", "#...#", ".###."};
    QTest::newRow("5 x 5 filled, corners given the other way")
        << QPoint(4, 4) << QPoint(0, 0) << true << QStringList{".###.", "#####", "#####", "#####", ".###."};
    QTest::newRow("5 x 5 outline") << QPoint(0, 4) << QPoint(4, 0) << false
                                   << QStringList{".###.", "#...#", "#...#", "#...#", ".###."};
    QTest::newRow("3 x 3 is a cross, not a square")
        << QPoint(2, 2) << QPoint(0, 0) << true << QStringList{".#.", "###", ".#."};
    QTest::newRow("3 x 3 outline") << QPoint(0, 0) << QPoint(2, 2) << false
                                   << QStringList{".#.", "#.#", ".#."};
    // 2 x 4: radii of 0.9 and 1.9 pixels (a tenth short of the half sides); a corner pixel's
    // centre, 0.5 and 1.5 from the middle, is inside: 0.25 / 0.81 + 2.25 / 3.61 = 0.93. The
    // narrow box is full, and so is the same on its side.
    QTest::newRow("2 x 4 is the whole box")
        << QPoint(0, 0) << QPoint(1, 3) << true << QStringList{"##", "##", "##", "##"};
    QTest::newRow("4 x 2 is the whole box")
        << QPoint(0, 0) << QPoint(3, 1) << true << QStringList{"####", "####"};
    QTest::newRow("one pixel") << QPoint(1, 1) << QPoint(1, 1) << false << QStringList{"..", ".#"};
    QTest::newRow("one row high is a line") << QPoint(0, 0) << QPoint(3, 0) << false << QStringList{"####"};
    // Cut by the display's left edge: the outline is the whole ellipse's, seen in part (a box cut to
    // the display first would light the cut column too).
    QTest::newRow("outline past the left edge")
        << QPoint(-2, 0) << QPoint(2, 2) << false << QStringList{"##.", "..#", "##."};
    QTest::newRow("filled past the left edge")
        << QPoint(-2, 0) << QPoint(2, 2) << true << QStringList{"##.", "###", "##."};
}

void TestFrameDrawing::ellipse()
{
    QFETCH(QPoint, corner);
    QFETCH(QPoint, opposite);
    QFETCH(bool, filled);
    QFETCH(QStringList, expected);
    Frame frame;
    drawEllipse(frame, corner, opposite, filled, true);
    QCOMPARE(frame, frameOfRows(expected));
    // Drawn unlit on a lit display, the same pixels go dark.
    Frame dark;
    dark.bytes.fill(0xFF);
    drawEllipse(dark, corner, opposite, filled, false);
    invertPixels(dark);
    QCOMPARE(dark, frameOfRows(expected));
}

void TestFrameDrawing::constrainedEnds_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("lineEnd");
    QTest::addColumn<QPoint>("squareCorner");

    // From (10, 10). tan(22.5 degrees) = 0.41421: 12/29 = 0.41379 stays horizontal, 5/12 = 0.41667
    // turns diagonal.
    QTest::newRow("nearly horizontal") << QPoint(20, 12) << QPoint(20, 10) << QPoint(20, 20);
    QTest::newRow("just under 22.5 degrees") << QPoint(39, 22) << QPoint(39, 10) << QPoint(39, 39);
    QTest::newRow("just over 22.5 degrees") << QPoint(22, 15) << QPoint(22, 22) << QPoint(22, 22);
    QTest::newRow("nearly vertical, upwards") << QPoint(12, -5) << QPoint(10, -5) << QPoint(25, -5);
    QTest::newRow("diagonal up and right") << QPoint(16, 5) << QPoint(16, 4) << QPoint(16, 4);
    QTest::newRow("diagonal down and left") << QPoint(4, 15) << QPoint(4, 16) << QPoint(4, 16);
    QTest::newRow("straight down: the square goes right")
        << QPoint(10, 13) << QPoint(10, 13) << QPoint(13, 13);
    QTest::newRow("on the anchor") << QPoint(10, 10) << QPoint(10, 10) << QPoint(10, 10);
}

void TestFrameDrawing::constrainedEnds()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, lineEnd);
    QFETCH(QPoint, squareCorner);
    const QPoint anchor(10, 10);
    QCOMPARE(constrainedLineEnd(anchor, pointer), lineEnd);
    QCOMPARE(constrainedSquareCorner(anchor, pointer), squareCorner);
}

void TestFrameDrawing::pasteModes_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("patch");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QStringList>("opaque");
    QTest::addColumn<QStringList>("transparent");

    QTest::newRow("unlit pixels of the patch") << QStringList{"###."} << QStringList{".#.#"} << QPoint(0, 0)
                                               << QStringList{".#.#"} << QStringList{"####"};
    QTest::newRow("two rows, moved in")
        << QStringList{"#...", "#..."} << QStringList{"#.", ".#"} << QPoint(1, 0)
        << QStringList{"##..", "#.#."} << QStringList{"##..", "#.#."};
    QTest::newRow("past the left edge") << QStringList{".#.."} << QStringList{"#..#"} << QPoint(-2, 0)
                                        << QStringList{".#.."} << QStringList{".#.."};
    QTest::newRow("past the left edge, its unlit part on lit pixels")
        << QStringList{"###."} << QStringList{"#.#."} << QPoint(-1, 0) << QStringList{".#.."}
        << QStringList{"###."};
}

void TestFrameDrawing::pasteModes()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, patch);
    QFETCH(QPoint, at);
    QFETCH(QStringList, opaque);
    QFETCH(QStringList, transparent);
    Frame laid = frameOfRows(before);
    pastePixels(laid, patchOf(patch), at, PasteMode::Opaque);
    QCOMPARE(laid, frameOfRows(opaque));
    laid = frameOfRows(before);
    pastePixels(laid, patchOf(patch), at, PasteMode::Transparent);
    QCOMPARE(laid, frameOfRows(transparent));
}

void TestFrameDrawing::mirrorAndRotate_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("expected");

    // Of the patch ##. over ..#
    QTest::newRow("mirror left to right") << "horizontal" << QStringList{".##", "#.."};
    QTest::newRow("mirror top to bottom") << "vertical" << QStringList{"..#", "##."};
    QTest::newRow("quarter turn clockwise") << "clockwise" << QStringList{".#", ".#", "#."};
    QTest::newRow("quarter turn anticlockwise") << "anticlockwise" << QStringList{".#", "#.", "#."};
}

void TestFrameDrawing::mirrorAndRotate()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, expected);
    const PixelPatch patch = patchOf({"##.", "..#"});
    const PixelPatch turned = operation == QLatin1String("horizontal") ? mirroredPatch(patch, Qt::Horizontal)
                              : operation == QLatin1String("vertical")
                                  ? mirroredPatch(patch, Qt::Vertical)
                                  : rotatedPatch(patch, operation == QLatin1String("clockwise"));
    QCOMPARE(turned.size, patchOf(expected).size);
    QVERIFY(turned == patchOf(expected));
}

void TestFrameDrawing::fourQuarterTurnsComeBack()
{
    // A patch as wide as the display: a quarter turn one way then the other, or four the same way,
    // gives it back, pixel for pixel.
    PixelPatch patch =
        patchOf({QString(FrameGeometry::Width, QLatin1Char('.')),
                 QStringLiteral("#.##").leftJustified(FrameGeometry::Width, QLatin1Char('.'))});
    const PixelPatch original = patch;
    QVERIFY(rotatedPatch(rotatedPatch(patch, true), false) == original);
    for (int i = 0; i < 4; ++i)
        patch = rotatedPatch(patch, true);
    QVERIFY(patch == original);
    QVERIFY(!(rotatedPatch(original, true) == original));
}

QTEST_GUILESS_MAIN(TestFrameDrawing)
#include "tst_framedrawing.moc"
