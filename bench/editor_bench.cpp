// Speed of the frame editor on a 67-frame .bin file, each step timed until the window has
// repainted what it changed: a pen stroke's mouse move, a stroke's release (one undo command, the
// frame list's thumbnail refreshed), an undo, and opening the editor (the file read, the window
// built, shown and painted once). The application is set up as app/main.cpp sets it up (French
// texts, Platinum look) and its main window is on the screen, as it is when a user opens the
// editor. Run with QT_QPA_PLATFORM=offscreen. Figures only: nothing here fails on a time.
#include "app/ombrixwindow.h"
#include "app/startup.h"
#include "editor/framecanvas.h"
#include "editor/framedocument.h"
#include "editor/frameeditor.h"
#include "editor/framestrip.h"
#include "frames/framefile.h"
#include "tests/animationset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The moving disc of the test set, 67 frames, written once as a .bin file.
QString binFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString name = folder.filePath(QStringLiteral("disc.bin"));
        const QByteArray bytes = AnimationSet::binBytes(AnimationSet::movingDisc(FrameGeometry::MaxFrames));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return name;
    }();
    return path;
}

// The file's frames, read as `ombrix --edit FILE` reads them.
QList<EditedFrame> readFrames()
{
    FrameFile file;
    if (readFrameFile(binFile(), &file) != FrameFileError::None)
        qFatal("cannot read %s", qPrintable(binFile()));
    QList<EditedFrame> frames;
    for (int i = 0; i < file.count; ++i)
        frames.append({frameAt(file.bytes, i), 0});
    return frames;
}

// Counts the paint events a widget receives, so that a step is known to have repainted it.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// An editor on the file's frames, shown and painted once; the paints of its canvas and of its
// frame list's viewport are counted.
struct ShownEditor {
    std::unique_ptr<FrameEditor> editor;
    PaintCounter *canvasPaints;
    PaintCounter *stripPaints;

