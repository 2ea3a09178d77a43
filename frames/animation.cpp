/*
 * Checks a GIF held in memory and hands out its pictures one at a time as Qt decodes them. A first
 * pass over the block structure settles the screen size, the place of the pictures and their
 * number. Only when it succeeds, and the pixels together stay within the bound, does a reader
 * decode that many pictures in order. The list-building function collects what the streaming one
 * hands over, while the two queries stop after the first pass. The walk's size and count may be
 * relied on only after it returned None.
 */
#include "frames/animation.h"

#include "frames/frame.h"
#include "frames/picturefile.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <optional>

using namespace FrameGeometry;

namespace {

constexpr qsizetype SignatureSize = 6;
constexpr qsizetype ScreenDescriptorSize = 7;
constexpr qsizetype ImageDescriptorSize = 9; // after its introducer
constexpr char ImageIntroducer = 0x2C;
constexpr char ExtensionIntroducer = 0x21;
constexpr char Trailer = 0x3B;
constexpr uchar ColourTableFlag = 0x80;

// Walks a GIF's blocks without decoding any pixel, the way a decoder would meet them, and
// counts the pictures. Every read is bounds-checked: a cut or forged file ends the walk.
class GifStructure {
public:
    // Keeps a reference, so data must outlive this object; nothing is read before check().
    explicit GifStructure(const QByteArray &data) : data(data) {}

    // To be called once per object: the picture count is not reset between calls.
    AnimationError check(int maxFrames, AnimationScreen accepted)
    {
        // The offset is still 0 here, so this one test covers the fixed reads of the 13 header
        // bytes below.
        if (!holds(SignatureSize + ScreenDescriptorSize))
            return AnimationError::Corrupt;
        screenWidth = le16(SignatureSize);
        screenHeight = le16(SignatureSize + 2);
        const bool sizeAccepted =
            accepted == AnimationScreen::Display
                ? screenWidth == Width && screenHeight == Height
                : screenWidth > 0 && screenHeight > 0 && withinPictureLimits(screenWidth, screenHeight);
        if (!sizeAccepted)
            return AnimationError::WrongSize;
        at = SignatureSize + ScreenDescriptorSize;
        if (!skipColourTable(byteAt(SignatureSize + 4)))
            return AnimationError::Corrupt;

        for (;;) {
            if (!holds(1))
                return AnimationError::Corrupt;
            const char introducer = data[at++];
            if (introducer == Trailer)
                return pictures == 0 ? AnimationError::NoPicture : AnimationError::None;
            if (introducer == ExtensionIntroducer) {
                if (!holds(1))
                    return AnimationError::Corrupt;
                ++at; // the extension's label
                if (!skipSubBlocks())
                    return AnimationError::Corrupt;
            } else if (introducer == ImageIntroducer) {
                if (const std::optional<AnimationError> refused = checkPicture(maxFrames))
                    return *refused;
            } else {
                // The length of an unknown block cannot be told, so the walk cannot step over it.
                return AnimationError::Corrupt;
            }
        }
    }

    int pictureCount() const { return pictures; }
    QSize screenSize() const { return {screenWidth, screenHeight}; }

private:
    std::optional<AnimationError> checkPicture(int maxFrames)
    {
        if (!holds(ImageDescriptorSize))
            return AnimationError::Corrupt;
        // A picture reaching beyond the screen would make the decoder size buffers after it.
        const int left = le16(at), top = le16(at + 2), width = le16(at + 4), height = le16(at + 6);
        // The edges may touch: on a screen 122 wide, left 100 with width 22 passes and width 23 is
        // refused.
        if (left + width > screenWidth || top + height > screenHeight)
            return AnimationError::WrongSize;
        const uchar flags = byteAt(at + 8);
        at += ImageDescriptorSize;
        if (!skipColourTable(flags) || !holds(1))
            return AnimationError::Corrupt;
        ++at; // the smallest code size of the compressed pixels
        if (!skipSubBlocks())
            return AnimationError::Corrupt;
        // Counted only once its data has been walked to the end; with maxFrames 67, the 68th
        // picture ends the walk.
        if (++pictures > maxFrames)
            return AnimationError::TooManyFrames;
        return std::nullopt;
    }

