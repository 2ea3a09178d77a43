/*
 * Writes 1-bit pictures as C source for LVGL 8 or 9, and the header that declares them. lvglText()
 * puts the palette before each frame's rows, lists the bytes as name_map and adds descriptors that
 * point into that array; lvglHeader() declares the same descriptors without the data. Both choose
 * between a single object and an array by the number of frames, so a change of name or shape in
 * one has to be made in the other. The request must hold at least one frame, as both take the
 * picture's size from the first.
 */
#include "export/bitmaplayouts.h"
#include "export/bitmapwriters.h"
#include "export/firmwaretext.h"

#include <QStringList>

namespace {

// How the texts include LVGL: as a project that keeps lvgl.h on its include path, or the
// library's own folder.
const QString LvglInclude = QStringLiteral("#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n"
                                           "#include \"lvgl/lvgl.h\"\n#endif\n");

QString descriptorType(LvglVersion version)
{
    return version == LvglVersion::V8 ? QStringLiteral("lv_img_dsc_t") : QStringLiteral("lv_image_dsc_t");
}

// Index 0 unlit in white, index 1 lit in black, each colour as LVGL stores it: blue, green, red,
// alpha.
const QByteArray Palette = QByteArrayLiteral("\xff\xff\xff\xff\x00\x00\x00\xff");

// The fields of one descriptor, for data at the given place.
QString descriptorFields(LvglVersion version, const MonoPicture &picture, const QString &data,
                         qsizetype dataSize)
{
    // The header of LVGL 8 has no stride field. The chained arg() calls each fill the lowest
    // marker left, so their order must follow the numbers.
    if (version == LvglVersion::V8)
        return QStringLiteral("\t.header.cf = LV_IMG_CF_INDEXED_1BIT,\n"
                              "\t.header.always_zero = 0,\n"
                              "\t.header.reserved = 0,\n"
                              "\t.header.w = %1,\n"
                              "\t.header.h = %2,\n"
                              "\t.data_size = %3,\n"
                              "\t.data = %4,\n")
            .arg(picture.width)
            .arg(picture.height)
            .arg(dataSize)
            .arg(data);
    // The stride is in bytes and covers the pixel rows alone: the 8 palette bytes count in
    // data_size but not here.
    return QStringLiteral("\t.header.magic = LV_IMAGE_HEADER_MAGIC,\n"
                          "\t.header.cf = LV_COLOR_FORMAT_I1,\n"
                          "\t.header.flags = 0,\n"
                          "\t.header.w = %1,\n"
                          "\t.header.h = %2,\n"
                          "\t.header.stride = %3,\n"
                          "\t.data_size = %4,\n"
                          "\t.data = %5,\n")
        .arg(picture.width)
        .arg(picture.height)
        .arg(picture.rowBytes())
        .arg(dataSize)
        .arg(data);
}

} // namespace

// 1-bit indexed images: a palette of two colours, then rows of whole bytes, the leftmost pixel
// in bit 7, and a descriptor a frame that lv_image_set_src (lv_img_set_src in LVGL 8) takes.
QString lvglText(const BitmapExport &request)
{
    const MonoPicture &picture = request.frames.constFirst();
    QList<QByteArray> frames;
    // Each frame carries its own copy of the palette, so that a descriptor can point at it as a
    // complete image. Rows of 16 bytes and a height of 64 make 8 + 16 * 64 = 1032 bytes.
    for (const MonoPicture &frame : request.frames)
        frames.append(Palette + frameInLayout(frame, BitmapLayout::RowsLeftInBit7));
    const QString &name = request.name;
    const bool v8 = request.lvgl == LvglVersion::V8;
    const QString type = descriptorType(request.lvgl);
    QString text =
        QStringLiteral("/* %1 x %2 pixels, LVGL %3 1-bit indexed: index 0 unlit (white), index 1 "
                       "lit (black), rows of %4 bytes after the 8 bytes of the palette. */\n")
            .arg(picture.width)
            .arg(picture.height)
            .arg(v8 ? 8 : 9)
            .arg(picture.rowBytes()) +
        LvglInclude +
        QStringLiteral("\n#ifndef LV_ATTRIBUTE_MEM_ALIGN\n#define LV_ATTRIBUTE_MEM_ALIGN\n#endif\n\n");
    // Both markers are filled in one pass, so the %1 put in for %2 survives: for the name logo the
    // declaration still reads logo_map%1, and that marker is left to cFramesArray().
    text += cFramesArray(
        QStringLiteral("const LV_ATTRIBUTE_MEM_ALIGN uint8_t %1_map%2").arg(name, QStringLiteral("%1")),
        frames, request.bytesPerLine);
    // The first frame's size, width and height go into each descriptor, so the frames must share
    // one size.
    const qsizetype dataSize = frames.constFirst().size();
    if (frames.size() == 1)
        return text +
               QStringLiteral("\nconst %1 %2 = {\n%3};\n")
                   .arg(type, name,
                        descriptorFields(request.lvgl, picture, name + QStringLiteral("_map"), dataSize));
    // Descriptor i points at row i of the map, such as logo_map[2] for the third frame. Its fields
    // get a second tab because they stand one brace deeper here.
    QStringList descriptors;
    for (qsizetype i = 0; i < frames.size(); ++i)
        descriptors.append(QStringLiteral("\t{\n%1\t}")
                               .arg(descriptorFields(request.lvgl, picture,
                                                     QStringLiteral("%1_map[%2]").arg(name).arg(i), dataSize)
                                        .replace(QLatin1Char('\t'), QStringLiteral("\t\t"))));
    return text + QStringLiteral("\n#define %1_count %2\nconst %3 %1[%2] = {\n%4\n};\n")
                      .arg(name)
                      .arg(frames.size())
                      .arg(type, descriptors.join(QStringLiteral(",\n")));
}

QString lvglHeader(const BitmapExport &request)
{
    const MonoPicture &picture = request.frames.constFirst();
    const QString &name = request.name;
    // Three frames named logo give the count macro and logo[3], as lvglText() defines them; one
    // frame leaves both pieces empty and declares a plain logo.
    const bool several = request.frames.size() > 1;
    return filledTemplate(
        QStringLiteral(R"(/* @NAME@: @WIDTH@ x @HEIGHT@ pixels, LVGL @VERSION@ 1-bit indexed.
   Written by ombrix-convert. */
#ifndef @NAME@_OMBRIX_H
#define @NAME@_OMBRIX_H

@INCLUDE@@COUNT@
#ifdef __cplusplus
extern "C" {
#endif

extern const @TYPE@ @NAME@@DIMENSION@;

#ifdef __cplusplus
}
#endif

#endif
)"),
        {{QStringLiteral("VERSION"),
          request.lvgl == LvglVersion::V8 ? QStringLiteral("8") : QStringLiteral("9")},
         {QStringLiteral("WIDTH"), QString::number(picture.width)},
         {QStringLiteral("HEIGHT"), QString::number(picture.height)},
         {QStringLiteral("INCLUDE"), LvglInclude},
         {QStringLiteral("COUNT"),
          several ? QStringLiteral("\n#define %1_count %2\n").arg(name).arg(request.frames.size())
                  : QString()},
         {QStringLiteral("TYPE"), descriptorType(request.lvgl)},
         {QStringLiteral("DIMENSION"),
          several ? QStringLiteral("[%1]").arg(request.frames.size()) : QString()},
         {QStringLiteral("NAME"), name}});
}