    ShownEditor()
        : editor(std::make_unique<FrameEditor>(readFrames(), binFile(), Qt::white)),
          canvasPaints(new PaintCounter(editor->canvas())),
          stripPaints(new PaintCounter(editor->strip()->viewport()))
    {
        editor->show();
        waitUntilPainted();
    }
    ~ShownEditor()
    {
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the event loop until the window is on the screen and its canvas and frame list have
    // both been painted.
    void waitUntilPainted() const
    {
        QElapsedTimer waited;
        waited.start();
        while (canvasPaints->count == 0 || stripPaints->count == 0) {
            if (waited.elapsed() > 10000)
                qFatal("the editor was never painted");
            QCoreApplication::processEvents();
        }
    }
};

// Where a display pixel's centre lies on the canvas.
QPointF pointOf(const FrameCanvas *canvas, QPoint pixel)
{
    const QRectF area = canvas->displayArea();
    return {area.left() + (pixel.x() + 0.5) * area.width() / FrameGeometry::Width,
            area.top() + (pixel.y() + 0.5) * area.height() / FrameGeometry::Height};
}

void mouse(FrameCanvas *canvas, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    const QPointF point = pointOf(canvas, pixel);
    QMouseEvent event(type, point, canvas->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

void press(FrameCanvas *canvas, QPoint pixel, Qt::MouseButton button)
{
    mouse(canvas, QEvent::MouseButtonPress, pixel, button, button);
}

void move(FrameCanvas *canvas, QPoint pixel, Qt::MouseButton held)
{
    mouse(canvas, QEvent::MouseMove, pixel, Qt::NoButton, held);
}

void release(FrameCanvas *canvas, QPoint pixel, Qt::MouseButton button)
{
    mouse(canvas, QEvent::MouseButtonRelease, pixel, button, Qt::NoButton);
}

// The frame in the middle of the file is edited, so that the list scrolls to it.
constexpr int EditedIndex = FrameGeometry::MaxFrames / 2;

// The paints of the canvas and of the frame list during the timed steps, reported per step: 1
// when every step repainted the widget.
class PaintTally {
public:
    explicit PaintTally(const ShownEditor &shown) : shown(shown) {}
    void begin()
    {
        canvasAtStart = shown.canvasPaints->count;
        stripAtStart = shown.stripPaints->count;
    }
    void end()
    {
        canvas += shown.canvasPaints->count - canvasAtStart;
        strip += shown.stripPaints->count - stripAtStart;
    }
    void report(benchmark::State &state) const
    {
        const double steps = double(state.iterations());
        state.counters["canvas_paints"] = canvas / steps;
        state.counters["list_paints"] = strip / steps;
    }

private:
    const ShownEditor &shown;
    int canvasAtStart = 0;
    int stripAtStart = 0;
    int canvas = 0;
    int strip = 0;
};

// One mouse move with the left (or right) button held, the pen lighting (or clearing) the next
// pixel of a row, then the canvas repainted. A row is one stroke; the strokes alternate buttons
// over the whole display, so that every move changes the frame.
void BM_penMove(benchmark::State &state)
{
    ShownEditor shown;
    shown.editor->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.editor->canvas();
    PaintTally paints(shown);
    QPoint pixel(0, 0);
    Qt::MouseButton button = Qt::LeftButton;
    press(canvas, pixel, button);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (pixel.x() == FrameGeometry::Width - 1) {
            state.PauseTiming();
            release(canvas, pixel, button);
            pixel = {0, (pixel.y() + 1) % FrameGeometry::Height};
            if (pixel.y() == 0)
                button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
            press(canvas, pixel, button);
            canvas->repaint();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        paints.begin();
        pixel.rx() += 1;
        move(canvas, pixel, button);
        canvas->repaint();
        paints.end();
    }
    release(canvas, pixel, button);
    paints.report(state);
}

// A stroke of ten pixels let go: one undo command pushed, the canvas and the frame list's
// thumbnail of the frame repainted. The strokes light and clear the same pixels in turn.
void BM_strokeRelease(benchmark::State &state)
{
    ShownEditor shown;
    shown.editor->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.editor->canvas();
    PaintTally paints(shown);
    const QPoint start(40, 20);
    const QPoint end(49, 20);
    Qt::MouseButton button = Qt::RightButton;
    for (auto _ : state) {
        state.PauseTiming();
        button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        press(canvas, start, button);
        for (QPoint pixel = start + QPoint(1, 0); pixel.x() <= end.x(); pixel.rx() += 1)
            move(canvas, pixel, button);
        canvas->repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        paints.begin();
        release(canvas, end, button);
        canvas->repaint();
        paints.end();
    }
    state.counters["undo_commands"] = double(shown.editor->document()->undoStack()->count());
    paints.report(state);
}

// Undo of a stroke: the frame put back, then the canvas and the frame list repainted. The stroke
// is redone outside the timing before the next undo.
void BM_undo(benchmark::State &state)
{
    ShownEditor shown;
    shown.editor->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.editor->canvas();
    PaintTally paints(shown);
    press(canvas, {10, 5}, Qt::LeftButton);
    move(canvas, {60, 25}, Qt::LeftButton);
    release(canvas, {60, 25}, Qt::LeftButton);
    QUndoStack *stack = shown.editor->document()->undoStack();
    if (stack->count() != 1)
        qFatal("the stroke pushed %d commands", int(stack->count()));
    canvas->repaint();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        paints.begin();
        stack->undo();
        canvas->repaint();
        paints.end();

        state.PauseTiming();
        stack->redo();
        canvas->repaint();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    paints.report(state);
}

// Opening the editor on the file: the frames read, the window built and shown, until its canvas
// and frame list have been painted. "open_first" is the process's first editor, with only the
// main window built before it; "open" the ones after it.
void BM_open(benchmark::State &state)
{
    for (auto _ : state) {
        auto shown = std::make_unique<ShownEditor>();
        state.PauseTiming();
        shown.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

// The first editor of the process is measured first, once.
BENCHMARK(BM_open)->Name("open_first")->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_open)->Name("open")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_penMove)->Name("pen_move")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strokeRelease)->Name("stroke_release")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_undo)->Name("undo")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    setUpApplication(application);
    benchmark::Initialize(&argc, argv);
    // The main window is on the screen and painted before any editor opens, as for a user.
    OmbrixWindow window;
    showMainWindow(window);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 200)
        QCoreApplication::processEvents();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
