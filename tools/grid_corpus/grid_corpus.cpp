// The grid corpus tool: lays the cells of a labelled sheet out anew (margins, gaps, a solid or
// JPEG background), and scores the pixel guess and the size-only guess against the labels.
//
//   grid_corpus relay SRC OUT W H COLS ROWS OX OY SX SY NOX NOY NSX NSY BG [JPEG_QUALITY]
//       Cuts COLS x ROWS cells of W x H at OX,OY spaced SX,SY from SRC and writes them to OUT at
//       NOX,NOY spaced NSX,NSY with a trailing margin equal to the leading one, over BG
//       ("transparent" or "#rrggbb"); a quality writes a JPEG. Exits with 3 and writes nothing
//       when the frames' opaque pixels together do not reach every edge of the cell (a sheet
//       whose frames are laid out anew is then still a grid of its own, but not one the pixels
//       can show): new margins and gaps
//       around such frames could not be told from the frames' own padding.
//   grid_corpus guess FILE...
//       The pixel guess on each sheet, as the result message words it.
//   grid_corpus score LABELS.tsv
//       One line a sheet, then the totals. Labels are tab-separated: name, file, kind ("grid" or
//       "none"), W H COLS ROWS OX OY SX SY, the most columns and rows the image holds, source.
//
// A grid guess is exact when cell size, offset and spacing equal the label and its columns and
// rows cover every labelled frame without a cell reaching past the image: the label's counts
// name the last frame used, and empty cells after it may or may not be counted. The spacing
// along an axis of one cell is not compared, as it slices nothing. On a "none" sheet only
// declining is right.
#include "imaging/grid_guess/pixel_grid_guess.h"
#include "imaging/image_decoder.h"
#include "model/frame_grid.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <optional>

namespace {

using namespace tavrel;

struct Label {
    QString name;
    QString file;
    bool grid = true;
    GridParams params;
    std::int64_t fitColumns = 0;
    std::int64_t fitRows = 0;
    QString source;
};

std::optional<Label> parseLabel(const QString& line) {
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() < 13 || line.startsWith(QLatin1Char('#'))) {
        return std::nullopt;
    }
    Label l;
    l.name = f[0];
    l.file = f[1];
    l.grid = f[2] == QStringLiteral("grid");
    l.params = {f[3].toDouble(), f[4].toDouble(),  f[7].toDouble(),   f[8].toDouble(),
                f[9].toDouble(), f[10].toDouble(), f[5].toLongLong(), f[6].toLongLong()};
    l.fitColumns = f[11].toLongLong();
    l.fitRows = f[12].toLongLong();
    l.source = f.size() > 13 ? f[13] : QString();
    return l;
}

bool exact(const Label& l, const GridParams& g) {
    const GridParams& p = l.params;
    return l.grid && g.frameWidth == p.frameWidth && g.frameHeight == p.frameHeight &&
           g.sheetOffsetX == p.sheetOffsetX && g.sheetOffsetY == p.sheetOffsetY &&
           (g.columns < 2 || g.horizontalSpacing == p.horizontalSpacing) &&
           (g.rows < 2 || g.verticalSpacing == p.verticalSpacing) && g.columns >= p.columns &&
           g.columns <= l.fitColumns && g.rows >= p.rows && g.rows <= l.fitRows;
}

QString gridText(const GridParams& g) {
    return withGridNumbers(QStringLiteral("%1x%2 %3x%4 @%5,%6 +%7,%8"), g);
}

std::optional<QImage> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const Result<QImage> image = decodeImage(file.readAll());
    if (!image) {
        return std::nullopt;
    }
    return *image;
}