    // Compares with what remains after the offset, which never passes the end, so no sum can
    // overflow.
    bool holds(qsizetype length) const { return length <= data.size() - at; }

    uchar byteAt(qsizetype offset) const { return static_cast<uchar>(data[offset]); }

    int le16(qsizetype offset) const
    {
        return qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data.constData()) + offset);
    }

    bool skipColourTable(uchar flags)
    {
        if (!(flags & ColourTableFlag))
            return true;
        // The low three bits give the number of three-byte colours: 0 means 2 colours, 6 bytes; 7
        // means 256 colours, 768 bytes.
        const qsizetype size = 3 * (qsizetype(2) << (flags & 0x07));
        if (!holds(size))
            return false;
        at += size;
        return true;
    }

    // Data sub-blocks: a length byte, that many bytes, until a length of 0.
    bool skipSubBlocks()
    {
        for (;;) {
            if (!holds(1))
                return false;
            const qsizetype length = byteAt(at++);
            if (length == 0)
                return true;
            if (!holds(length))
                return false;
            at += length;
        }
    }

    const QByteArray &data;
    qsizetype at = 0;
    int pictures = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

// The picture opaque, transparent pixels white: what the animation shows over a blank page.
QImage overWhite(const QImage &picture)
{
    QImage opaque = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < opaque.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            line[x] = qAlpha(line[x]) == 0 ? qRgb(255, 255, 255)
                                           : qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    // Only relabels the pixels, without a conversion: the loop has already given each one full
    // alpha.
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    return opaque;
}

} // namespace

bool isGifData(const QByteArray &head)
{
    return head.startsWith("GIF87a") || head.startsWith("GIF89a");
}

AnimationError readAnimation(const QByteArray &data, int maxFrames, AnimationScreen accepted,
                             const std::function<void(const QImage &)> &take)
{
    if (!isGifData(data))
        return AnimationError::NotGif;
    GifStructure structure(data);
    if (const AnimationError refused = structure.check(maxFrames, accepted); refused != AnimationError::None)
        return refused;
    const QSize screen = structure.screenSize();
    // Widened before multiplying, since 128 screens of 4096 x 4096 would overflow an int. At that
    // size two pictures pass and a third is refused.
    if (qint64(screen.width()) * screen.height() * structure.pictureCount() > MaxAnimationPixels)
        return AnimationError::TooLarge;

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    // Keeps the reader to the GIF format named above instead of choosing one from the content.
    reader.setDecideFormatFromContent(false);
    for (int i = 0; i < structure.pictureCount(); ++i) {
        QImage picture;
        // Each read moves on to the next picture; one of another size than the walked screen
        // counts as undecodable.
        if (!reader.read(&picture) || picture.size() != structure.screenSize())
            return AnimationError::Undecodable;
        take(accepted == AnimationScreen::Any ? picture : overWhite(picture));
    }
    return AnimationError::None;
}

AnimationError decodeAnimation(const QByteArray &data, int maxFrames, QList<QImage> *frames,
                               AnimationScreen accepted)
{
    // Gathered apart, so that a failure halfway leaves the caller's list untouched.
    QList<QImage> decoded;
    const AnimationError error = readAnimation(
        data, maxFrames, accepted, [&decoded](const QImage &picture) { decoded.append(picture); });
    if (error == AnimationError::None)
        *frames = std::move(decoded);
    return error;
}

QSize animationScreenSize(const QByteArray &data)
{
    GifStructure structure(data);
    // The signature is tested first because the walk itself steps over those six bytes unread. The
    // pixel total is not tested, so a size may be returned for a file that readAnimation refuses
    // as TooLarge.
    if (!isGifData(data) || structure.check(MaxAnimationFrames, AnimationScreen::Any) != AnimationError::None)
        return {};
    return structure.screenSize();
}

int animationPictureCount(const QByteArray &data)
{
    GifStructure structure(data);
    if (!isGifData(data) || structure.check(MaxAnimationFrames, AnimationScreen::Any) != AnimationError::None)
        return 0;
    return structure.pictureCount();
}
