/*
 * Turns the picture options of a command line into a Preparation, and a picture plus that
 * Preparation into a Frame. The constructor registers the options and keeps a reference to the
 * command line; after the parse, preparation() reads the values back, calls tone() for the grey
 * adjustments and ends in a usage error on a bad value. Named values go through one lookup table
 * each, which also supplies the list of names for the error message. preparedFrame() is the last
 * step, where a picture that cannot be prepared is refused under its path.
 */
#include "tools/preparationoptions.h"

#include "tools/choices.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"

using namespace FrameGeometry;

namespace {

const Choices<SizeMode> SizeChoices = {{QStringLiteral("exact"), SizeMode::Exact},
                                       {QStringLiteral("fit"), SizeMode::Fit},
                                       {QStringLiteral("fill"), SizeMode::Fill},
                                       {QStringLiteral("stretch"), SizeMode::Stretch}};
const Choices<Dithering> DitherChoices = {{QStringLiteral("none"), Dithering::None},
                                          {QStringLiteral("floyd-steinberg"), Dithering::FloydSteinberg},
                                          {QStringLiteral("atkinson"), Dithering::Atkinson},
                                          {QStringLiteral("bayer4"), Dithering::Bayer4},
                                          {QStringLiteral("bayer8"), Dithering::Bayer8}};
// No rotation is asked for by leaving the option out, which is why 0 is not in the table.
const Choices<int> RotateChoices = {
    {QStringLiteral("90"), 90}, {QStringLiteral("180"), 180}, {QStringLiteral("270"), 270}};
// A single value is enough for --levels to go through the same lookup and the same error message
// as the other named options.
enum class Levels { Auto };
const Choices<Levels> LevelsChoices = {{QStringLiteral("auto"), Levels::Auto}};
enum class Flip { Horizontal, Vertical };
const Choices<Flip> FlipChoices = {{QStringLiteral("horizontal"), Flip::Horizontal},
                                   {QStringLiteral("vertical"), Flip::Vertical}};

// The value named by text; anything else is a usage error that lists the accepted names.
template <typename Value>
Value chosen(const CommandLine &commandLine, const QCommandLineOption &option, const QString &text,
             const Choices<Value> &choices)
{
    // The value is copied out of the optional, so nothing returned refers to the table. An unknown
    // name falls through to usageError, which must not return: no value follows it.
    if (const std::optional<Value> value = chosenValue(choices, text))
        return *value;
    commandLine.usageError(OmbrixConvert::tr("%1 : valeur « %2 » incorrecte, %3 est attendu")
                               .arg(optionName(option), text, spelledChoices(choices)));
}

} // namespace

// Members are initialised in the order of their declaration, so the options are registered, and
// reach the command line, in that order. The initialisers use the parameter, while the other
// methods use the reference member of the same name; the CommandLine must therefore outlive this
// object. Construction has to come before parse(), since an option added later would be unknown to
// it.
PreparationOptions::PreparationOptions(CommandLine &commandLine)
    : commandLine(commandLine),
      size(commandLine.addOption(
          {QStringLiteral("size")},
          OmbrixConvert::tr(
              "Mise à la taille de l'afficheur : exact (l'image doit faire 122 x 32, par défaut), "
              "fit (réduite ou agrandie pour tenir entière, centrée, marges éteintes), fill "
              "(pour couvrir tout l'afficheur, centrée, le reste coupé) ou stretch (déformée "
              "à 122 x 32). Une réduction fait la moyenne des pixels ; un agrandissement d'un "
              "facteur entier garde les pixels nets. Hors exact, un pixel transparent est "
              "éteint. Ex. : --size fit"),
          OmbrixConvert::tr("MODE"))),
      dither(commandLine.addOption(
          {QStringLiteral("dither")},
          OmbrixConvert::tr("Tramage des niveaux de gris : none (seuil, par défaut), floyd-steinberg ou "
                            "atkinson (diffusion d'erreur), bayer4 ou bayer8 (motif fixe, qui ne "
                            "scintille pas d'une trame à l'autre). Ex. : --dither floyd-steinberg"),
          OmbrixConvert::tr("TRAMAGE"))),
      rotate(commandLine.addOption({QStringLiteral("rotate")},
                                   OmbrixConvert::tr("Tourne l'image de 90, 180 ou 270 degrés dans le sens "
                                                     "des aiguilles d'une montre, avant la mise à la "
                                                     "taille. Ex. : --rotate 90"),
                                   OmbrixConvert::tr("DEGRÉS"))),
      flip(commandLine.addOption(
          {QStringLiteral("flip")},
          OmbrixConvert::tr("Retourne l'image de gauche à droite (horizontal) ou de haut en bas (vertical), "
                            "après la rotation ; l'option peut être donnée deux fois. Ex. : --flip "
                            "horizontal"),
          OmbrixConvert::tr("SENS"))),
      threshold(commandLine.addOption(
          {QStringLiteral("threshold")},
          OmbrixConvert::tr("Sans tramage, un pixel dont le niveau de gris est inférieur à N est allumé (0 à "
                            "256, %1 par défaut). Ex. : --threshold 128")
              .arg(LitThreshold),
          QStringLiteral("N"))),
      invert(commandLine.addOption(
          {QStringLiteral("invert")},
          OmbrixConvert::tr("Allume les pixels clairs au lieu des pixels sombres. Ex. : --invert"))),
      levels(commandLine.addOption(
          {QStringLiteral("levels")},
          OmbrixConvert::tr("Réglage des tons, avant le seuil ou le tramage : auto étire les niveaux de "
                            "gris pour que le 1 % le plus sombre de l'image devienne noir et le 1 % le plus "
                            "clair blanc. Ex. : --levels auto"),
          OmbrixConvert::tr("MODE"))),
      brightness(commandLine.addOption(
          {QStringLiteral("brightness")},
          OmbrixConvert::tr("Luminosité, de -100 (tout noir) à 100 (tout blanc), 0 par défaut ; appliquée "
                            "après --levels. Ex. : --brightness 20"),
          QStringLiteral("N"))),
      contrast(commandLine.addOption(
          {QStringLiteral("contrast")},
          OmbrixConvert::tr("Contraste autour du gris moyen, de -100 (tout gris) à 100 (noir ou blanc "
                            "seulement), 0 par défaut ; 50 triple les écarts, -50 les divise par trois ; "
                            "appliqué après la luminosité. Ex. : --contrast 30"),
          QStringLiteral("N"))),
      gamma(commandLine.addOption(
          {QStringLiteral("gamma")},
          OmbrixConvert::tr("Gamma, de 0.2 à 5 (1 par défaut), appliqué en dernier : au-dessus de 1, les "
                            "gris moyens s'éclaircissent, en dessous ils s'assombrissent ; le noir et le "
                            "blanc restent. Ex. : --gamma 1.8"),
          QStringLiteral("G")))
{
}

