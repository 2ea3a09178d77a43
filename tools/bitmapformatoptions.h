#pragma once

#include "export/bitmapformats.h"
#include "tools/commandline.h"

#include <optional>

// The export's options for the display libraries' formats: --format NAME, and the choices some
// formats take (--framebuf for MicroPython's frame buffer format, --lvgl for the version).
class BitmapFormatOptions {
public:
    explicit BitmapFormatOptions(CommandLine &commandLine);

    // After parsing: the format asked for, with its choices, nothing for the export's own text.
    // The name and frames are left to the caller.
    std::optional<BitmapExport> request() const;

    const QCommandLineOption &formatOption() const { return format; }

private:
    CommandLine &commandLine;
    QCommandLineOption format;
    QCommandLineOption framebuf;
    QCommandLineOption lvgl;
};
