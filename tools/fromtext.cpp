#include "export/bufferpackedtext.h"
#include "export/bufferpacking.h"
#include "export/framepacking.h"
#include "export/importtext.h"
#include "export/packedtext.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/delimiteroptions.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"
#include "tools/paneloption.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

using namespace FrameGeometry;

namespace {

// An export text takes a few kilobytes; long delimiters may make it some hundred. Anything past
// this is no export text and is refused without being read.
constexpr qint64 MaxTextBytes = 4 * 1024 * 1024;
constexpr qsizetype MaxQuoted = 20;

// The piece of the text that begins at line and column (counted from 1), for quoting in a
// message: at least one character, then letters, digits and the number prefix's characters.
QString wordAt(const QString &text, int line, int column, const QString &hexPrefix)
{
    qsizetype at = 0;
    for (int l = 1; l < line; ++l)
        at = text.indexOf(QLatin1Char('\n'), at) + 1;
    at += column - 1;
    qsizetype end = std::min(at + 1, text.size());
    while (end < text.size() && end - at < MaxQuoted &&
           (text[end].isLetterOrNumber() || hexPrefix.contains(text[end])))
        ++end;
    return text.mid(at, end - at);
}

// What is wrong with a table of the text: a frame's table (frameBytes numbers) or, packed, the one
// table of codes.
enum class TableKind { Frame, Packed };

QString importProblem(const ImportTextResult &result, const QString &text, const ExportDelimiters &delimiters,
                      int frameBytes, TableKind kind = TableKind::Frame)
{
    const QString word = wordAt(text, result.line, result.column, expandTabNotation(delimiters.hexPrefix));
    switch (result.error) {
    case ImportTextError::MissingTableStart:
        return OmbrixConvert::tr("début de tableau « %1 » attendu")
            .arg(expandTabNotation(delimiters.tableStart));
    case ImportTextError::UnexpectedText:
        return OmbrixConvert::tr("« %1 » inattendu : un nombre, un séparateur ou un commentaire est attendu")
            .arg(word);
    case ImportTextError::NumberOutOfRange:
        return OmbrixConvert::tr("le nombre « %1 » dépasse 255").arg(word);
    case ImportTextError::TooManyNumbers:
        if (kind == TableKind::Packed)
            return OmbrixConvert::tr("plus de %1 nombres dans la table compressée").arg(MaxPackedNumbers);
        return OmbrixConvert::tr("plus de %1 nombres").arg(frameBytes);
    case ImportTextError::TooFewNumbers:
        return OmbrixConvert::tr("%1 nombres seulement, il en faut %2").arg(result.numbers).arg(frameBytes);
    case ImportTextError::MissingTableEnd:
        return OmbrixConvert::tr("fin de tableau « %1 » manquante")
            .arg(expandTabNotation(delimiters.tableEnd));
    case ImportTextError::TextAfterTableEnd:
        return OmbrixConvert::tr("« %1 » après la fin du tableau").arg(word);
    case ImportTextError::None:
        break;
    }
    return {};
}

QString unpackProblem(const UnpackResult &result, int frameBytes)
{
    const QString where = OmbrixConvert::tr("trame %1, code à l'octet %2 de la table compressée")
                              .arg(result.frame)
                              .arg(result.offset);
    switch (result.error) {
    case UnpackError::Empty:
        return OmbrixConvert::tr("la table compressée est vide");
    case UnpackError::CutShort:
        return OmbrixConvert::tr("%1 : la table s'arrête avant la fin du code ou de la trame").arg(where);
    case UnpackError::TooManyBytes:
        return OmbrixConvert::tr("%1 : le code dépasse les %2 octets de la trame").arg(where).arg(frameBytes);
    case UnpackError::TooFewBytes:
        return OmbrixConvert::tr("%1 : la trame finit avant ses %2 octets").arg(where).arg(frameBytes);
    case UnpackError::SkipWithoutFrame:
        return OmbrixConvert::tr("%1 : un saut dans la première trame, qu'aucune trame ne précède")
            .arg(where);
    case UnpackError::CopyOutOfRange:
        return OmbrixConvert::tr("%1 : la copie lit au-delà de la fin de la table").arg(where);
    case UnpackError::StartOutOfRange:
        return OmbrixConvert::tr("trame %1 : son début (%2) est hors de la table compressée")
            .arg(result.frame)
            .arg(result.offset);
    case UnpackError::TooManyFrames:
        return OmbrixConvert::tr("plus de %1 trames ; un fichier .bin contient %1 trames au plus")
            .arg(MaxFrames);
    case UnpackError::None:
        break;
    }
    return {};
}

// The bytes of a packed table that begins with tableStart: nothing when the text has no such
// table, and a refusal, with the line and column, when it is damaged.
std::optional<QByteArray> packedTableOf(const QString &text, const QString &input,
                                        const DelimiterOptions &delimiterOptions,
                                        const QString &tableStart, int frameBytes)
{
    ExportDelimiters delimiters = delimiterOptions.delimiters(true);
    delimiters.tableStart = tableStart;
    QByteArray table;
    const ImportTextResult read = importPackedTable(text, delimiters, &table);
    if (read.error == ImportTextError::MissingTableStart)
        return std::nullopt;
    if (read.error != ImportTextError::None)
        refuseInput(input, OmbrixConvert::tr("ligne %1, colonne %2 : %3")
                               .arg(read.line)
                               .arg(read.column)
                               .arg(importProblem(read, text, delimiters, frameBytes, TableKind::Packed)));
    return table;
}

// The frames of a packed export text, if the text has the packed table of the preset and name:
// nothing when it has not, and a refusal when the table or its codes are wrong.
// The frames' bytes, each frameBytes long, as a .bin file holds them.
std::optional<QByteArray> packedFrames(const QString &text, const QString &input,
                                       const DelimiterOptions &delimiterOptions, int frameBytes)
{
    if (delimiterOptions.preset() == ExportPreset::Custom || delimiterOptions.tableStartGiven())
        return std::nullopt;
    const std::optional<QByteArray> table =
        packedTableOf(text, input, delimiterOptions,
                      packedTableStart(delimiterOptions.preset(), delimiterOptions.tableName()), frameBytes);
    if (!table)
        return std::nullopt;
    // The frames as the decoder draws them: each from where the list of starts says it begins.
    // A text cut to its table alone is read in the order of the table.
    const std::optional<QList<int>> starts =
        importPackedStarts(text, delimiterOptions.preset(), delimiterOptions.tableName());
    QList<QByteArray> frames;
    if (const UnpackResult unpacked = starts ? unpackFramesAt(*table, frameBytes, *starts, &frames)
                                             : unpackFrames(*table, frameBytes, &frames);
        unpacked.error != UnpackError::None)
        refuseInput(input, unpackProblem(unpacked, frameBytes));
    return frames.join();
}

// The frames of a text packed for a frame buffer, if the text has its table (C only): nothing
// when it has not, and a refusal when the table, the frames' starts or the codes are wrong. The
// frames are drawn in order into a buffer of zeros, as the firmware does.
std::optional<QByteArray> bufferFrames(const QString &text, const QString &input,
                                       const DelimiterOptions &delimiterOptions, int frameBytes)
{
    if (delimiterOptions.preset() != ExportPreset::C || delimiterOptions.tableStartGiven())
        return std::nullopt;
    const std::optional<QByteArray> table = packedTableOf(
        text, input, delimiterOptions, bufferTableStart(delimiterOptions.tableName()), frameBytes);
    if (!table)
        return std::nullopt;
    PackedFrames packed;
    packed.table = *table;
    // Each frame's codes begin where its start says, and its start says which way they go.
    const std::optional<QList<int>> starts =
        importPackedStarts(text, ExportPreset::C, delimiterOptions.tableName());
    if (!starts)
        refuseInput(input,
                    OmbrixConvert::tr("la liste des débuts de trames (%1_starts) manque ou est illisible")
                        .arg(delimiterOptions.tableName()));
    if (starts->size() > MaxFrames)
        refuseInput(input, unpackProblem({UnpackError::TooManyFrames, 0, MaxFrames}, frameBytes));
    packed.starts = *starts;
    QList<QByteArray> frames;
    if (const UnpackResult unpacked = unpackBufferFrames(packed, frameBytes, &frames);
        unpacked.error != UnpackError::None) {
        const QString where = OmbrixConvert::tr("trame %1, code à l'octet %2 de la table compressée")
                                  .arg(unpacked.frame)
                                  .arg(unpacked.offset);
        switch (unpacked.error) {
        case UnpackError::CopyOutOfRange:
            refuseInput(input, OmbrixConvert::tr("%1 : la copie lit hors des %2 octets du tampon")
                                   .arg(where)
                                   .arg(frameBytes));
        case UnpackError::StartOutOfRange:
            refuseInput(input, OmbrixConvert::tr("%1 : la trame reprend des codes qui ne sont pas ceux "
                                                 "d'une trame précédente")
                                   .arg(where));
        default:
            refuseInput(input, unpackProblem(unpacked, frameBytes));
        }
    }
    return frames.join();
}

// Refuses a text that could not be read, or whose tables are more than a .bin file holds.
void refuseUnreadText(const QString &input, const QString &text, const ImportTextResult &result,
                      const ExportDelimiters &delimiters, int frameBytes, qsizetype tables)
{
    if (result.error != ImportTextError::None)
        refuseInput(input, OmbrixConvert::tr("ligne %1, colonne %2 : %3")
                               .arg(result.line)
                               .arg(result.column)
                               .arg(importProblem(result, text, delimiters, frameBytes)));
    if (tables > MaxFrames)
        refuseInput(input, OmbrixConvert::tr("%1 tables ; un fichier .bin contient %2 trames au plus")
                               .arg(tables)
                               .arg(MaxFrames));
}

// The frames of the text of a panel's export, its constants after the tables skipped.
QByteArray panelFramesOfText(const QString &text, const QString &input,
                             const DelimiterOptions &delimiterOptions, const PanelProfile &panel)
{
    ExportDelimiters delimiters =
        delimiterOptions.delimiters(true, ExportLayout::ToolText, panel.frameBytes());
    QList<QByteArray> frames;
    ImportTextResult result = importPanelFramesText(text, delimiters, panel.frameBytes(), &frames);
    if (result.error == ImportTextError::MissingTableStart && !delimiterOptions.tableStartGiven()) {
        delimiters = delimiterOptions.delimiters(false, ExportLayout::ToolText, panel.frameBytes());
        result = importPanelFramesText(text, delimiters, panel.frameBytes(), &frames);
    }
    refuseUnreadText(input, text, result, delimiters, panel.frameBytes(), frames.size());
    return frames.join();
}

void writeFrames(const QString &outputPath, const QList<Frame> &frames)
{
    QByteArray bytes;
    for (const Frame &frame : frames)
        bytes += frame.toByteArray();
    writeOutputs({{outputPath, bytes}});
}

} // namespace

