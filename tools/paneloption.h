#pragma once

#include "frames/framefile.h"
#include "frames/panelframe.h"
#include "frames/panelprofile.h"
#include "tools/chosenframes.h"
#include "tools/commandline.h"
#include "tools/inputs.h"
#include "tools/preparationoptions.h"

#include <optional>

// --panel NAME: the panel whose memory layout a command's frames follow. Without it, a command
// writes the window's 122 x 32 layout exactly as it always has. Adds itself to the command line.
class PanelOption {
public:
    explicit PanelOption(CommandLine &commandLine);

    // After parsing: the panel named or described, or nothing without the option; a panel that
    // cannot be read is a usage error.
    std::optional<PanelProfile> profile() const;

private:
    CommandLine &commandLine;
    QCommandLineOption option;
};

// The frames of a .bin file of the panel: 1 to 67 whole frames of its size. A file of another size
// is refused, naming the built-in panels whose frames it holds.
FrameFile panelFramesOfInput(const QString &path, const InputBytes &input, const PanelProfile &profile);
FrameFile readPanelFrameInput(const QString &path, const PanelProfile &profile);

// Frame number of such a file, refused when the file holds fewer.
PanelFrame panelFrameOf(const FrameFile &file, const PanelProfile &profile, int number, const QString &path);

// Offers the gathering every frame of such a file, in order.
void offerPanelFrames(FrameGathering &gathering, const FrameFile &file, const PanelProfile &profile);

// Offers the gathering the frames an input gives for the panel: those of a .bin file of the
// panel, or the pictures of a picture or an animated GIF brought to the panel's size.
void offerPanelInputFrames(const QString &path, const PreparationOptions &preparationOptions,
                           const CommandLine &commandLine, FrameGathering &gathering,
                           const PanelProfile &profile);

// Offers the gathering the frames of a picture input (one, or one for each picture of an
// animated GIF, with its delay) brought to the panel.
void offerPanelPictureInput(const QString &path, const InputBytes &input, const Preparation &preparation,
                            const CommandLine &commandLine, FrameGathering &gathering,
                            const PanelProfile &profile);

// True when an input is read as frames of a panel: content that is no picture, or a file named
// *.bin whatever its first bytes happen to be.
bool readsAsPanelFrames(const QString &path, const InputBytes &input);

// How messages name a panel: its name, or its description.
QString panelLabel(const PanelProfile &profile);
