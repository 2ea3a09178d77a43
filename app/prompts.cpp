#include "app/prompts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Every file dialog starts in the current directory.
const QString startDirectory = QStringLiteral(".");
} // namespace

QString QtPrompts::openFileName(QWidget *parent, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), startDirectory, filter);
}

QString QtPrompts::saveFileName(QWidget *parent, const QString &filter)
{
    // The converter asks its own overwrite question once the name is chosen; the dialog's own
    // question would ask the same thing a second time.
    return QFileDialog::getSaveFileName(parent, QString(), startDirectory, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool QtPrompts::replaceExisting(const QString &fileName)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Enregister Binaire sous"));
    // A file name is never markup: a name such as "<b>.bin" must show as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("maindialogImpl", "%1 existe déjà\nVoulez-vous le remplacer ?")
                    .arg(fileName));
    // One role for all three keeps them left to right in this order on every platform;
    // a button box would reorder Yes/No/Cancel by the desktop's conventions.
    QPushButton *yes = box.addButton(QStringLiteral("Oui"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Non"), QMessageBox::ActionRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::ActionRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

bool QtPrompts::confirm(QWidget *parent, const QString &title, const QString &text, const QString &accept)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton *cancel =
        box.addButton(QCoreApplication::translate("FrameEditor", "Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

void QtPrompts::warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

QColor QtPrompts::pickColor(const QColor &initial)
{
    return QColorDialog::getColor(initial);
}

Prompts::UnsavedChanges QtPrompts::askUnsavedChanges(QWidget *parent, const QString &title,
                                                     const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *save =
        box.addButton(QCoreApplication::translate("FrameEditor", "Enregistrer"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QCoreApplication::translate("FrameEditor", "Ne pas enregistrer"),
                                         QMessageBox::DestructiveRole);
    QPushButton *cancel =
        box.addButton(QCoreApplication::translate("FrameEditor", "Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChanges::Save;
    return box.clickedButton() == discard ? UnsavedChanges::Discard : UnsavedChanges::Cancel;
}

int QtPrompts::chooseItem(QWidget *parent, const QString &title, const QString &label,
                          const QStringList &items, int current)
{
    // A list rather than a combo box: every choice in view with its whole line, reached by the
    // arrows and the first letters; Enter or a double click takes the one chosen.
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *column = new QVBoxLayout(&dialog);
    auto *caption = new QLabel(label, &dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("chooseItemList"));
    list->addItems(items);
    list->setCurrentRow(current);
    // Every line whole, and up to 20 of them without scrolling.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 24);
    list->setMinimumHeight(std::min(int(items.size()), 20) * list->sizeHintForRow(0) +
                           2 * list->frameWidth());
    caption->setBuddy(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    column->addWidget(caption);
    column->addWidget(list, 1);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}
