#pragma once

#include "frames/preparation.h"
#include "tools/commandline.h"

#include <QImage>
#include <QString>

// The options that say how a picture becomes a frame, shared by the commands that read pictures:
// --size, --dither, --rotate, --flip, --threshold, --invert and the tone adjustments --levels,
// --brightness, --contrast and --gamma.
class PreparationOptions {
public:
    // Adds the options to the command line, before it parses.
    explicit PreparationOptions(CommandLine &commandLine);

    // The preparation the parsed options ask for; a bad value is a usage error.
    Preparation preparation() const;

    // True when any of the options was given.
    bool anyGiven() const;

private:
    ToneAdjustment tone() const;

    CommandLine &commandLine;
    QCommandLineOption size;
    QCommandLineOption dither;
    QCommandLineOption rotate;
    QCommandLineOption flip;
    QCommandLineOption threshold;
    QCommandLineOption invert;
    QCommandLineOption levels;
    QCommandLineOption brightness;
    QCommandLineOption contrast;
    QCommandLineOption gamma;
};

// The frame a picture read from path becomes; a picture of the wrong size for an exact
// preparation is refused as bad input.
Frame preparedFrame(const QImage &picture, const Preparation &preparation, const QString &path);
