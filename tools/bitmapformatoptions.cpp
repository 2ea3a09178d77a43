/*
 * Turns the three options that pick a display library's format into a BitmapExport. The
 * constructor registers them on the shared command line, kept by reference, so request() has an
 * answer only once that command line has been parsed. request() checks --format first, then that
 * the two dependent options go with it, then their own values. A wrong one ends the command
 * through usageError(), which does not return.
 */
#include "tools/bitmapformatoptions.h"

#include "tools/ombrixconvert.h"

BitmapFormatOptions::BitmapFormatOptions(CommandLine &commandLine)
    : commandLine(commandLine),
      format(commandLine.addOption(
          {QStringLiteral("format")},
          OmbrixConvert::tr("Écrit les trames dans le format d'une bibliothèque d'affichage, avec leur "
                            "largeur et leur hauteur : adafruit-gfx (drawBitmap d'Adafruit_GFX, TFT_eSPI "
                            "et u8g2), xbm (fichier XBM, drawXBitmap, drawXBMP), micropython (module "
                            "framebuf), lvgl (descripteur d'image 1 bit). Ex. : --format xbm"),
          QStringLiteral("adafruit-gfx|xbm|micropython|lvgl"))),
      framebuf(commandLine.addOption(
          {QStringLiteral("framebuf")},
          OmbrixConvert::tr("Avec --format micropython, le format de framebuf : vlsb (MONO_VLSB, pages de "
                            "8 lignes, par défaut), hlsb (MONO_HLSB, lignes, pixel de gauche au bit 7), "
                            "hmsb (MONO_HMSB, lignes, pixel de gauche au bit 0)."),
          QStringLiteral("vlsb|hlsb|hmsb"))),
      lvgl(commandLine.addOption(
          {QStringLiteral("lvgl")},
          OmbrixConvert::tr("Avec --format lvgl, la version de LVGL : 8 ou 9 (par défaut)."),
          QStringLiteral("8|9")))
{
}

std::optional<BitmapExport> BitmapFormatOptions::request() const
{
    // An absent --format leaves given empty, and an empty optional differs from every format, so
    // --framebuf on its own is refused just like --framebuf with --format xbm.
    const auto onlyWith = [this](const QCommandLineOption &option, BitmapFormat needed,
                                 const std::optional<BitmapFormat> &given) {
        if (commandLine.isSet(option) && given != needed)
            commandLine.usageError(OmbrixConvert::tr("%1 ne vaut qu'avec --format %2")
                                       .arg(optionName(option), bitmapFormatName(needed)));
    };
    std::optional<BitmapFormat> chosen;
    if (commandLine.isSet(format)) {
        chosen = bitmapFormatNamed(commandLine.value(format));
        if (!chosen)
            commandLine.usageError(OmbrixConvert::tr("--format : format « %1 » inconnu, adafruit-gfx, xbm, "
                                                     "micropython ou lvgl est attendu")
                                       .arg(commandLine.value(format)));
    }
    // Both checks come before the early return below: after it, --lvgl 8 without --format would be
    // silently ignored.
    onlyWith(framebuf, BitmapFormat::MicroPython, chosen);
    onlyWith(lvgl, BitmapFormat::Lvgl, chosen);
    if (!chosen)
        return std::nullopt;

    BitmapExport request;
    // Without --framebuf or --lvgl, the matching field keeps the value BitmapExport starts with.
    request.format = *chosen;
    if (commandLine.isSet(framebuf)) {
        // Case is ignored for the match, so VLSB is taken as vlsb, while the message quotes the
        // value as typed.
        const QString name = commandLine.value(framebuf).toLower();
        if (name == QLatin1String("vlsb"))
            request.framebuf = FramebufFormat::MonoVlsb;
        else if (name == QLatin1String("hlsb"))
            request.framebuf = FramebufFormat::MonoHlsb;
        else if (name == QLatin1String("hmsb"))
            request.framebuf = FramebufFormat::MonoHmsb;
        else
            commandLine.usageError(OmbrixConvert::tr("--framebuf : format « %1 » inconnu, vlsb, hlsb ou hmsb "
                                                     "est attendu")
                                       .arg(commandLine.value(framebuf)));
    }
    if (commandLine.isSet(lvgl)) {
        const QString version = commandLine.value(lvgl);
        if (version != QLatin1String("8") && version != QLatin1String("9"))
            commandLine.usageError(
                OmbrixConvert::tr("--lvgl : version « %1 » inconnue, 8 ou 9 est attendu").arg(version));
        // Only 8 and 9 get this far, so whatever is not 8 is 9.
        request.lvgl = version == QLatin1String("8") ? LvglVersion::V8 : LvglVersion::V9;
    }
    return request;
}
