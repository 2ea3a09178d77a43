/*
 * Builds export settings in layers: the preset's texts come first, then the table start under the
 * chosen name, then each delimiter given on the command line. settings() calls delimiters(), which
 * calls preset() and tableName(), so a bad value in any of these options ends the command
 * whichever method is asked first. Nothing is cached: each call reads the parsed command line
 * again, and all of them need parsing to be over.
 */
#include "tools/delimiteroptions.h"

#include "export/namedtables.h"
#include "tools/ombrixconvert.h"

namespace {

// Gives the six delimiter options the same value placeholder in the help. The option returned is
// the key that isSet() and value() are later asked with.
QCommandLineOption textOption(CommandLine &commandLine, const QString &name, const QString &description)
{
    return commandLine.addOption({name}, description, OmbrixConvert::tr("TEXTE"));
}

} // namespace

// Members are initialised in the order the class declares them, and each initialiser registers its
// option, so the declaration order is also the order of these options in the help.
DelimiterOptions::DelimiterOptions(CommandLine &commandLine)
    : commandLine(commandLine),
      presetOption(commandLine.addOption(
          {QStringLiteral("preset")},
          OmbrixConvert::tr("Type d'export : c (par défaut), asm (assembleur pour PIC) ou basic."),
          QStringLiteral("c|asm|basic"))),
      nameOption(commandLine.addOption(
          {QStringLiteral("name")},
          OmbrixConvert::tr("Nom des tables (image par défaut) : une lettre ou « _ », puis des lettres, des "
                            "chiffres ou « _ », en ASCII. Avec plusieurs trames, chaque table s'appelle "
                            "NOM_numéro. Ex. : --name logo"),
          OmbrixConvert::tr("NOM"))),
      commentOption(textOption(commandLine, QStringLiteral("comment"),
                               OmbrixConvert::tr("Début des lignes de commentaire du bandeau."))),
      tableStartOption(textOption(commandLine, QStringLiteral("table-start"),
                                  OmbrixConvert::tr("Début du tableau ; « $n » y devient le numéro de la "
                                                    "trame, pour un texte de plusieurs trames."))),
      tableEndOption(
          textOption(commandLine, QStringLiteral("table-end"), OmbrixConvert::tr("Fin du tableau."))),
      lineStartOption(textOption(commandLine, QStringLiteral("line-start"),
                                 OmbrixConvert::tr("Début de chaque ligne de nombres."))),
      hexPrefixOption(textOption(commandLine, QStringLiteral("hex-prefix"),
                                 OmbrixConvert::tr("Préfixe de chaque nombre hexadécimal."))),
      separatorOption(textOption(commandLine, QStringLiteral("separator"),
                                 OmbrixConvert::tr("Séparateur entre les nombres. « $tab » s'écrit "
                                                   "comme une tabulation dans tous ces textes.")))
{
}

ExportPreset DelimiterOptions::preset() const
{
    if (!commandLine.isSet(presetOption))
        return ExportPreset::C;
    const QString name = commandLine.value(presetOption).toLower();
    if (name == QLatin1String("c"))
        return ExportPreset::C;
    if (name == QLatin1String("asm"))
        return ExportPreset::Assembler;
    // The type spelled basic on the command line is the Custom preset in the code.
    if (name == QLatin1String("basic"))
        return ExportPreset::Custom;
    // No return follows because usageError() is [[noreturn]]: an unknown type never falls back to
    // C.
    commandLine.usageError(OmbrixConvert::tr("--preset : type « %1 » inconnu, c, asm ou basic est attendu")
                               .arg(commandLine.value(presetOption)));
}

QString DelimiterOptions::tableName(const QString &byDefault) const
{
    if (!commandLine.isSet(nameOption))
        return byDefault;
    // Only a typed name is checked; byDefault is returned above as the caller gave it.
    const QString name = commandLine.value(nameOption);
    if (!isTableName(name))
        commandLine.usageError(OmbrixConvert::tr("%1 : « %2 » n'est pas un nom de table, une lettre ou « _ » "
                                                 "puis des lettres, des chiffres ou « _ » sont attendus")
                                   .arg(optionName(nameOption), name));
    return name;
}

ExportDelimiters DelimiterOptions::delimiters(bool severalFrames, ExportLayout layout, int frameBytes) const
{
    ExportDelimiters delimiters = presetDelimiters(preset(), layout);
    // Replaces the table start that presetDelimiters() gave with one that carries the tables'
    // name. It must precede the loop below, or it would overwrite the text of --table-start.
    delimiters.tableStart = presetTableStart(preset(), tableName(), severalFrames, frameBytes);
    // Pairs each option with the address of the field it replaces in the local delimiters, so that
    // one loop serves all six.
    const std::pair<const QCommandLineOption *, QString *> fields[] = {
        {&commentOption, &delimiters.comment},     {&tableStartOption, &delimiters.tableStart},
        {&tableEndOption, &delimiters.tableEnd},   {&lineStartOption, &delimiters.lineStart},
        {&hexPrefixOption, &delimiters.hexPrefix}, {&separatorOption, &delimiters.separator},
    };
    for (const auto &[option, field] : fields) {
        // The test is whether the option is present, not whether its text is empty: --hex-prefix
        // "" removes the prefix instead of keeping the preset's.
        if (!commandLine.isSet(*option))
            continue;
        *field = commandLine.value(*option);
        if (const QString refused = encodeLatin1(*field).refused; !refused.isEmpty())
            commandLine.usageError(OmbrixConvert::tr("%1 : le caractère « %2 » ne s'écrit pas en Latin-1")
                                       .arg(optionName(*option), refused));
    }
    return delimiters;
}

ExportSettings DelimiterOptions::settings(bool severalFrames, ExportLayout layout, int frameBytes) const
{
    ExportSettings settings = presetSettings(preset(), layout);
    settings.delimiters = delimiters(severalFrames, layout, frameBytes);
    return settings;
}