int runFromText(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("from-text"), OmbrixConvert::tr("SOURCE -o FICHIER.bin"),
        OmbrixConvert::tr(
            "Relit un texte exporté avec le type ou les délimiteurs donnés et en fait un fichier "
            ".bin : une trame, ou toutes celles d'un texte de plusieurs trames, dans l'ordre. "
            "Chaque table doit contenir exactement 488 nombres de 0 à 255, en nombre quelconque "
            "par ligne ; le bandeau et les commentaires sont sautés. « - » lit l'entrée standard."));
    const QCommandLineOption output = commandLine.addOutputOption(
        OmbrixConvert::tr("Fichier .bin à écrire (« - » pour la sortie standard)."));
    const DelimiterOptions delimiterOptions(commandLine);
    const PanelOption panelOption(commandLine);
    if (!commandLine.parse(arguments))
        return Success;

    const QString input = commandLine.positionalArguments(1, 1).constFirst();
    const QString outputPath = commandLine.outputName(output);

    const InputBytes source = readInput(input, MaxTextBytes);
    if (source.tooBig)
        refuseInput(input,
                    OmbrixConvert::tr("fichier trop volumineux pour un texte exporté (plus de %1 octets)")
                        .arg(MaxTextBytes));
    // The window writes its export in Latin-1, where every byte is a character; the command
    // line writes its firmware texts in UTF-8. A text that reads as UTF-8 is taken as such (a
    // Latin-1 text with accents seldom does). An editor that writes UTF-8 may begin it with a
    // byte order mark, which is no part of it.
    const QByteArray Utf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
    const QByteArray data = source.data.startsWith(Utf8ByteOrderMark)
                                ? source.data.sliced(Utf8ByteOrderMark.size())
                                : source.data;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8.decode(data);
    const QString text = utf8.hasError() ? QString::fromLatin1(data) : asUtf8;
    const std::optional<PanelProfile> panel = panelOption.profile();
    const int frameBytes = panel ? panel->frameBytes() : Bytes;
    if (const std::optional<QByteArray> packed = packedFrames(text, input, delimiterOptions, frameBytes)) {
        writeOutputs({{outputPath, *packed}});
        return Success;
    }
    if (const std::optional<QByteArray> buffered = bufferFrames(text, input, delimiterOptions, frameBytes)) {
        writeOutputs({{outputPath, *buffered}});
        return Success;
    }
    if (panel) {
        writeOutputs({{outputPath, panelFramesOfText(text, input, delimiterOptions, *panel)}});
        return Success;
    }
    // A text of several frames numbers its tables; one that does not read as such is read as
    // the text of one frame, whose reading then says what is wrong.
    ExportDelimiters delimiters = delimiterOptions.delimiters(true);
    QList<Frame> frames;
    ImportTextResult result = importFramesText(text, delimiters, &frames);
    if (result.error == ImportTextError::MissingTableStart && !delimiterOptions.tableStartGiven()) {
        delimiters = delimiterOptions.delimiters(false);
        Frame frame;
        result = importText(text, delimiters, &frame);
        frames = {frame};
    }
    refuseUnreadText(input, text, result, delimiters, Bytes, frames.size());
    writeFrames(outputPath, frames);
    return Success;
}
