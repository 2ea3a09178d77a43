#include "frames/pngreader.h"

#include "frames/frame.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

using namespace FrameGeometry;

namespace {

// The most ancillary chunks kept.
constexpr png_uint_32 MaxKeptChunks = 16;

// Deflate never inflates a byte to more than 1032: a file shorter than its rows over that could
// never fill them, and is refused before the picture is allocated.
constexpr qint64 MaxInflation = 1032;

// How much of the file libpng is given at a time: much less than the processor's cache.
constexpr qsizetype FedBytes = 64 * 1024;

// Everything the decoding shares with libpng's callbacks. Kept outside the function that sets
// the jump point, so that a jump back from libpng skips no destructor.
struct PngJob {
    const QByteArray *data = nullptr;
    PictureSize size = PictureSize::Any;
    PictureError refusal = PictureError::Corrupt; // what a jump back from libpng means
    QSize declared;
    PictureRows *rows = nullptr;
    bool interlaced = false;
    qint64 rowsDue = 0; // rows of every pass together
    qint64 rowsTaken = 0;
    bool ended = false; // the end chunk was reached
};

[[noreturn]] void stopOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// libpng warns about damaged data it would otherwise work around (a bad checksum on a chunk it
// skips, a stream with data to spare): the file is damaged, and so refused.
void stopOnWarning(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// The picture's format once libpng has been told how to lay out its rows: Qt's own for each
// kind of PNG, so that a picture reads the same as through Qt's decoder.
QImage::Format setUpRows(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = transparency || (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    const bool grey = (colourType & PNG_COLOR_MASK_COLOR) == 0;
    png_set_expand(png); // palettes, grey below 8 bits and the transparency chunk
    if (depth == 16) {
        png_set_swap(png); // the samples in the machine's order
        if (grey && !alpha)
            return QImage::Format_Grayscale16;
        if (grey)
            png_set_gray_to_rgb(png);
        if (!alpha) {
            png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
            return QImage::Format_RGBX64;
        }
        return QImage::Format_RGBA64;
    }
    if (grey && !alpha)
        return QImage::Format_Grayscale8;
    if (grey)
        png_set_gray_to_rgb(png);
    png_set_bgr(png); // 32-bit pixels in memory: blue, green, red, alpha
    if (!alpha) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        return QImage::Format_RGB32;
    }
    return QImage::Format_ARGB32;
}

// The header's size against the sizes accepted: the refusal, or None to read on.
PictureError judgeSize(png_uint_32 width, png_uint_32 height, PictureSize size)
{
    if (size == PictureSize::Display)
        return width == png_uint_32(Width) && height == png_uint_32(Height) ? PictureError::None
                                                                            : PictureError::WrongSize;
    return withinPictureLimits(width, height) ? PictureError::None : PictureError::TooLarge;
}

// The header has been read: the size is judged and the rows laid out, before any is decoded.
void headerRead(png_structp png, png_infop info)
{
    auto *job = static_cast<PngJob *>(png_get_progressive_ptr(png));
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    job->declared = QSize(int(width), int(height)); // libpng keeps each side within an int
    job->refusal = judgeSize(width, height, job->size);
    if (job->refusal != PictureError::None)
        png_error(png, "size refused");
    const QImage::Format format = setUpRows(png, info);
    // Inflating, unfiltering and laying out the rows cost in proportion to their bytes as decoded.
    job->refusal = PictureError::TooLarge;
    if (qint64(width) * height * QImage::toPixelFormat(format).bitsPerPixel() / 8 > MaxPngDecodedBytes)
        png_error(png, "too many bytes once decoded");
    job->refusal = PictureError::Corrupt;

    const qint64 storedRows = qint64(height) * (1 + qint64(png_get_rowbytes(png, info)));
    if (qint64(job->data->size()) * MaxInflation < storedRows)
        png_error(png, "file too short for its rows");

    png_read_update_info(png, info);
    if (!job->rows->start(job->declared, format, {}))
        png_error(png, "picture refused");
    job->interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    job->rowsDue = height;
    if (job->interlaced) {
        job->rowsDue = 0;
        for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass)
            if (PNG_PASS_COLS(width, pass) != 0) // libpng skips an empty pass
                job->rowsDue += PNG_PASS_ROWS(height, pass);
    }
}

// A row decoded, in libpng's own buffer, taken from there. An interlaced picture is taken as
// libpng reads it, pass by pass, each pass a smaller picture of every few rows and columns (number
// is the row's number within its pass): gathering the passes would hold the whole picture.
void rowRead(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
    auto *job = static_cast<PngJob *>(png_get_progressive_ptr(png));
    ++job->rowsTaken;
    if (!job->interlaced) {
        job->rows->take(int(number), 0, 1, row, job->declared.width());
        return;
    }
    const int y = int(PNG_PASS_START_ROW(pass) + number * PNG_PASS_ROW_OFFSET(pass));
    job->rows->take(y, PNG_PASS_START_COL(pass), PNG_PASS_COL_OFFSET(pass), row,
                    int(PNG_PASS_COLS(png_uint_32(job->declared.width()), pass)));
}

void endRead(png_structp png, png_infop)
{
    static_cast<PngJob *>(png_get_progressive_ptr(png))->ended = true;
}

// Reads the picture into job->rows. Only trivially destructible objects live here, since
// libpng leaves by a jump back to the setjmp below.
bool decodeInto(png_structp png, png_infop info, PngJob *job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // libpng reads the file where it lies, and hands each row over from its own buffer: neither
    // the file nor the rows are copied on the way.
    png_set_progressive_read_fn(png, job, headerRead, rowRead, endRead);
    // The sides each stay below the pixel limit; their product and the bytes of the rows they
    // make are judged after the header.
    png_set_user_limits(png, png_uint_32(MaxPicturePixels), png_uint_32(MaxPicturePixels));
    png_set_chunk_cache_max(png, MaxKeptChunks);
    png_set_chunk_malloc_max(png, png_alloc_size_t(MaxPngChunkBytes));
    // Only the pixels matter: every ancillary chunk but the transparency is skipped unread, so
    // no text, profile or other metadata is ever inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    // Every chunk's checksum already covers the compressed rows: zlib's own checksum of the
    // inflated rows would only read them all once more.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_benign_errors(png, 0);
    // The file is handed over a piece at a time, so that libpng's checksum and zlib read each
    // piece while it is still in the processor's cache; nothing past the end chunk is read.
    auto *bytes = reinterpret_cast<png_bytep>(const_cast<char *>(job->data->constData()));
    for (qsizetype at = 0; at < job->data->size() && !job->ended; at += FedBytes)
        png_process_data(png, info, bytes + at, size_t(std::min(FedBytes, job->data->size() - at)));
    // A file that stops before its end chunk is cut short. The image data must end where the rows
    // did: a stream that goes on is damage, which libpng reports on its way to the end chunk, and
    // one that stops short leaves rows missing.
    return job->ended && job->rowsTaken == job->rowsDue;
}

// True when the file holds, whole and before its pixels, a chunk longer than libpng is let take
// there: what it refused is a limit, not damage. (Past the pixels, libpng skips chunks of any
// length.) The chunks are walked by their lengths alone, up to the pixels or the first chunk cut
// short.
bool holdsOverlongChunk(const QByteArray &data)
{
    constexpr qsizetype FirstChunk = 8; // after the signature
    constexpr qsizetype Framing = 12;   // length, type and checksum
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    for (qsizetype at = FirstChunk; data.size() - at >= Framing;) {
        const qint64 length =
            qint64(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        const QByteArrayView type(data.constData() + at + 4, 4);
        if (length > data.size() - at - Framing || type == "IDAT")
            return false;
        if (length > MaxPngChunkBytes)
            return true;
        at += Framing + length;
    }
    return false;
}

} // namespace

PictureError readPng(const QByteArray &data, PictureSize size, PictureRows &rows, QSize *declared)
{
    // The header must come first. libpng checks that for the chunks it reads, but the ones it is
    // told to skip are skipped wherever they are, even before the header.
    constexpr qsizetype HeaderType = 12; // after the signature and the header's length
    if (data.mid(HeaderType, 4) != "IHDR")
        return PictureError::Corrupt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, stopOnWarning);
    if (!png)
        return PictureError::Corrupt;
    png_infop info = png_create_info_struct(png);
    PngJob job;
    job.data = &data;
    job.size = size;
    job.rows = &rows;
    const bool decoded = info && decodeInto(png, info, &job);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (declared)
        *declared = job.declared;
    if (decoded)
        return PictureError::None;
    return job.refusal == PictureError::Corrupt && holdsOverlongChunk(data) ? PictureError::ChunkTooLarge
                                                                            : job.refusal;
}
