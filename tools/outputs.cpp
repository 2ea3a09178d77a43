#include "tools/outputs.h"

#include "tools/commandfailure.h"
#include "tools/ombrixconvert.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void refuseOutput(const QString &name, const QString &reason)
{
    throw CommandFailure{BadInput, OmbrixConvert::tr("%1 : Erreur fichier ! (%2)").arg(name, reason)};
}

void writeStandardOutput(const QByteArray &data)
{
    QFile output;
    if (!output.open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
        output.write(data) != data.size() || !output.flush())
        refuseOutput(OmbrixConvert::tr("sortie standard"), output.errorString());
}

} // namespace

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

void writeOutputs(const QList<Output> &outputs)
{
    // Files left uncommitted when a failure ends the command are discarded by their destructors.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const Output &output : outputs) {
        if (isStandardOutput(output.path))
            continue;
        auto file = std::make_unique<QSaveFile>(output.path);
        if (!file->open(QIODevice::WriteOnly) || file->write(output.data) != output.data.size())
            refuseOutput(output.path, file->errorString());
        files.push_back(std::move(file));
    }
    for (const auto &file : files)
        if (!file->commit())
            refuseOutput(file->fileName(), file->errorString());
    for (const Output &output : outputs)
        if (isStandardOutput(output.path))
            writeStandardOutput(output.data);
}
