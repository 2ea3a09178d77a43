#pragma once

#include "editor/framedocument.h"

#include <QList>

class PreparationDialog;
struct SourcePicture;

// Every picture of an animation prepared with the dialog's choices, each with the delay the file
// gives it; empty if one could not be prepared.
QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source);
