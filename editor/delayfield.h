#pragma once

#include <QSpinBox>

// « Délai »: how long the frame shown stays on the display, in milliseconds. A value counts as
// soon as it is typed, so that a frame changed by keyboard before the field is left keeps it; the
// values of one typing make one change. The window's own shortcuts reach the window from here:
// only the keys a number field needs stay in it.
class DelayField : public QSpinBox {
    Q_OBJECT
public:
    explicit DelayField(QWidget *parent = nullptr);

    // Shows a frame's delay; nothing is typed.
    void showDelay(int delayMs);

signals:
    // A value was typed or stepped to; typing is the same number for every value of one typing.
    void delayTyped(int delayMs, int typing);

protected:
    bool event(QEvent *event) override;

private:
    int typing = 0;
};
