/*
 * Asks how frames are to be exported and turns the state of the widgets into a FramesExport. The
 * answers live in the widgets alone: request(), withDelays() and fileFilter() read them when
 * called, so the dialog has to exist until the caller has finished asking. Changes of language or
 * name pass through updateChoices(), which rules out combinations that cannot be exported.
 */
#include "editor/exportchoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

ExportChoices::ExportChoices(bool hasDelays, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Exporter les trames"));
    auto *form = new QFormLayout(this);
    language = new QComboBox(this);
    language->setObjectName(QStringLiteral("exportLanguage"));
    // In the order of ExportPreset's values.
    language->addItems({tr("Assembleur PIC"), tr("C"), tr("BASIC")});
    // Row numbers are cast to and from ExportPreset throughout this class, so the rows and the
    // enum have to change together.
    language->setCurrentIndex(int(ExportPreset::C));
    form->addRow(tr("&Langage :"), language);

    name = new QLineEdit(DefaultTableName, this);
    name->setObjectName(QStringLiteral("exportName"));
    form->addRow(tr("&Nom des tables :"), name);

    packing = new QComboBox(this);
    packing->setObjectName(QStringLiteral("exportPacking"));
    packing->addItems({tr("Aucune : les trames telles quelles"), tr("Répétitions et copies"),
                       tr("Différences d'une trame à l'autre")});
    form->addRow(tr("&Compression :"), packing);

    delays = new QCheckBox(tr("Avec les &délais des trames"), this);
    delays->setObjectName(QStringLiteral("exportDelays"));
    // Without delays in the frames the box is unchecked and greyed, so withDelays() returns false.
    delays->setChecked(hasDelays);
    delays->setEnabled(hasDelays);
    form->addRow(delays);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    accept = buttons->button(QDialogButtonBox::Ok);
    accept->setText(tr("Exporter…"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(language, &QComboBox::currentIndexChanged, this, &ExportChoices::updateChoices);
    connect(name, &QLineEdit::textChanged, this, &ExportChoices::updateChoices);
    // The first values were set before the signals were connected, so the initial state is worked
    // out by this direct call.
    updateChoices();
}

void ExportChoices::updateChoices()
{
    // BASIC has no decoder for packed frames.
    const bool basic = language->currentIndex() == int(ExportPreset::Custom);
    // A disabled combo box keeps its row and request() reads that row regardless, hence the return
    // to row 0 before disabling.
    if (basic)
        packing->setCurrentIndex(0);
    packing->setEnabled(!basic);
    accept->setEnabled(isTableName(name->text()));
    name->setToolTip(isTableName(name->text())
                         ? QString()
                         : tr("Une lettre ou « _ », puis des lettres, des chiffres ou « _ », en ASCII"));
}

FramesExport ExportChoices::request() const
{
    FramesExport request;
    request.preset = ExportPreset(language->currentIndex());
    request.name = name->text();
    request.settings = framesExportSettings(request.preset, request.name);
    // Row 0 leaves the packing as FramesExport has it; row 1 gives Runs and row 2 Delta.
    if (packing->currentIndex() > 0)
        request.packing = packing->currentIndex() == 1 ? PackingMode::Runs : PackingMode::Delta;
    return request;
}

bool ExportChoices::withDelays() const
{
    return delays->isChecked();
}

QString ExportChoices::fileFilter() const
{
    switch (ExportPreset(language->currentIndex())) {
    case ExportPreset::Assembler:
        return tr("Assembleur (*.asm *.inc)");
    case ExportPreset::C:
        return tr("C (*.c *.h)");
    case ExportPreset::Custom:
        break;
    }
    return tr("BASIC (*.bas *.txt)");
}
