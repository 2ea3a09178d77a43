/*
 * Delivers a command's results and warnings, and turns a failed write into a CommandFailure.
 * writeOutputs goes through its list twice, so a failed file save leaves standard output
 * untouched, while a failure on standard output comes when the files are already in place.
 */
#include "tools/outputs.h"

#include "frames/atomicsave.h"
#include "tools/commandfailure.h"
#include "tools/commandline.h"
#include "tools/ombrixconvert.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

[[noreturn]] void refuseOutput(const QString &name, const QString &reason)
{
    throw CommandFailure{BadInput, OmbrixConvert::tr("%1 : Erreur fichier ! (%2)").arg(name, reason)};
}

} // namespace

bool isStandardOutput(const QString &path)
{
    return path == QLatin1String("-");
}

void writeStandardOutput(const QByteArray &data)
{
    QFile output;
    // Unbuffered makes write itself meet a full disk or closed pipe; with a buffer the failure
    // would surface only at the flush, after this test.
    if (!output.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle) ||
        output.write(data) != data.size())
        refuseOutput(OmbrixConvert::tr("sortie standard"), output.errorString());
}

void writeWarning(const QString &warning)
{
    QTextStream(stderr) << ProgramName << " : " << warning << '\n';
}

void writeOutputs(const QList<Output> &outputs)
{
    QList<FileToSave> files;
    for (const Output &output : outputs)
        if (!isStandardOutput(output.path))
            files.append({output.path, output.data});
    if (SaveFailure failure; !saveFilesAtomically(files, &failure))
        refuseOutput(failure.path, failure.reason);
    for (const Output &output : outputs)
        if (isStandardOutput(output.path))
            writeStandardOutput(output.data);
}
