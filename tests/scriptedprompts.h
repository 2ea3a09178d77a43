#pragma once

#include "app/prompts.h"
#include "frames/maindialogimpl.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

// Answers the converter's questions from queues filled by a test, and records what was asked,
// so that every command path runs without a modal box. An empty queue answers as a user who
// cancels: no file name, "Non" to the overwrite question, no colour; but a list to choose from
// answers as a user who takes the choice it offers first (Enter), so that « Nouveau » gives the
// window's own panel as it always did.
class ScriptedPrompts : public Prompts {
public:
    struct Warning {
        QPointer<QWidget> parent;
        QString title;
        QString text;
    };

    // Answers, taken from the front.
    QStringList openNames;
    QStringList saveNames;
    QList<bool> replaceAnswers;
    QList<QColor> colors;
    QList<UnsavedChanges> unsavedAnswers;
    QList<bool> confirmAnswers;
    QList<int> itemAnswers; // the index chosen, -1 to cancel; none: the one offered

    // What the converter asked, in order.
    QStringList openFilters;
    QStringList saveFilters;
    QList<QPointer<QWidget>> fileDialogParents;
    QStringList replaceQuestions; // the file names the overwrite question was asked about
    QList<Warning> warnings;
    QList<QColor> colorInitials;
    QStringList unsavedQuestions;
    struct Question {
        QString title;
        QString text;
        QString accept;
    };
    QList<Question> confirmQuestions;
    struct Choice {
        QString title;
        QString label;
        QStringList items;
        int current;
    };
    QList<Choice> itemQuestions;

    QString openFileName(QWidget *parent, const QString &filter) override
    {
        openFilters << filter;
        fileDialogParents << parent;
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }

    QString saveFileName(QWidget *parent, const QString &filter) override
    {
        saveFilters << filter;
        fileDialogParents << parent;
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }

    bool replaceExisting(const QString &fileName) override
    {
        replaceQuestions << fileName;
        return replaceAnswers.isEmpty() ? false : replaceAnswers.takeFirst();
    }

    bool confirm(QWidget *, const QString &title, const QString &text, const QString &accept) override
    {
        confirmQuestions.append({title, text, accept});
        return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
    }

    void warn(QWidget *parent, const QString &title, const QString &text) override
    {
        warnings.append({parent, title, text});
    }

    QColor pickColor(const QColor &initial) override
    {
        colorInitials << initial;
        return colors.isEmpty() ? QColor() : colors.takeFirst();
    }

    UnsavedChanges askUnsavedChanges(QWidget *, const QString &, const QString &text) override
    {
        unsavedQuestions << text;
        return unsavedAnswers.isEmpty() ? UnsavedChanges::Cancel : unsavedAnswers.takeFirst();
    }

    int chooseItem(QWidget *, const QString &title, const QString &label, const QStringList &items,
                   int current) override
    {
        itemQuestions.append({title, label, items, current});
        return itemAnswers.isEmpty() ? current : itemAnswers.takeFirst();
    }

    // The texts of the warnings shown so far, for a one-line comparison.
    QStringList warningTexts() const
    {
        QStringList texts;
        for (const Warning &w : warnings)
            texts << w.text;
        return texts;
    }
};

// Gives the converter a fresh script and returns it; the converter owns it.
inline ScriptedPrompts *installScriptedPrompts(maindialogImpl &converter)
{
    auto script = std::make_unique<ScriptedPrompts>();
    ScriptedPrompts *view = script.get();
    converter.setPrompts(std::move(script));
    return view;
}
