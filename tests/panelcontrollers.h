#pragma once

// Three panels' memories as their datasheets describe them, for tests that draw packed frames
// through a panel's own commands: where a pixel lives, and a small C model of the controller
// (its commands, its memory and how its address moves on after each data byte) with the firmware
// that drives it from a packed decoder's image_put and image_place.

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>

namespace PanelControllers {

struct Panel {
    QString name;
    int width;
    int height;
    int controllers; // side by side, each of width / controllers columns
    // The controller model and the firmware, in C: the model's memory ram, read back in the
    // frame's order by dump(unsigned char *frame); start() before the first frame; each call of
    // image_place counted in places, which the program declares.
    const char *model;
    bool columnMajor = false; // a column's bytes one after the other, instead of a page's
};

// SSD1306 in page addressing mode: B0-B7 set the page, 00-0F and 10-1F the low and high four
// bits of the column; each data byte goes to the page and column and the column moves on,
// back to 0 after 127 on the same page. One controller: byte x + 128 (y / 8), bit y % 8.
inline const Panel Ssd1306{
    QStringLiteral("ssd1306-128x64"), 128, 64, 1,
    "static unsigned char ram[8][128];\n"
    "static unsigned page, column;\n"
    "static void command(unsigned char c)\n"
    "{\n"
    "    if (c >= 0xB0 && c <= 0xB7) page = c & 7u;\n"
    "    else if (c <= 0x0F) column = (column & 0xF0u) | c;\n"
    "    else if (c >= 0x10 && c <= 0x1F) column = (column & 0x0Fu) | (c & 0x0Fu) << 4;\n"
    "    else exit(20);\n"
    "}\n"
    "static void data(unsigned char d)\n"
    "{\n"
    "    if (column > 127) exit(21);\n"
    "    ram[page][column] = d;\n"
    "    column = column == 127 ? 0 : column + 1;\n"
    "}\n"
    "void image_place(unsigned char controller, unsigned char band, unsigned char c)\n"
    "{\n"
    "    ++places;\n"
    "    if (controller != 0) exit(22);\n"
    "    command((unsigned char)(0xB0 | band));\n"
    "    command((unsigned char)(c & 0x0F));\n"
    "    command((unsigned char)(0x10 | c >> 4));\n"
    "}\n"
    "void image_put(unsigned char value) { data(value); }\n"
    "static void start(void) {}\n"
    "static void dump(unsigned char *frame) { memcpy(frame, ram, sizeof ram); }\n"};

// KS0108, two controllers of 64 columns, each chosen by its chip select (CS1, CS2): B8-BF set
// the page (X), 40-7F the column (Y) of every controller selected; a data byte goes to each
// selected controller's page and column, whose column moves on, 63 back to 0. Byte
// 512 (x / 64) + 64 (y / 8) + x % 64, bit y % 8.
inline const Panel Ks0108{QStringLiteral("ks0108-128x64"), 128, 64, 2,
                          "static unsigned char ram[2][8][64];\n"
                          "static unsigned selected, page[2], column[2];\n"
                          "static void command(unsigned char c)\n"
                          "{\n"
                          "    unsigned chip;\n"
                          "    if (!selected) exit(20);\n"
                          "    for (chip = 0; chip < 2; ++chip) {\n"
                          "        if (!(selected & 1u << chip)) continue;\n"
                          "        if ((c & 0xF8) == 0xB8) page[chip] = c & 7u;\n"
                          "        else if ((c & 0xC0) == 0x40) column[chip] = c & 63u;\n"
                          "        else exit(21);\n"
                          "    }\n"
                          "}\n"
                          "static void data(unsigned char d)\n"
                          "{\n"
                          "    unsigned chip;\n"
                          "    if (!selected) exit(22);\n"
                          "    for (chip = 0; chip < 2; ++chip)\n"
                          "        if (selected & 1u << chip) {\n"
                          "            ram[chip][page[chip]][column[chip]] = d;\n"
                          "            column[chip] = (column[chip] + 1) & 63u;\n"
                          "        }\n"
                          "}\n"
                          "void image_place(unsigned char controller, unsigned char band, unsigned char c)\n"
                          "{\n"
                          "    ++places;\n"
                          "    if (controller > 1) exit(23);\n"
                          "    selected = 1u << controller;\n"
                          "    command((unsigned char)(0xB8 | band));\n"
                          "    command((unsigned char)(0x40 | c));\n"
                          "}\n"
                          "void image_put(unsigned char value) { data(value); }\n"
                          "static void start(void) { selected = 0; }\n"
                          "static void dump(unsigned char *frame) { memcpy(frame, ram, sizeof ram); }\n"};

// PCD8544 with the basic instruction set and horizontal addressing (20: H = 0, V = 0): 40-45 set
// the bank (Y), 80-D3 the column (X); a data byte goes to the bank and column, X moves on and
// after 83 goes back to 0 on the next bank. Byte x + 84 (y / 8), bit y % 8.
inline const Panel Pcd8544{QStringLiteral("pcd8544-84x48"), 84, 48, 1,
                           "static unsigned char ram[6][84];\n"
                           "static unsigned bank, column, basic;\n"
                           "static void command(unsigned char c)\n"
                           "{\n"
                           "    if ((c & 0xF8) == 0x20) basic = (c & 3u) == 0;\n"
                           "    else if (!basic) exit(20);\n"
                           "    else if (c & 0x80) { column = c & 0x7Fu; if (column > 83) exit(21); }\n"
                           "    else if ((c & 0xF8) == 0x40) { bank = c & 7u; if (bank > 5) exit(22); }\n"
                           "    else exit(23);\n"
                           "}\n"
                           "static void data(unsigned char d)\n"
                           "{\n"
                           "    ram[bank][column] = d;\n"
                           "    if (++column == 84) { column = 0; bank = (bank + 1) % 6; }\n"
                           "}\n"
                           "void image_place(unsigned char controller, unsigned char band, unsigned char c)\n"
                           "{\n"
                           "    ++places;\n"
                           "    if (controller != 0) exit(24);\n"
                           "    command((unsigned char)(0x40 | band));\n"
                           "    command((unsigned char)(0x80 | c));\n"
                           "}\n"
                           "void image_put(unsigned char value) { data(value); }\n"
                           "static void start(void) { command(0x20); }\n"
                           "static void dump(unsigned char *frame) { memcpy(frame, ram, sizeof ram); }\n"};

// The same PCD8544 with vertical addressing (22: H = 0, V = 1): after each data byte the bank
// moves on, and after bank 5 it goes back to 0 in the next column. The panel described as
// "84x48,controllers=1,order=controller-column-band": byte 6 x + y / 8, bit y % 8.
inline const Panel Pcd8544Vertical{
    QStringLiteral("84x48,controllers=1,order=controller-column-band"),
    84,
    48,
    1,
    "static unsigned char ram[84][6];\n"
    "static unsigned bank, column, basic;\n"
    "static void command(unsigned char c)\n"
    "{\n"
    "    if ((c & 0xF8) == 0x20) basic = (c & 3u) == 2;\n"
    "    else if (!basic) exit(20);\n"
    "    else if (c & 0x80) { column = c & 0x7Fu; if (column > 83) exit(21); }\n"
    "    else if ((c & 0xF8) == 0x40) { bank = c & 7u; if (bank > 5) exit(22); }\n"
    "    else exit(23);\n"
    "}\n"
    "static void data(unsigned char d)\n"
    "{\n"
    "    ram[column][bank] = d;\n"
    "    if (++bank == 6) { bank = 0; column = (column + 1) % 84; }\n"
    "}\n"
    "void image_place(unsigned char controller, unsigned char band, unsigned char c)\n"
    "{\n"
    "    ++places;\n"
    "    if (controller != 0) exit(24);\n"
    "    command((unsigned char)(0x40 | band));\n"
    "    command((unsigned char)(0x80 | c));\n"
    "}\n"
    "void image_put(unsigned char value) { data(value); }\n"
    "static void start(void) { command(0x22); }\n"
    "static void dump(unsigned char *frame) { memcpy(frame, ram, sizeof ram); }\n",
    true};

// Byte and bit of pixel (x, y) in a panel whose controllers each hold their pages one after the
// other, the controllers side by side: the memory maps above.
inline void setLit(const Panel &panel, QByteArray &frame, int x, int y)
{
    const int columns = panel.width / panel.controllers;
    const int byte = panel.columnMajor
                         ? x * (panel.height / 8) + y / 8
                         : (x / columns) * columns * (panel.height / 8) + (y / 8) * columns + x % columns;
    frame[byte] = char(quint8(frame.at(byte)) | 1u << (y % 8));
}

template <typename Lit> QByteArray drawn(const Panel &panel, Lit lit)
{
    QByteArray frame(panel.width * panel.height / 8, '\0');
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
            if (lit(x, y))
                setLit(panel, frame, x, y);
    return frame;
}

// A disc crossing the panel on a wave.
inline QList<QByteArray> movingDisc(const Panel &panel, int count)
{
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i) {
        const double cx = 10 + (panel.width - 20.0) * i / std::max(count - 1, 1);
        const double cy = panel.height / 2.0 + panel.height / 4.0 * std::sin(i / 5.0);
        frames.append(
            drawn(panel, [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 64; }));
    }
    return frames;
}

// A photo-like picture under a 4 x 4 ordered dithering, moving a column a frame to the left.
inline QList<QByteArray> pan(const Panel &panel, int count)
{
    static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i)
        frames.append(drawn(panel, [&](int x, int y) {
            const int u = x + i;
            const double grey = 128 + 60 * std::sin(u / 13.0) + 50 * std::cos(y / 9.0 + u / 29.0) +
                                20 * std::sin(u * y / 500.0);
            return grey < (Bayer[y % 4][u % 4] + 0.5) * 16;
        }));
    return frames;
}

} // namespace PanelControllers
