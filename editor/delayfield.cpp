#include "editor/delayfield.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalBlocker>

DelayField::DelayField(QWidget *parent) : QSpinBox(parent)
{
    setRange(0, 655350); // a GIF's delay: up to 65535 hundredths of a second
    setSingleStep(10);
    setSuffix(tr(" ms"));
    setSpecialValueText(tr("aucun"));
    setToolTip(tr("Durée d'affichage de la trame dans l'animation"));
    connect(this, &QSpinBox::valueChanged, this, [this](int value) { emit delayTyped(value, typing); });
    // Leaving the field, or Enter, ends a typing: what is typed next is another change.
    connect(this, &QSpinBox::editingFinished, this, [this] { ++typing; });
}

void DelayField::showDelay(int delayMs)
{
    if (delayMs == value())
        return;
    ++typing;
    const QSignalBlocker quiet(this);
    setValue(delayMs);
}

bool DelayField::event(QEvent *event)
{
    // The line inside takes Ctrl+E, Ctrl+K, Ctrl+arrows... as its own editing keys on some
    // desktops, so that the window's commands would do nothing from here and the keys typed next,
    // meant for what they open, would change the delay. Only the clipboard keys stay here.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (command && !key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::Cut) &&
            !key->matches(QKeySequence::Paste) && !key->matches(QKeySequence::SelectAll)) {
            event->ignore();
            return true;
        }
    }
    return QSpinBox::event(event);
}
