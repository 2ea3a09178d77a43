#include "frames/jpegreader.h"

#include "frames/frame.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

using namespace FrameGeometry;

namespace {

// The decoder's working memory, above all the coefficients of a progressive picture (two bytes
// each, three components of 4096 x 4096 at most: 96 MiB).
constexpr long MaxDecoderMemory = 128L * 1024 * 1024;

// libjpeg's error manager, with the place to jump back to. libjpeg finds it through err.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf jumpBack;
};

[[noreturn]] void stop(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure *>(info->err)->jumpBack, 1);
}

// Level -1 is a warning: libjpeg met damaged data (a scan cut short, a marker where data should
// be) and would fill what is missing with grey. The file is damaged, and so refused. Other
// levels are trace messages, which are ignored.
void stopOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        stop(info);
}

// The progress monitor's own state. libjpeg hands the monitor the jpeg_progress_mgr it was
// given, which this extends.
struct ScanWatch : jpeg_progress_mgr {
    bool lookedAhead = false;
    int lastScan = 0;
    qint64 blocks = 0;       // of the scans begun so far
    bool overBudget = false; // the scans, begun or announced, pass MaxJpegScans or MaxJpegScanBlocks
};

// Blocks of 8 x 8 coefficients a scan reads: every block of each of its components.
qint64 scanBlocks(const jpeg_component_info &component)
{
    return qint64(component.width_in_blocks) * component.height_in_blocks;
}

// Walks the markers that follow the first scan's header, without decoding anything, and tells
// whether the scans they announce stay within MaxJpegScans and MaxJpegScanBlocks. Scans announced but
// damaged are left for libjpeg to refuse; all the data is in memory (jpeg_mem_src), from the
// source's next byte on.
bool scansWithinBudget(const jpeg_decompress_struct *info, int scans, qint64 blocks)
{
    const JOCTET *next = info->src->next_input_byte;
    const JOCTET *const end = next + info->src->bytes_in_buffer;
    while (next < end) {
        // Entropy-coded data and anything else up to the next marker: 0xFF 0x00 is a stuffed
        // byte, 0xFF 0xFF fill, 0xFF 0xD0 to 0xD7 a restart marker.
        next = static_cast<const JOCTET *>(std::memchr(next, 0xFF, std::size_t(end - next)));
        if (!next || end - next < 2)
            return true;
        const JOCTET marker = next[1];
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            next += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) // end of picture
            return true;
        if (end - next < 4)
            return true;
        const int length = next[2] << 8 | next[3]; // of the segment, its length included
        if (end - next < 2 + length)
            return true;
        if (marker == 0xDA) { // a scan: its components, each one byte of id and one of tables
            const int count = length >= 3 ? next[4] : 0;
            if (length < 3 + 2 * count)
                return true;
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < info->num_components; ++c) {
                    if (info->comp_info[c].component_id == next[5 + 2 * i])
                        blocks += scanBlocks(info->comp_info[c]);
                }
            }
            if (++scans > MaxJpegScans || blocks > MaxJpegScanBlocks)
                return false;
        }
        next += 2 + length;
    }
    return true;
}

// Called before each stretch of decoding. A new scan (its header read, none of its data yet)
// adds its blocks to the total; the first call also weighs the scans to come, so that a file
// announcing more work than the budget is refused before any of it is done.
void countScans(j_common_ptr common)
{
    const auto *info = reinterpret_cast<j_decompress_ptr>(common);
    auto *watch = static_cast<ScanWatch *>(info->progress);
    if (info->input_scan_number == watch->lastScan)
        return;
    watch->lastScan = info->input_scan_number;
    for (int i = 0; i < info->comps_in_scan; ++i)
        watch->blocks += scanBlocks(*info->cur_comp_info[i]);
    watch->overBudget = info->input_scan_number > MaxJpegScans || watch->blocks > MaxJpegScanBlocks;
    if (!watch->overBudget && !watch->lookedAhead) {
        watch->lookedAhead = true;
        watch->overBudget = !scansWithinBudget(info, info->input_scan_number, watch->blocks);
    }
    if (watch->overBudget)
        stop(common);
}

