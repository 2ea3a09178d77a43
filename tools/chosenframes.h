#pragma once

#include "frames/frame.h"
#include "frames/framefile.h"
#include "tools/commandline.h"
#include "tools/framenumbers.h"

#include <QList>

#include <functional>
#include <optional>

// --frames LIST: which of the frames the inputs give a command keeps, numbered from 0 across
// the inputs in their order. Adds itself to the command line.
class FramesOption {
public:
    explicit FramesOption(CommandLine &commandLine);

    bool isSet() const { return commandLine.isSet(option); }
    QCommandLineOption commandLineOption() const { return option; }

    // After parsing: the list, or nothing (every frame) without the option; a list spelled
    // wrong is a usage error.
    std::optional<FrameNumbers> numbers() const;

    [[noreturn]] void usageError(const QString &message) const { commandLine.usageError(message); }

private:
    CommandLine &commandLine;
    QCommandLineOption option;
};

// What a command keeps of the frames it read.
struct KeptFrames {
    FrameFile frames;    // the kept frames, in order, 1 to 67 of them
    QList<int> numbers;  // the number each had among the frames read
    int read = 0;        // how many frames were read in all
    QList<int> delaysMs; // each kept frame's delay when every one came from an animated GIF, else empty
};

// Gathers frames as they are read, keeping those the --frames list names. Only kept frames are
// made, and at most 67 are held: beyond that they are only counted, for the message.
class FrameGathering {
public:
    explicit FrameGathering(const FramesOption &option);

    // Offers the next frame read, with its delay when it comes from an animated GIF; make()
    // gives it, and is called only when the frame is kept.
    template <typename MakeFrame> void offer(MakeFrame make, std::optional<int> delayMs = std::nullopt)
    {
        if (!numbers || numbers->contains(read)) {
            if (kept.count < FrameGeometry::MaxFrames) {
                kept.bytes.append(relayout ? relayout(make().toByteArray()) : make().toByteArray());
                keptNumbers.append(read);
                if (delayMs)
                    delaysMs.append(*delayMs);
            }
            ++kept.count;
        }
        ++read;
    }

    // Whether the next pictures frames offered would leave more than a .bin file holds, none of
    // them chosen: they are refused anyway, and need not be made.
    bool overflowsWith(int pictures) const
    {
        return !numbers && kept.count + pictures > FrameGeometry::MaxFrames;
    }
    // Counts that many frames as offered without making any, when overflowsWith() says so.
    void countUnmade(int pictures)
    {
        read += pictures;
        kept.count += pictures;
    }
    // Until cleared with an empty function, each kept frame's bytes are laid out anew by this one:
    // for frames made in the window's layout and kept in a panel's.
    void setRelayout(std::function<QByteArray(const QByteArray &)> function)
    {
        relayout = std::move(function);
    }

    // The frames kept once every input is read. A number of the list beyond the frames read is a
    // usage error; more than 67 kept frames are refused with their count.
    KeptFrames finished() const;

private:
    const FramesOption &option;
    std::optional<FrameNumbers> numbers;
    FrameFile kept;
    QList<int> keptNumbers;
    QList<int> delaysMs;
    int read = 0;
    std::function<QByteArray(const QByteArray &)> relayout;
};

// Every frame of a .bin file, offered in order.
void offerFrames(FrameGathering &gathering, const FrameFile &file);
