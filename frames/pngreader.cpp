#include "frames/pngreader.h"

#include "frames/frame.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

using namespace FrameGeometry;

namespace {

// The longest chunk accepted and the most ancillary chunks kept. libpng holds in memory only
// the chunks it reads (the header, the palette, the transparency, all small), but refuses any
// chunk longer than its allocation limit, skipped or not: honest files carry colour profiles and
// camera data of a few megabytes, which are skipped unread.
constexpr png_alloc_size_t MaxChunkBytes = 8 * 1024 * 1024;
constexpr png_uint_32 MaxKeptChunks = 16;

// Deflate never inflates a byte to more than 1032: a file shorter than its rows over that could
// never fill them, and is refused before the picture is allocated.
constexpr qint64 MaxInflation = 1032;

// Everything the decoding shares with libpng's callbacks. Kept outside the function that sets
// the jump point, so that a jump back from libpng skips no destructor.
struct PngJob {
    const QByteArray *data = nullptr;
    qsizetype at = 0;
    PictureSize size = PictureSize::Any;
    PictureError refusal = PictureError::Corrupt; // what a jump back from libpng means
    QSize declared;
    PictureRows *rows = nullptr;
    std::vector<png_byte> row; // one row as libpng lays it out, the only pixels held here
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto *job = static_cast<PngJob *>(png_get_io_ptr(png));
    if (length > size_t(job->data->size() - job->at))
        png_error(png, "file cut short");
    std::memcpy(out, job->data->constData() + job->at, length);
    job->at += qsizetype(length);
}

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

// The bytes of rows the file stores, in its own format and without the filter byte of each row:
// for an interlaced picture, the rows of every pass, each as narrow as the pass's columns.
qint64 storedRowBytes(png_structp png, png_infop info)
{
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const qint64 pixelBits = qint64(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    const auto rowBytes = [pixelBits](qint64 columns) { return (columns * pixelBits + 7) / 8; };
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_ADAM7)
        return qint64(height) * rowBytes(width);
    qint64 bytes = 0;
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass)
        bytes += qint64(PNG_PASS_ROWS(height, pass)) * rowBytes(PNG_PASS_COLS(width, pass));
    return bytes;
}

// The header against the sizes accepted: the refusal, or None to read on. Inflating and
// unfiltering cost in proportion to the stored rows, whatever the pixels: a picture within the
// pixel limit is still too large when its rows are (a 16-bit RGBA 4096 x 4096 holds 128 MiB).
PictureError judgeHeader(png_structp png, png_infop info, PictureSize size)
{
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (size == PictureSize::Display && (width != png_uint_32(Width) || height != png_uint_32(Height)))
        return PictureError::WrongSize;
    if (qint64(width) * height > MaxPicturePixels || storedRowBytes(png, info) > MaxPngRowBytes)
        return PictureError::TooLarge;
    return PictureError::None;
}

// Reads the picture into job->rows. Only trivially destructible objects live here, since
// libpng leaves by a jump back to the setjmp below.
bool decodeInto(png_structp png, png_infop info, PngJob *job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, job, readFromMemory);
    // The sides each stay below the pixel limit; their product and the bytes of the rows they
    // make are judged after the header.
    png_set_user_limits(png, png_uint_32(MaxPicturePixels), png_uint_32(MaxPicturePixels));
    png_set_chunk_cache_max(png, MaxKeptChunks);
    png_set_chunk_malloc_max(png, MaxChunkBytes);
    // Only the pixels matter: every ancillary chunk but the transparency is skipped unread, so
    // no text, profile or other metadata is ever inflated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);

    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    job->declared = QSize(int(width), int(height)); // libpng keeps each side within an int
    job->refusal = judgeHeader(png, info, job->size);
    if (job->refusal != PictureError::None)
        return false;
    job->refusal = PictureError::Corrupt;

    const qint64 storedRows = qint64(height) * (1 + qint64(png_get_rowbytes(png, info)));
    if (qint64(job->data->size()) * MaxInflation < storedRows)
        return false;

    const QImage::Format format = setUpRows(png, info);
    png_read_update_info(png, info);
    if (!job->rows->start(job->declared, format, {}))
        return false;
    job->row.resize(png_get_rowbytes(png, info));
    // An interlaced picture is taken as libpng reads it, pass by pass, each pass a smaller
    // picture of every few rows and columns: gathering the passes would hold the whole picture.
    const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    for (int pass = 0; pass < (interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1); ++pass) {
        const int columns = interlaced ? int(PNG_PASS_COLS(width, pass)) : int(width);
        const int rows = interlaced ? int(PNG_PASS_ROWS(height, pass)) : int(height);
        if (columns == 0 || rows == 0)
            continue; // libpng skips an empty pass too
        const int x0 = interlaced ? PNG_PASS_START_COL(pass) : 0;
        const int dx = interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
        const int y0 = interlaced ? PNG_PASS_START_ROW(pass) : 0;
        const int dy = interlaced ? PNG_PASS_ROW_OFFSET(pass) : 1;
        for (int r = 0; r < rows; ++r) {
            const int y = y0 + r * dy;
            uchar *inPlace = interlaced ? nullptr : job->rows->rowInPlace(y);
            png_bytep row = inPlace ? inPlace : job->row.data();
            png_read_row(png, row, nullptr);
            job->rows->take(y, x0, dx, row, columns);
        }
    }
    // The rest of the image data must end where the rows did: a stream that goes on is damage.
    png_read_end(png, nullptr);
    return true;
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
    return decoded ? PictureError::None : job.refusal;
}
