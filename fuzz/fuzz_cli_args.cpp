// tavrel-cli's commands run on argument vectors built from the input: the input is split into
// arguments at zero bytes, the first names the command. The commands run in a folder of
// their own that holds a small sheet named "s.png" and a picture "p.bmp"; arguments that name
// anything outside it are left out, so nothing else on the machine is read or written.

#include "fuzz_support.h"

#include "cli/cli_command.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

using namespace tavrel;

namespace {

QTemporaryDir* folder = nullptr;
QByteArray sheetPng;
QByteArray pictureBmp;

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void resetFolder() {
    QDir dir(folder->path());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                             QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!file.remove()) {
            QDir(dir.filePath(name)).removeRecursively();
        }
    }
    const std::pair<const char*, const QByteArray*> files[] = {{"s.png", &sheetPng},
                                                               {"p.bmp", &pictureBmp}};
    for (const auto& [name, bytes] : files) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        fuzz::require(file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size(),
                      "the sandbox files can be written");
    }
}

bool staysInFolder(const QString& arg) {
    return !arg.contains(QLatin1Char('/')) && !arg.contains(QLatin1Char('\\')) &&
           !arg.startsWith(QLatin1Char('~')) && !arg.contains(QLatin1String(".."));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavrel-fuzz-cli-XXXXXX"));
    if (!folder->isValid()) {
        return 1;
    }
    QImage sheet(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            sheet.setPixel(x, y, qRgba(x * 16, y * 16, (x ^ y) * 16, x < 8 ? 255 : 128));
        }
    }
    sheetPng = encoded(sheet, "PNG");
    pictureBmp = encoded(sheet.convertToFormat(QImage::Format_RGB32), "BMP");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList args;
    for (const QByteArray& part : fuzz::inputBytes(data, size).split('\0')) {
        const QString arg = QString::fromUtf8(part);
        if (!staysInFolder(arg)) {
            return -1; // not added to the corpus
        }
        args << arg;
    }
    const QString name = args.takeFirst();
    const auto& all = cli::commands();
    const auto command = std::find_if(all.begin(), all.end(), [&](const cli::CliCommand& c) {
        return name == QLatin1String(c.name);
    });
    if (command == all.end()) {
        return -1;
    }
    // The fuzzer's own folders may be named relative to where it started.
    const QString startFolder = QDir::currentPath();
    resetFolder();
    fuzz::require(QDir::setCurrent(folder->path()), "the sandbox is entered");
    const int code = command->run(args);
    QDir::setCurrent(startFolder);
    fuzz::require(code == cli::kExitOk || code == cli::kExitFailure || code == cli::kExitUsage,
                  "exit status is 0, 1 or 2");
    return 0;
}
