#pragma once

#include "export/bitmaplayouts.h"

#include <QByteArray>

// A picture as a raw PBM picture ("P4"): rows of whole bytes, the leftmost pixel in bit 7, a set
// bit (a lit pixel) black.
QByteArray pbmPicture(const MonoPicture &picture);
