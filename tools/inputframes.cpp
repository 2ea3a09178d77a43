#include "tools/inputframes.h"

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
    for (const QImage &picture : picturesOfInput(path, input, sizes))
        gathering.offer([&] { return preparedFrame(picture, preparation, path); });
}
