#pragma once

#include <QByteArray>

// jpeglib.h uses FILE and size_t without including their headers.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <vector>

// A JPEG written by libjpeg itself, for the files that Qt's writer cannot make (scan scripts of
// our own, CMYK, 4:4:4): width x height pixels of the given components and colour space, the
// compression set up by configure after libjpeg's defaults, each row's samples filled in by
// fillRow (y, then the row's width x components samples).
inline QByteArray encodedJpeg(int width, int height, int components, J_COLOR_SPACE space,
                              const std::function<void(jpeg_compress_struct &)> &configure,
                              const std::function<void(int, JSAMPLE *)> &fillRow)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(components));
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height) {
        fillRow(int(info.next_scanline), row.data());
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray jpeg(reinterpret_cast<const char *>(bytes), qsizetype(size));
    std::free(bytes);
    return jpeg;
}
