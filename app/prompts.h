#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

// The one way the converter's commands ask the user something. The application uses the
// Qt dialogs (QtPrompts); tests install a scripted implementation instead of modal boxes.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual QString openFileName(QWidget *parent, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &filter) = 0;
    // The "Oui / Non / Annuler" question; true only when the user chose "Oui".
    virtual bool replaceExisting(const QString &fileName) = 0;
    // A question that goes on only when the user chooses the button named accept; the other
    // button, "Annuler", is the default, so that a hasty Enter loses nothing.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text,
                         const QString &accept) = 0;
    virtual void warn(QWidget *parent, const QString &title, const QString &text) = 0;
    // An invalid colour when the user cancelled.
    virtual QColor pickColor(const QColor &initial) = 0;
    // Before changes not saved are lost: save them first, lose them, or go back to them.
    enum class UnsavedChanges { Save, Discard, Cancel };
    virtual UnsavedChanges askUnsavedChanges(QWidget *parent, const QString &title, const QString &text) = 0;
    // One of a list of choices (the panel of a document), the one at current chosen to begin with:
    // its index, or -1 when the user cancelled.
    virtual int chooseItem(QWidget *parent, const QString &title, const QString &label,
                           const QStringList &items, int current) = 0;
};

// The Qt dialogs: file dialogs starting in ".", the overwrite question box, a question box of two
// buttons, warning boxes with one OK button, the colour dialog, the question of unsaved changes,
// a list to choose from.
class QtPrompts : public Prompts {
public:
    QString openFileName(QWidget *parent, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &filter) override;
    bool replaceExisting(const QString &fileName) override;
    bool confirm(QWidget *parent, const QString &title, const QString &text, const QString &accept) override;
    void warn(QWidget *parent, const QString &title, const QString &text) override;
    QColor pickColor(const QColor &initial) override;
    UnsavedChanges askUnsavedChanges(QWidget *parent, const QString &title, const QString &text) override;
    int chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                   int current) override;
};
