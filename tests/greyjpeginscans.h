#pragma once

#include "bench/jpegencoder.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

// A flat grey side x side progressive JPEG in the given number of scans (at most 127): the DC
// whole, then AC coefficients 1, 2, ... each in a scan of its own; past 64 scans, these leave out
// their last bit, which the further scans then add, a coefficient a scan. Every scan is valid and
// reads all the blocks (262 144 at 4096 x 4096); libjpeg would decode it whatever the number of
// scans.
inline QByteArray greyJpegInScans(int scanCount, int side = 4096)
{
    const int refined = scanCount > 64 ? 1 : 0;
    std::vector<jpeg_scan_info> scans(std::size_t(scanCount), jpeg_scan_info{});
    for (int k = 0; k < scanCount; ++k) {
        jpeg_scan_info &scan = scans[std::size_t(k)];
        scan.comps_in_scan = 1;
        const int coefficient = k < 64 ? k : k - 63;
        scan.Ss = scan.Se = coefficient;
        scan.Ah = k < 64 ? 0 : 1;
        scan.Al = k > 0 && k < 64 ? refined : 0;
    }
    const auto inScans = [&scans, scanCount](jpeg_compress_struct &info) {
        info.scan_info = scans.data();
        info.num_scans = scanCount;
    };
    return encodedJpeg(side, side, 1, JCS_GRAYSCALE, inScans,
                       [side](int, JSAMPLE *row) { std::fill(row, row + side, JSAMPLE(128)); });
}
