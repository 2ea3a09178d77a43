#pragma once

#include "frames/frame.h"

#include <QByteArray>
#include <QImage>
#include <QList>

#include <functional>

// Why an animated GIF was refused.
enum class AnimationError {
    None,
    NotGif,        // the data does not begin with a GIF signature
    WrongSize,     // the logical screen is not 122 x 32, or a picture overflows it
    Corrupt,       // a block runs past the end of the data, an unknown block, no trailer
    NoPicture,     // a whole GIF without a single picture in it
    TooManyFrames, // more pictures than the caller can take
    TooLarge,      // a screen of any size whose pictures together exceed MaxAnimationPixels
    Undecodable,   // the structure is sound but a picture could not be decoded
};

// True when the data begins with a GIF signature ("GIF87a" or "GIF89a").
bool isGifData(const QByteArray &head);

// The animations accepted: a 122 x 32 screen only, or a screen of any size within
// withinPictureLimits (to be brought to the display by a preparation), its pictures with their
// transparency or, as the viewer shows them, over white.
enum class AnimationScreen { Display, Any, AnyOverWhite };

// Every picture of an animation is decoded at the screen's size before any is prepared, so the
// pictures together are bounded too: 67 pictures of 640 x 480 fit, while a file of a few hundred
// bytes announcing 67 screens of 4096 x 4096 would cost gigabytes.
inline constexpr qint64 MaxAnimationPixels = 2 * 4096 * 4096;

// The most pictures an animation is read for: as many of the display's size as those pixels, a
// bound on memory whatever the file claims. Which of them become frames is the caller's choice.
inline constexpr int MaxAnimationFrames =
    int(MaxAnimationPixels / (FrameGeometry::Width * FrameGeometry::Height));

// Decodes every picture of a GIF animation as the viewer shows it: 122 x 32, opaque, each one
// drawn over the ones before as the animation says. The block structure is walked first, so the
// screen size, every picture's place and the number of pictures (at most maxFrames) are checked
// before anything is decoded. Pixels left transparent count as white, the background they show.
// With AnimationScreen::Any the pictures are the screen's size and keep their transparency;
// with AnyOverWhite they are the screen's size, opaque as for Display.
// *frames changes only on success.
AnimationError decodeAnimation(const QByteArray &data, int maxFrames, QList<QImage> *frames,
                               AnimationScreen accepted = AnimationScreen::Display);

// The same, each picture handed to take as soon as it is decoded and then dropped, so that an
// animation's pictures are never all held at once. On an error, the pictures already taken are
// to be dropped.
AnimationError readAnimation(const QByteArray &data, int maxFrames, AnimationScreen accepted,
                             const std::function<void(const QImage &)> &take);

// The number of pictures of a whole, sound GIF of at most MaxAnimationFrames pictures, counted
// from its block structure without decoding any; 0 otherwise.
int animationPictureCount(const QByteArray &data);

// The logical screen's size of a whole, sound GIF of any screen within the limits; empty otherwise.
QSize animationScreenSize(const QByteArray &data);