int score(const QString& labelsPath) {
    QFile file(labelsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(labelsPath));
        return 2;
    }
    QTextStream out(stdout);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
               .arg(QStringLiteral("sheet"), -44)
               .arg(QStringLiteral("label"), -30)
               .arg(QStringLiteral("size-only"), -26)
               .arg(QStringLiteral("pixels (confidence)"), -34)
               .arg(QStringLiteral("exact px/size"));
    int sheets = 0, grids = 0, nones = 0;
    int pixelRight = 0, sizeRight = 0, pixelGridRight = 0, sizeGridRight = 0;
    int pixelNoneRight = 0, sizeNoneRight = 0, confidentWrong = 0, unreadable = 0;
    // Each game's real sheets and their laid-out variants, apart: right, sheets, sure and wrong.
    struct Tally {
        int right = 0;
        int sheets = 0;
        int confidentWrong = 0;
        int otherRight = 0; ///< wrong, but the other reading offered is right
    };
    std::map<QString, Tally> byGame;
    while (!file.atEnd()) {
        const auto label = parseLabel(QString::fromUtf8(file.readLine()).trimmed());
        if (!label) {
            continue;
        }
        const auto image = load(label->file);
        if (!image) {
            ++unreadable;
            out << label->name << QStringLiteral(" | unreadable\n");
            continue;
        }
        ++sheets;
        const auto pixel = guessGridFromPixels(*image);
        const auto detected = detectGrid(image->width(), image->height());
        const std::optional<GridParams> sized =
            detected ? std::optional(applyDetectedGrid(GridParams{}, *detected)) : std::nullopt;
        const bool pixelOk = label->grid ? pixel && exact(*label, pixel->grid) : !pixel;
        const bool sizeOk = label->grid ? sized && exact(*label, *sized) : !sized;
        if (label->grid) {
            ++grids;
            pixelGridRight += pixelOk ? 1 : 0;
            sizeGridRight += sizeOk ? 1 : 0;
        } else {
            ++nones;
            pixelNoneRight += pixelOk ? 1 : 0;
            sizeNoneRight += sizeOk ? 1 : 0;
        }
        pixelRight += pixelOk ? 1 : 0;
        sizeRight += sizeOk ? 1 : 0;
        const bool confident = pixel && !pixelOk && pixel->confidence > 0.8;
        confidentWrong += confident ? 1 : 0;
        Tally& game = byGame[label->name.section(QLatin1Char('/'), 0, 0) +
                             (label->source.startsWith(QStringLiteral("variant"))
                                  ? QStringLiteral(" variants")
                                  : QStringLiteral(" real"))];
        game.right += pixelOk ? 1 : 0;
        ++game.sheets;
        game.confidentWrong += confident ? 1 : 0;
        game.otherRight +=
            !pixelOk && pixel && pixel->otherReading && exact(*label, *pixel->otherReading) ? 1 : 0;
        const QString pixelText =
            pixel
                ? gridText(pixel->grid) + QStringLiteral(" (%1)").arg(pixel->confidence, 0, 'f', 2)
                : QStringLiteral("none");
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5/%6%7\n")
                   .arg(label->name, -44)
                   .arg(label->grid ? gridText(label->params) : QStringLiteral("not a grid"), -30)
                   .arg(sized ? gridText(*sized) : QStringLiteral("none"), -26)
                   .arg(pixelText, -34)
                   .arg(pixelOk ? QStringLiteral("yes") : QStringLiteral("NO"))
                   .arg(sizeOk ? QStringLiteral("yes") : QStringLiteral("no"))
                   .arg(confident ? QStringLiteral("  WRONG ABOVE 0.8") : QString());
    }
    const auto pct = [](int n, int d) { return d > 0 ? 100.0 * n / d : 0.0; };
    out << QStringLiteral("\nsheets %1 (grids %2, not grids %3, unreadable %4)\n")
               .arg(sheets)
               .arg(grids)
               .arg(nones)
               .arg(unreadable);
    out << QStringLiteral(
               "pixel guess exact:     %1 / %2 (%3 %)  grids %4 / %5, declined %6 / %7\n")
               .arg(pixelRight)
               .arg(sheets)
               .arg(pct(pixelRight, sheets), 0, 'f', 1)
               .arg(pixelGridRight)
               .arg(grids)
               .arg(pixelNoneRight)
               .arg(nones);
    out << QStringLiteral(
               "size-only guess exact: %1 / %2 (%3 %)  grids %4 / %5, declined %6 / %7\n")
               .arg(sizeRight)
               .arg(sheets)
               .arg(pct(sizeRight, sheets), 0, 'f', 1)
               .arg(sizeGridRight)
               .arg(grids)
               .arg(sizeNoneRight)
               .arg(nones);
    out << QStringLiteral("pixel guesses wrong above 0.8 confidence: %1\n").arg(confidentWrong);
    out << QStringLiteral("\npixel guess exact by game:\n");
    for (const auto& [game, tally] : byGame) {
        out << QStringLiteral("  %1 %2 / %3 (%4 %), wrong above 0.8: %5, other reading right: %6\n")
                   .arg(game, -20)
                   .arg(tally.right, 4)
                   .arg(tally.sheets, 4)
                   .arg(pct(tally.right, tally.sheets), 5, 'f', 1)
                   .arg(tally.confidentWrong)
                   .arg(tally.otherRight);
    }
    return 0;
}

