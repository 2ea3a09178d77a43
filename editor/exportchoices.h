#pragma once

#include "export/framesexport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

// « Exporter »'s questions: the language, the tables' name, the packing and whether the delays go
// with the frames, as ombrix-convert's export takes them as options.
class ExportChoices : public QDialog {
    Q_OBJECT
public:
    ExportChoices(bool hasDelays, QWidget *parent = nullptr);

    // The export asked for, without its frames and delays.
    FramesExport request() const;
    bool withDelays() const;
    // The file name filter of the language chosen.
    QString fileFilter() const;

private:
    void updateChoices();

    QComboBox *language;
    QLineEdit *name;
    QComboBox *packing;
    QCheckBox *delays;
    class QPushButton *accept;
};
