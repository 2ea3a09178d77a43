// The animated GIF reader on inputs that claim to be GIF: an animation is taken whole or
// refused, and every picture it gives is one the rest of the program can use as a frame.
#include "frames/animation.h"
#include "frames/frame.h"
#include "frames/preparation.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/picturefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = withMagic(data, size, QByteArrayLiteral("GIF89a"));
    const QImage untouched(1, 1, QImage::Format_Mono);
    QList<QImage> pictures{untouched};

    if (decodeAnimation(input, FrameGeometry::MaxFrames, &pictures) != AnimationError::None) {
        fuzzCheck(pictures.size() == 1 && pictures.constFirst().cacheKey() == untouched.cacheKey(),
                  "a refused animation changes nothing");
        return 0;
    }
    fuzzCheck(!pictures.isEmpty() && pictures.size() <= FrameGeometry::MaxFrames, "1 to 67 pictures");
    for (const QImage &picture : pictures)
        checkFramePicture(picture);

    // Each picture handed over as it is decoded, and brought to the display filled and turned.
    Preparation turned;
    turned.size = SizeMode::Fill;
    turned.rotation = 90;
    int taken = 0;
    const AnimationError again = readAnimation(input, FrameGeometry::MaxFrames, AnimationScreen::Any,
                                               [&](const QImage &picture) {
                                                   Frame frame;
                                                   fuzzCheck(prepareFrame(picture, turned, &frame) ==
                                                                 PreparationError::None,
                                                             "every picture taken can be prepared");
                                                   ++taken;
                                               });
    fuzzCheck(again == AnimationError::None && taken == pictures.size(),
              "an animation read whole is read picture by picture too");
    return 0;
}
