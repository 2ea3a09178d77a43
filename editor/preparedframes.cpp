#include "editor/preparedframes.h"

#include "form/preparationdialog.h"
#include "frames/framefile.h"
#include "frames/gifdelays.h"
#include "frames/sourcepicture.h"
#include "frames/sourcepicturemessage.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FrameEditor", text);
}

// What is there when a name leads to something other than a file to read: a folder, a FIFO or a
// device (never opened: a FIFO would wait for a writer, /dev/zero never ends). Empty for a
// regular file or nothing at all, which the readers' own messages describe.
QString notAFileMessage(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists() || info.isFile())
        return {};
    if (info.isDir())
        return tr("%1 : c'est un dossier, pas un fichier").arg(fileName);
    return tr("%1 : ce n'est pas un fichier ordinaire (tube ou périphérique), il n'est pas lu").arg(fileName);
}

FileFrames frameFileFrames(const QString &fileName)
{
    FileFrames read;
    read.fromFrameFile = true;
    FrameFile file;
    switch (readFrameFile(fileName, &file)) {
    case FrameFileError::None:
        for (int i = 0; i < file.count; ++i)
            read.frames.append({frameAt(file.bytes, i), 0});
        break;
    case FrameFileError::BadFormat:
        read.error = tr("%1 : fichier de trames invalide (de 1 à 67 trames de 488 octets)").arg(fileName);
        break;
    case FrameFileError::NotFound:
    case FrameFileError::ReadFailed:
    case FrameFileError::WriteFailed:
        read.error = tr("%1 : fichier introuvable ou illisible").arg(fileName);
        break;
    }
    return read;
}

} // namespace

FileFrames framesFromFile(const QString &fileName, const QColor &background, QWidget *parent)
{
    if (const QString notAFile = notAFileMessage(fileName); !notAFile.isEmpty())
        return {{}, notAFile};
    if (fileName.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return frameFileFrames(fileName);
    SourcePicture source;
    if (const SourcePictureError error = readSourcePicture(fileName, &source);
        error != SourcePictureError::None)
        return {{}, QStringLiteral("%1\n%2").arg(fileName, sourcePictureMessage(error))};
    PreparationDialog dialog(source, fileName, background, parent);
    dialog.offerAllPictures();
    const int result = dialog.exec();
    if (result == PreparationDialog::AllPictures)
        return {preparedAnimation(dialog, source), {}};
    if (result == QDialog::Accepted && dialog.frame())
        return {{{*dialog.frame(), 0}}, {}};
    return {};
}

QString keptFramesMessage(qsizetype pictures)
{
    return tr("L'animation a %1 images ; une animation tient en %2 trames au plus : "
              "l'éditeur n'a gardé que les %2 premières.")
        .arg(pictures)
        .arg(FrameGeometry::MaxFrames);
}

QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source)
{
    const QList<Frame> frames = dialog.allFrames();
    const QList<int> delays = source.format == "GIF" ? gifDelaysMs(source.data) : QList<int>();
    QList<EditedFrame> edited;
    for (int i = 0; i < frames.size(); ++i)
        edited.append({frames.at(i), i < delays.size() ? delays.at(i) : 0});
    return edited;
}