// Everything the decoding shares with libjpeg, kept outside the function that sets the jump
// point, so that a jump back skips no destructor.
struct JpegJob {
    const QByteArray *data = nullptr;
    PictureSize size = PictureSize::Any;
    const Shrinking *shrinking = nullptr;
    PictureError refusal = PictureError::Corrupt;
    QSize declared;
    ScanWatch progress{};
    PictureRows *rows = nullptr;
    std::vector<JSAMPLE> row;  // one row as libjpeg writes it, the only pixels held here
    std::vector<QRgb> colours; // that row of a CMYK picture in red, green and blue
};

PictureError judgeSize(JDIMENSION width, JDIMENSION height, PictureSize size)
{
    if (size == PictureSize::Display)
        return width == JDIMENSION(Width) && height == JDIMENSION(Height) ? PictureError::None
                                                                          : PictureError::WrongSize;
    return withinPictureLimits(width, height) ? PictureError::None : PictureError::TooLarge;
}

// Four-component pictures come as inverted CMYK (as Adobe writes them): each colour is its
// component scaled by the black one.
void cmykToRgb(const JSAMPLE *cmyk, QRgb *pixels, int count)
{
    for (int x = 0; x < count; ++x, cmyk += 4) {
        const int k = cmyk[3];
        pixels[x] = qRgb(k * cmyk[0] / 255, k * cmyk[1] / 255, k * cmyk[2] / 255);
    }
}

// Reads the picture into job->rows. Only trivially destructible objects live here, since
// libjpeg leaves by a jump back to the setjmp below.
bool decodeInto(jpeg_decompress_struct *info, JpegJob *job)
{
    auto *failure = reinterpret_cast<JpegFailure *>(info->err);
    if (setjmp(failure->jumpBack))
        return false;
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = MaxDecoderMemory;
    job->progress.progress_monitor = countScans;
    info->progress = &job->progress;
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(job->data->constData()),
                 static_cast<unsigned long>(job->data->size()));
    jpeg_read_header(info, TRUE);
    job->declared = QSize(int(info->image_width), int(info->image_height)); // at most 65500 a side
    job->refusal = judgeSize(info->image_width, info->image_height, job->size);
    if (job->refusal != PictureError::None)
        return false;
    job->refusal = PictureError::Corrupt;

    QImage::Format format = QImage::Format_RGB32;
    switch (info->num_components) {
    case 1:
        info->out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case 3:
        info->out_color_space = JCS_EXT_BGRX; // laid out as Format_RGB32
        break;
    case 4:
        info->out_color_space = JCS_CMYK;
        break;
    default:
        return false;
    }
    if (*job->shrinking) {
        const int factor = (*job->shrinking)(QSize(int(info->image_width), int(info->image_height)));
        info->scale_num = 1;
        info->scale_denom = factor == 2 || factor == 4 || factor == 8 ? unsigned(factor) : 1;
    }
    jpeg_start_decompress(info);
    const int width = int(info->output_width);
    if (!job->rows->start(QSize(width, int(info->output_height)), format, {}))
        return false;
    job->row.resize(std::size_t(width) * std::size_t(info->output_components));
    if (info->num_components == 4)
        job->colours.resize(std::size_t(width));
    while (info->output_scanline < info->output_height) {
        const int y = int(info->output_scanline);
        uchar *inPlace = info->num_components == 4 ? nullptr : job->rows->rowInPlace(y);
        JSAMPROW row = inPlace ? inPlace : job->row.data();
        jpeg_read_scanlines(info, &row, 1);
        if (info->num_components == 4) {
            cmykToRgb(row, job->colours.data(), width);
            job->rows->take(y, 0, 1, reinterpret_cast<const uchar *>(job->colours.data()), width);
        } else {
            job->rows->take(y, 0, 1, row, width);
        }
    }
    // The end mark must close the last scan: data cut short and filled out is damage.
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

PictureError readJpeg(const QByteArray &data, PictureSize size, PictureRows &rows, const Shrinking &shrinking,
                      QSize *declared)
{
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = stop;
    failure.manager.emit_message = stopOnWarning;
    JpegJob job;
    job.data = &data;
    job.size = size;
    job.shrinking = &shrinking;
    job.rows = &rows;
    const bool decoded = decodeInto(&info, &job);
    jpeg_destroy_decompress(&info);
    if (declared)
        *declared = job.declared;
    if (decoded)
        return PictureError::None;
    return job.progress.overBudget ? PictureError::TooManyScans : job.refusal;
}
