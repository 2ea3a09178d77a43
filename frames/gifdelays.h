#pragma once

#include <QByteArray>
#include <QList>

// The delay of each picture of an animated GIF, in milliseconds, in the order of its pictures:
// the delay of the graphic control block before a picture, 0 for a picture without one. Walks
// the blocks only, decoding nothing; returns nothing for data that is not a whole GIF, so that
// a caller keeps delays only when they match the pictures decoded.
QList<int> gifDelaysMs(const QByteArray &data);
