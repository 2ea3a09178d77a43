#pragma once

#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/preparationoptions.h"

#include <QString>

// Offers the gathering the frames an input gives, judged by its content: those of a .bin file,
// or those to-bin makes of a picture or an animated GIF with the preparation options. The
// options given for a .bin file are a usage error, since they apply to pictures only.
void offerInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                      const CommandLine &commandLine, FrameGathering &gathering);
