// Build-time helper: writes the application icon as PNG files in the sizes that desktop
// icon themes ask for, drawn from the window icon so that the menu entry and the window
// show the same picture.
//
//   ombrix-icon-export SOURCE SIZE OUTPUT.png [SIZE OUTPUT.png ...]
//
// SOURCE is any square picture Qt reads (the XPM file of the window icon); each SIZE must
// be a whole multiple of its side.

#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "ombrix-icon-export : %s\n", qUtf8Printable(message));
    return 1;
}

// Each source pixel becomes a square block: the icon is pixel art, and smoothing it would
// blur the grid it draws into a smear at the larger sizes.
QImage enlarged(const QImage &source, int size)
{
    return source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Returns an empty string on success, the reason otherwise; the old file stays whole
// when writing fails.
QString writePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(image))
        return writer.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.size() % 2 == 0)
        return fail(
            QStringLiteral("usage : ombrix-icon-export SOURCE TAILLE SORTIE.png [TAILLE SORTIE.png ...]"));

    const QImage source(args.at(0));
    if (source.isNull())
        return fail(QStringLiteral("%1 : image illisible").arg(args.at(0)));
    if (source.width() != source.height())
        return fail(QStringLiteral("%1 : l'image n'est pas carrée (%2 x %3)")
                        .arg(args.at(0))
                        .arg(source.width())
                        .arg(source.height()));

    for (qsizetype i = 1; i < args.size(); i += 2) {
        bool isNumber = false;
        const int size = args.at(i).toInt(&isNumber);
        if (!isNumber || size < source.width() || size % source.width() != 0)
            return fail(QStringLiteral("taille %1 : un multiple de %2 est attendu")
                            .arg(args.at(i))
                            .arg(source.width()));
        const QString error = writePng(enlarged(source, size), args.at(i + 1));
        if (!error.isEmpty())
            return fail(QStringLiteral("%1 : %2").arg(args.at(i + 1), error));
    }
    return 0;
}
