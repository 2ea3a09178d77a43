/*
 * Prints the built-in panels as a table of aligned columns. The cells are collected first, header
 * included, so that the widths can be measured over all rows before a line is laid out; the
 * finished text is then written in one go.
 */
#include "frames/panelprofile.h"
#include "tools/commandline.h"
#include "tools/commands.h"
#include "tools/ombrixconvert.h"
#include "tools/outputs.h"

namespace {

// Spells the byte order from the slowest-changing level to the fastest, for instance
// "contrôleur-page-colonne". A level other than Controller or Band is shown as the column.
QString orderWords(const PanelProfile &profile)
{
    QStringList words;
    for (const PanelProfile::Level level : profile.order)
        words << (level == PanelProfile::Level::Controller ? OmbrixConvert::tr("contrôleur")
                  : level == PanelProfile::Level::Band     ? OmbrixConvert::tr("page")
                                                           : OmbrixConvert::tr("colonne"));
    return words.join(QLatin1Char('-'));
}

} // namespace

int runPanels(const QStringList &arguments)
{
    CommandLine commandLine(
        QStringLiteral("panels"), QString(),
        OmbrixConvert::tr("Liste les afficheurs connus, à nommer avec --panel : nom, taille, octets par "
                          "trame, contrôleurs et colonnes de chacun, ordre des octets (du plus lent au plus "
                          "rapide), décalage de colonne du module, description. nokia5110 est un autre nom "
                          "de pcd8544-84x48. Un autre afficheur se décrit : --panel "
                          "LARGEURxHAUTEUR[,clé=valeur...] (voir la page de manuel)."));
    if (!commandLine.parse(arguments))
        return Success;
    // The result is dropped: the call is there for its check that no argument is left over.
    commandLine.positionalArguments(0, 0);
    QStringList header{OmbrixConvert::tr("nom"),    OmbrixConvert::tr("taille"),
                       OmbrixConvert::tr("octets"), OmbrixConvert::tr("contrôleurs"),
                       OmbrixConvert::tr("ordre"),  OmbrixConvert::tr("décalage")};
    // The header is row 0, so panel k lands in row k + 1. A row must not have more cells than the
    // header, from which widths takes its size.
    QList<QStringList> rows{header};
    for (const PanelProfile &profile : builtinPanels())
        rows.append({profile.name, QStringLiteral("%1x%2").arg(profile.width).arg(profile.height),
                     QString::number(profile.frameBytes()),
                     QStringLiteral("%1 x %2").arg(profile.controllers).arg(profile.controllerColumns()),
                     orderWords(profile), QString::number(profile.columnOffset)});
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &row : rows)
        for (qsizetype i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    QString text;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QString line;
        // Two spaces part the columns: if the longest cell is "128x128", 7 characters, the column
        // is padded to 9.
        for (qsizetype i = 0; i < rows[r].size(); ++i)
            line += rows[r][i].leftJustified(widths[i] + 2);
        // The description comes last and is not measured, so its length does not widen the table;
        // r - 1 makes up for the header row.
        if (r > 0)
            line += builtinPanels().at(r - 1).description;
        // Trimming removes the padding that ends the header line, which has no description after
        // it.
        text += line.trimmed() + QLatin1Char('\n');
    }
    writeOutputs({{QStringLiteral("-"), text.toUtf8()}});
    return Success;
}
