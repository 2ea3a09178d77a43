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

// An editor on the file's frames, shown and painted once; on another panel, the same frames
// brought to it (the disc at the top left of a larger panel). Its canvas's paints and those of its
// frame list's viewport are counted; a step is over once the widgets it changes are painted.
class ShownEditor {
public:
    explicit ShownEditor(const PanelProfile &panel = defaultPanel())
        : window(std::make_unique<FrameEditor>(
              panel, readFrames(), panel.sameLayout(defaultPanel()) ? binFile() : QString(), Qt::white)),
          canvasPaints(new PaintCounter(window->canvas())),
          listPaints(new PaintCounter(window->strip()->viewport()))
    {
        window->show();
        startStep();
        endStep(Repaint::CanvasAndList);
    }
    ~ShownEditor()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FrameEditor *editor() const { return window.get(); }
    FrameCanvas *canvas() const { return window->canvas(); }

    enum class Repaint { Canvas, CanvasAndList };

    void startStep()
    {
        canvasAtStart = canvasPaints->count;
        listAtStart = listPaints->count;
    }
    // Runs the event loop, as the application's would, until the canvas (and the frame list) have
    // been painted since the step started. The list repaints a changed thumbnail on the loop's
    // next pass, after the view has laid out its items again.
    void endStep(Repaint repaint)
    {
        QElapsedTimer waited;
        waited.start();
        while (canvasPaints->count == canvasAtStart ||
               (repaint == Repaint::CanvasAndList && listPaints->count == listAtStart)) {
            if (waited.elapsed() > 10000)
                qFatal("the editor did not repaint");
            QCoreApplication::processEvents();
        }
        canvasSteps += canvasPaints->count - canvasAtStart;
        listSteps += listPaints->count - listAtStart;
    }
    // Runs the event loop until it has had nothing to paint for a few passes (outside the timing).
    void settle() const
    {
        for (int quiet = 0; quiet < 3;) {
            const int before = canvasPaints->count + listPaints->count;
            QCoreApplication::processEvents();
            quiet = canvasPaints->count + listPaints->count == before ? quiet + 1 : 0;
        }
    }
    // The paints of the timed steps, per step.
    void reportPaints(benchmark::State &state) const
    {
        const double steps = double(state.iterations());
        state.counters["canvas_paints"] = canvasSteps / steps;
        state.counters["list_paints"] = listSteps / steps;
    }

private:
    std::unique_ptr<FrameEditor> window;
    PaintCounter *canvasPaints;
    PaintCounter *listPaints;
    int canvasAtStart = 0;
    int listAtStart = 0;
    int canvasSteps = 0;
    int listSteps = 0;
};

// Where a display pixel's centre lies on the canvas.
QPointF pointOf(const FrameCanvas *canvas, QPoint pixel)
{
    const QRectF area = canvas->displayArea();
    return {area.left() + (pixel.x() + 0.5) * area.width() / canvas->frame().width(),
            area.top() + (pixel.y() + 0.5) * area.height() / canvas->frame().height()};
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

// The frame in the middle of the file is edited; the list scrolls to it.
constexpr int EditedIndex = FrameGeometry::MaxFrames / 2;

// One mouse move with the left (or right) button held, the pen lighting (or clearing) the next
// pixel of a row, until the canvas has repainted. A row is one stroke; the strokes alternate
// buttons over the whole display, so that every move changes the frame. zoom: screen pixels a
// display pixel, the canvas scrolled in the window; 0 for the window's size.
void penMoves(benchmark::State &state, int zoom, const PanelProfile &panel = defaultPanel())
{
    ShownEditor shown(panel);
    shown.editor()->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.canvas();
    canvas->setZoom(zoom);
    QPoint pixel(0, 0);
    Qt::MouseButton button = Qt::LeftButton;
    press(canvas, pixel, button);
    shown.settle();
    for (auto _ : state) {
        if (pixel.x() == panel.width - 1) {
            state.PauseTiming();
            release(canvas, pixel, button);
            pixel = {0, (pixel.y() + 1) % panel.height};
            if (pixel.y() == 0)
                button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
            press(canvas, pixel, button);
            shown.settle();
            state.ResumeTiming();
        }
        shown.startStep();
        pixel.rx() += 1;
        move(canvas, pixel, button);
        shown.endStep(ShownEditor::Repaint::Canvas);
    }
    release(canvas, pixel, button);
    shown.reportPaints(state);
}

void BM_penMove(benchmark::State &state)
{
    penMoves(state, 0);
}

void BM_penMoveZoomed(benchmark::State &state)
{
    penMoves(state, int(state.range(0)));
}

// The same on the widest built-in panel, 240 x 64 (UC1608): four times the pixels, each found
// through the panel's profile.
void BM_penMoveWide(benchmark::State &state)
{
    penMoves(state, int(state.range(0)), *findPanel(QStringLiteral("uc1608-240x64")).profile);
}

// A stroke of ten pixels let go: one undo command pushed, until the canvas and the frame list's
// thumbnail of the frame have repainted. The strokes light and clear the same pixels in turn.
void BM_strokeRelease(benchmark::State &state)
{
    ShownEditor shown;
    shown.editor()->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.canvas();
    const QPoint start(40, 20);
    const QPoint end(49, 20);
    Qt::MouseButton button = Qt::RightButton;
    for (auto _ : state) {
        state.PauseTiming();
        button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
        press(canvas, start, button);
        for (QPoint pixel = start + QPoint(1, 0); pixel.x() <= end.x(); pixel.rx() += 1)
            move(canvas, pixel, button);
        shown.settle();
        state.ResumeTiming();

        shown.startStep();
        release(canvas, end, button);
        shown.endStep(ShownEditor::Repaint::CanvasAndList);
    }
    state.counters["undo_commands"] = double(shown.editor()->document()->undoStack()->count());
    shown.reportPaints(state);
}

// Undo of a stroke, until the canvas and the frame list have repainted. The stroke is redone
// outside the timing before the next undo.
void BM_undo(benchmark::State &state)
{
    ShownEditor shown;
    shown.editor()->document()->setCurrent(EditedIndex);
    FrameCanvas *canvas = shown.canvas();
    press(canvas, {10, 5}, Qt::LeftButton);
    move(canvas, {60, 25}, Qt::LeftButton);
    release(canvas, {60, 25}, Qt::LeftButton);
    QUndoStack *stack = shown.editor()->document()->undoStack();
    if (stack->count() != 1)
        qFatal("the stroke pushed %d commands", int(stack->count()));
    shown.settle();
    for (auto _ : state) {
        shown.startStep();
        stack->undo();
        shown.endStep(ShownEditor::Repaint::CanvasAndList);

        state.PauseTiming();
        stack->redo();
        shown.settle();
        state.ResumeTiming();
    }
    shown.reportPaints(state);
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
BENCHMARK(BM_penMoveZoomed)
    ->Name("pen_move_zoomed")
    ->Arg(16)
    ->Arg(32)
    ->Arg(48)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_penMoveWide)->Name("pen_move_240x64")->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);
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