Preparation PreparationOptions::preparation() const
{
    // An option that was not given leaves its field at the default of Preparation, so those
    // defaults are not repeated here.
    Preparation result;
    if (commandLine.isSet(size))
        result.size = chosen(commandLine, size, commandLine.value(size), SizeChoices);
    if (commandLine.isSet(dither))
        result.dithering = chosen(commandLine, dither, commandLine.value(dither), DitherChoices);
    if (commandLine.isSet(rotate))
        result.rotation = chosen(commandLine, rotate, commandLine.value(rotate), RotateChoices);
    // values() is read instead of value() because --flip may be given twice. Each occurrence sets
    // a flag and does not toggle it: horizontal then vertical sets both, while horizontal twice is
    // the same as once.
    for (const QString &value : commandLine.values(flip)) {
        // The conditional picks which of the two flags to assign, so the parentheses around it are
        // needed.
        const Flip way = chosen(commandLine, flip, value, FlipChoices);
        (way == Flip::Horizontal ? result.flipHorizontal : result.flipVertical) = true;
    }
    // This is read whether or not the option was given, with LitThreshold as the fallback. The
    // upper bound is 256 and not 255 because a pixel is lit when its grey is below the threshold:
    // 256 lights even a grey of 255, and 0 lights none. The check that follows needs
    // result.dithering, so --dither must already have been read.
    result.threshold = commandLine.intValue(threshold, 0, 256, LitThreshold);
    // A dithering reproduces every grey level as a share of lit pixels: no threshold applies.
    if (commandLine.isSet(threshold) && result.dithering != Dithering::None)
        commandLine.usageError(OmbrixConvert::tr("%1 ne s'emploie qu'avec %2 none")
                                   .arg(optionName(threshold), optionName(dither)));
    result.invert = commandLine.isSet(invert);
    result.tone = tone();
    return result;
}

// Reads the adjustments made before the threshold or the dithering. Like preparation(), it starts
// from a default object and replaces only what the options say.
ToneAdjustment PreparationOptions::tone() const
{
    ToneAdjustment result;
    // The && keeps chosen() from running when --levels is absent; otherwise the missing value
    // would be looked up and refused.
    result.autoLevels = commandLine.isSet(levels) &&
                        chosen(commandLine, levels, commandLine.value(levels), LevelsChoices) == Levels::Auto;
    // The field's own default is passed as the fallback, so an absent option leaves it as it was.
    result.brightness = commandLine.intValue(brightness, ToneAdjustment::MinStrength,
                                             ToneAdjustment::MaxStrength, result.brightness);
    result.contrast = commandLine.intValue(contrast, ToneAdjustment::MinStrength, ToneAdjustment::MaxStrength,
                                           result.contrast);
    // Gamma is a decimal number, so it is converted here and not by intValue().
    if (commandLine.isSet(gamma)) {
        bool isNumber = false;
        result.gamma = commandLine.value(gamma).toDouble(&isNumber);
        if (!isNumber ||
            !(result.gamma >= ToneAdjustment::MinGamma && result.gamma <= ToneAdjustment::MaxGamma))
            commandLine.usageError(OmbrixConvert::tr("%1 : valeur « %2 » incorrecte, un nombre de %3 à %4 "
                                                     "est attendu")
                                       .arg(optionName(gamma), commandLine.value(gamma))
                                       .arg(ToneAdjustment::MinGamma)
                                       .arg(ToneAdjustment::MaxGamma));
    }
    return result;
}

// Tells whether an option was typed, not whether it changes something: --brightness 0 counts.
// to-bin uses this to refuse preparation options when no input is a picture.
bool PreparationOptions::anyGiven() const
{
    // A new option has to be added to this list too, or giving it without a picture would go
    // unnoticed. Pointers avoid copying the options.
    for (const QCommandLineOption *option :
         {&size, &dither, &rotate, &flip, &threshold, &invert, &levels, &brightness, &contrast, &gamma})
        if (commandLine.isSet(*option))
            return true;
    return false;
}

Frame preparedFrame(const QImage &picture, const Preparation &preparation, const QString &path)
{
    Frame frame;
    // The size reported is the one after rotation, since that is what is compared with the
    // display. A picture of 32 x 122 turned by 90 is reported as 122 x 32, because 90 % 180 is not
    // 0; at 180 the sides keep their places.
    if (prepareFrame(picture, preparation, &frame) != PreparationError::None)
        refuseInput(path, wrongSizeText(preparation.rotation % 180 == 0 ? picture.size()
                                                                        : picture.size().transposed()));
    return frame;
}
