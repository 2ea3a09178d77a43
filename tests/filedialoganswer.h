#pragma once

#include <QFileDialog>
#include <QLineEdit>

// Chooses a file in Qt's own file dialog as a user does: by typing its name in the dialog's name
// field, then accepting. QFileDialog::selectFile() leaves that field alone once it has the focus,
// that is once the platform has activated the dialog; on a loaded machine the activation can come
// before the test's answer, and the dialog then has no name to accept and stays open.
inline void chooseInFileDialog(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (name)
        name->setText(path);
    // Public through QDialog, and the file dialog's own checks run as for its Open button.
    static_cast<QDialog *>(dialog)->accept();
}
