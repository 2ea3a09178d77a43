#include "editor/preparedframes.h"

#include "form/preparationdialog.h"
#include "frames/gifdelays.h"
#include "frames/sourcepicture.h"

QList<EditedFrame> preparedAnimation(const PreparationDialog &dialog, const SourcePicture &source)
{
    const QList<Frame> frames = dialog.allFrames();
    const QList<int> delays = source.format == "GIF" ? gifDelaysMs(source.data) : QList<int>();
    QList<EditedFrame> edited;
    for (int i = 0; i < frames.size(); ++i)
        edited.append({frames.at(i), i < delays.size() ? delays.at(i) : 0});
    return edited;
}
