#pragma once

#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/inputs.h"
#include "tools/preparationoptions.h"

#include <QImage>
#include <QList>
#include <QString>

// Offers the gathering the frames a picture input becomes with the preparation, with their delays
// when delaysMs holds one a picture. A still picture that the preparation resizes is brought to
// the display while it is decoded. A picture with contrast whose frame has no lit pixel, or every
// pixel lit, gets a warning on standard error with the options that would render it, once an
// input; the command goes on.
void offerPictureInput(const QString &path, const InputBytes &input, const Preparation &preparation,
                       const QList<int> &delaysMs, FrameGathering &gathering);

// The usage error for preparation options given where no picture is read.
QString preparationForPicturesOnlyText();

// Offers the gathering the frames an input gives, judged by its content: those of a .bin file,
// or those to-bin makes of a picture or an animated GIF with the preparation options. The
// options given for a .bin file are a usage error, since they apply to pictures only.
void offerInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                      const CommandLine &commandLine, FrameGathering &gathering);
