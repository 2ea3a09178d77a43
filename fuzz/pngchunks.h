#pragma once

#include <QByteArray>

// The CRC-32 that closes every PNG chunk, computed over the chunk's type and data.
quint32 pngChunkCrc(const QByteArray &typeAndData);

// The PNG with the CRC of every chunk that lies wholly inside it recomputed. The PNG decoder
// refuses a chunk whose CRC is wrong, so without this nearly every mutation would stop there
// and never reach the code that reads the chunk's contents.
QByteArray withMendedCrcs(QByteArray png);