int guess(const QStringList& files) {
    QTextStream out(stdout);
    for (const QString& path : files) {
        const auto image = load(path);
        if (!image) {
            out << path << QStringLiteral(": unreadable\n");
            continue;
        }
        const auto pixel = guessGridFromPixels(*image);
        out << path << QStringLiteral(": ")
            << (pixel ? pixelGridMessage(*pixel) : kPixelGridFailedMessage) << '\n';
    }
    return 0;
}

int relay(const QStringList& a) {
    if (a.size() < 15) {
        std::fprintf(stderr, "relay: expected SRC OUT W H COLS ROWS OX OY SX SY NOX NOY NSX NSY "
                             "BG [JPEG_QUALITY]\n");
        return 2;
    }
    const auto source = load(a[0]);
    if (!source) {
        std::fprintf(stderr, "relay: cannot read %s\n", qPrintable(a[0]));
        return 1;
    }
    int n[12];
    for (int i = 0; i < 12; ++i) {
        n[i] = a[2 + i].toInt();
    }
    const auto [w, h, cols, rows, ox, oy, sx, sy, nox, noy, nsx, nsy] = n;
    const int width = 2 * nox + cols * w + (cols - 1) * nsx;
    const int height = 2 * noy + rows * h + (rows - 1) * nsy;
    const QImage cells = source->convertToFormat(QImage::Format_ARGB32);
    QRect reached;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (qAlpha(cells.pixel(ox + c * (w + sx) + x, oy + r * (h + sy) + y)) > 127) {
                        reached |= QRect(x, y, 1, 1);
                    }
                }
            }
        }
    }
    if (reached != QRect(0, 0, w, h)) {
        return 3;
    }
    const bool transparent = a[14] == QStringLiteral("transparent");
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(transparent ? QColor(Qt::transparent) : QColor::fromString(a[14]));
    {
        QPainter p(&sheet);
        p.setCompositionMode(transparent ? QPainter::CompositionMode_Source
                                         : QPainter::CompositionMode_SourceOver);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                p.drawImage(QPoint(nox + c * (w + nsx), noy + r * (h + nsy)), cells,
                            QRect(ox + c * (w + sx), oy + r * (h + sy), w, h));
            }
        }
    }
    const bool jpeg = a.size() > 15;
    const bool saved =
        jpeg ? sheet.convertToFormat(QImage::Format_RGB32).save(a[1], "JPG", a[15].toInt())
             : sheet.save(a[1], "PNG");
    if (!saved) {
        std::fprintf(stderr, "relay: cannot write %s\n", qPrintable(a[1]));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.front() == QStringLiteral("score") && args.size() == 2) {
        return score(args[1]);
    }
    if (!args.isEmpty() && args.front() == QStringLiteral("guess")) {
        return guess(args.mid(1));
    }
    if (!args.isEmpty() && args.front() == QStringLiteral("relay")) {
        return relay(args.mid(1));
    }
    std::fprintf(stderr, "usage: grid_corpus score LABELS.tsv | grid_corpus guess FILE... | "
                         "grid_corpus relay ...\n");
    return 2;
}
