#pragma once

#include "frames/sourcepicture.h"

#include <QString>

// The file dialogs' filter for a picture of any size: every format a preparation reads.
QString anyPictureFilter();

// Why a picture could not be read for a preparation, as the window says it.
QString sourcePictureMessage(SourcePictureError error);
