/*
 * Feeds arbitrary bytes to the picture decoders and asserts through fuzzCheck what must hold after
 * a refusal and after an acceptance. Input accepted at any size, in the JPEG check only at factor
 * 8, is decoded a second time row by row, which must succeed as well. A picture checkPictureReader
 * gets at the display's size also goes through the frame conversion and back. No state is kept
 * between calls, so a result depends on the arguments alone.
 */
#include "fuzz/picturefuzz.h"

#include "frames/frame.h"
#include "frames/picturefile.h"
#include "frames/preparation.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>

QByteArray withMagic(const std::uint8_t *data, std::size_t size, const QByteArray &magic)
{
    QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The length replaced is capped at the input's own, but magic goes in whole: with an 8-byte
    // magic, a 20-byte input stays 20 bytes long, while a 3-byte one grows to 8.
    return input.replace(0, std::min(magic.size(), input.size()), magic);
}

void checkPictureReader(const QByteArray &input, const QByteArray &format)
{
    // The marker is not empty, so a reader that clears the format before refusing is noticed too.
    const QByteArray untouched = QByteArrayLiteral("left as it was");
    Picture picture{QImage(), untouched};
    if (decodePicture(input, &picture) != PictureError::None) {
        fuzzCheck(picture.format == untouched && picture.image.isNull(), "a refused picture changes nothing");
    } else {
        fuzzCheck(picture.format == format, "the format is the one the content shows");
        checkFramePicture(picture.image);
    }

    // The reader of pictures of any size, which the command line's preparation options use.
    Picture any{QImage(), untouched};
    // This runs even after a refusal above, since a picture of another size can still be accepted
    // here.
    if (decodeAnyPicture(input, &any) != PictureError::None) {
        fuzzCheck(any.format == untouched && any.image.isNull(),
                  "a refused picture of any size changes nothing");
        // Stopping here matters: checkStreamedPicture treats a refusal as a failure, so it may
        // only get input already accepted whole.
        return;
    }
    fuzzCheck(any.format == format, "the format of any size is the one the content shows");
    fuzzCheck(!any.image.isNull() && withinPictureLimits(any.image.width(), any.image.height()),
              "a picture of any size is within the limits");
    checkStreamedPicture(input);
}

void checkStreamedPicture(const QByteArray &input, const Shrinking &shrinking)
{
    // The picture brought to the display while decoded, fitted as it stands and filled turned so
    // that its rows run along the display's columns, backwards, both from one reading as the
    // window reads it: every row and pass must land inside the display.
    Preparation turned;
    turned.size = SizeMode::Fill;
    turned.rotation = 270;
    turned.flipHorizontal = true;
    Preparation fitted;
    fitted.size = SizeMode::Fit;
    fitted.flipVertical = true;
    // The order of the choices counts: below, result 0 is framed with fitted and result 1 with
    // turned.
    PreparedRows rows(QList<ResizingChoice>{resizingChoice(fitted), resizingChoice(turned)}, 64);
    fuzzCheck(readAnyPictureRows(input, rows, PictureSize::Any, shrinking) == PictureError::None,
              "a picture decoded whole is decoded row by row too");
    const QList<ResizedPicture> resized = rows.resized();
    (void)resizedFrame(resized.at(0), fitted);
    (void)resizedFrame(resized.at(1), turned);
}

void checkJpegReader(const QByteArray &input)
{
    const QByteArray untouched = QByteArrayLiteral("left as it was");
    Picture display{QImage(), untouched};
    if (decodeAnyPicture(input, &display, PictureSize::Display) != PictureError::None) {
        fuzzCheck(display.format == untouched && display.image.isNull(), "a refused picture changes nothing");
    } else {
        fuzzCheck(display.image.size() == QSize(FrameGeometry::Width, FrameGeometry::Height),
                  "only 122 x 32 pictures are accepted at the display's size");
        fuzzCheck(display.format == QByteArrayLiteral("JPEG"), "the format is the one the content shows");
    }
    for (const int factor : {1, 2, 4, 8}) {
        Picture any{QImage(), untouched};
        QSize declared;
        // Keeps the size the reader announces before shrinking, which the checks below need to
        // work out the expected result.
        const auto shrinking = [&declared, factor](QSize size) {
            declared = size;
            return factor;
        };
        if (decodeAnyPicture(input, &any, PictureSize::Any, shrinking) != PictureError::None) {
            fuzzCheck(any.format == untouched && any.image.isNull(), "a refused picture changes nothing");
            // A refusal at one factor leaves the remaining factors to be tried.
            continue;
        }
        fuzzCheck(withinPictureLimits(declared.width(), declared.height()),
                  "a picture of any size is within the limits");
        // Adding factor - 1 rounds up: a width of 122 at factor 8 gives 129 / 8 = 16, where plain
        // division gives 15.
        fuzzCheck(any.image.width() == (declared.width() + factor - 1) / factor &&
                      any.image.height() == (declared.height() + factor - 1) / factor,
                  "a shrunk picture is its declared size divided by the factor, rounded up");
        if (factor == 8)
            checkStreamedPicture(input, shrinking);
    }
}

void checkFramePicture(const QImage &picture)
{
    fuzzCheck(picture.width() == FrameGeometry::Width && picture.height() == FrameGeometry::Height,
              "only 122 x 32 pictures are accepted");
    fuzzCheck(!picture.hasAlphaChannel(), "the picture handed over is opaque");
    // Reading every pixel is what makes memory the decoder never wrote show up under valgrind.
    const Frame frame = imageToFrame(picture);
    // Compares frames, not pictures, so whatever the first conversion drops from the picture is
    // not held against it.
    fuzzCheck(imageToFrame(frameToImage(frame, Qt::white)) == frame, "a frame survives its picture");
}
