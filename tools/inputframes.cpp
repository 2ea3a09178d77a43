#include "tools/inputframes.h"

#include "frames/gifdelays.h"
#include "frames/picturefile.h"
#include "tools/inputs.h"
#include "tools/ombrixconvert.h"

void offerInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                      const CommandLine &commandLine, FrameGathering &gathering)
{
    const InputBytes input = readInput(path, MaxAnyPictureFileBytes);
    if (readsAsFrames(path, input)) {
        if (preparationOptions.anyGiven())
            commandLine.usageError(
                OmbrixConvert::tr("les options de préparation ne s'appliquent qu'à une image"));
        offerFrames(gathering, framesOfInput(path, input));
        return;
    }
    const Preparation preparation = preparationOptions.preparation();
    const PictureSizes sizes = preparation.keepsPictureAsIs() ? PictureSizes::Display : PictureSizes::Any;
    const QList<QImage> pictures = picturesOfInput(path, input, sizes);
    // An animation's delays go with its frames, when they are as many as its pictures.
    const QList<int> delays = gifDelaysMs(input.data);
    for (qsizetype i = 0; i < pictures.size(); ++i)
        gathering.offer([&] { return preparedFrame(pictures.at(i), preparation, path); },
                        delays.size() == pictures.size() ? std::optional<int>(delays.at(i)) : std::nullopt);
}
