/*
 * Supplies French for a few QCommandLineParser messages, matched on their exact English source
 * text; %1 is kept for the parser to fill in.
 */
#include "tools/parsertranslator.h"

#include <QLatin1StringView>

#include <utility>

QString ParserTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    static constexpr std::pair<const char *, const char *> French[] = {
        {"Unknown option '%1'.", "option inconnue : « %1 »"},
        {"Unknown options: %1.", "options inconnues : %1"},
        {"Missing value after '%1'.", "valeur manquante après « %1 »"},
        {"Unexpected value after '%1'.", "l'option « %1 » ne prend pas de valeur"},
    };
    if (QLatin1StringView(context) != QLatin1StringView("QCommandLineParser"))
        return {};
    for (const auto &[english, french] : French)
        if (QLatin1StringView(sourceText) == QLatin1StringView(english))
            return QString::fromUtf8(french);
    // A null string tells Qt to try its other translators, then use the source text.
    return {};
}
