/*
 * Checks ZipFileWriter by writing archives into a temporary folder and reading the bytes back with
 * libzip. writeZip drives the writer in the order open, optional reserveNames, add for each entry,
 * then finish. readZip opens the result with consistency checks and returns each entry's name,
 * data, time and compression method. centralFlags scans the raw bytes for central-directory
 * records, so the UTF-8 name flag is checked apart from what libzip reports. The tests cover
 * deflate versus store, repeated names, the empty archive, Zip64 records and the cleanup of an
 * archive never finished.
 */
#include "batch_test_support.h"

#include "imaging/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace tavrel {
namespace {

/// An entry of an archive as libzip reads it back.
struct ReadEntry {
    QString name;
    QByteArray data;
    std::time_t mtime = 0;
    int method = -1;
};

// Sets *opened to whether libzip accepted the archive and returns no entries when it did not. The
// buffer source is made with freep 0, so libzip reads zipBytes in place without taking it, and
// zipBytes must outlive the archive.
std::vector<ReadEntry> readZip(const QByteArray& zipBytes, bool* opened) {
    std::vector<ReadEntry> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(
        zipBytes.constData(), static_cast<zip_uint64_t>(zipBytes.size()), 0, &error);
    // ZIP_CHECKCONS makes libzip check the archive's records for consistency, so an archive whose
    // records disagree counts as not opened.
    zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    *opened = archive != nullptr;
    // When opening fails, the source was never handed to an archive, so it is freed here.
    if (archive == nullptr) {
        zip_source_free(src);
        zip_error_fini(&error);
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        ReadEntry e;
        e.name = QString::fromUtf8(st.name);
        e.mtime = st.mtime;
        e.method = st.comp_method;
        // The buffer is sized from the uncompressed size in the stat, so zip_fread fills it with
        // the entry's whole contents.
        e.data.resize(static_cast<qsizetype>(st.size));
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, e.data.data(), st.size);
        zip_fclose(f);
        out.push_back(e);
    }
    zip_close(archive);
    zip_error_fini(&error);
    return out;
}

struct Entry {
    QString name;
    QByteArray data;
    std::time_t modified = 0;
};

/// The bytes of a ZIP file written with the entries; with `reserve`, every entry's name is
/// known to the writer before the first is added, as a batch run does.
QByteArray writeZip(const std::vector<Entry>& entries, bool reserve = false) {
    // The temporary folder is removed when this function returns, so the file's bytes are read
    // into memory before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.zip"));
    ZipFileWriter zip(path);
    EXPECT_TRUE(zip.open());
    if (reserve) {
        QStringList names;
        for (const Entry& e : entries) {
            names << e.name;
        }
        // Reserving tells the writer every name up front, so a renamed duplicate cannot take a
        // name that a later entry uses itself; see KeepsEveryEntryWhenNamesRepeat.
        zip.reserveNames(names);
    }
    for (const Entry& e : entries) {
        EXPECT_TRUE(zip.add(e.name, e.data, e.modified));
    }
    EXPECT_EQ(zip.count(), int(entries.size()));
    EXPECT_TRUE(zip.finish());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

/// General-purpose flags of each central-directory record, by name as stored.
std::vector<std::pair<QByteArray, quint16>> centralFlags(const QByteArray& zipBytes) {
    std::vector<std::pair<QByteArray, quint16>> out;
    auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(zipBytes.constData() + at);
        return static_cast<quint16>(p[0] | (p[1] << 8));
    };
    // Each central-directory record starts with the signature PK\1\2. Within it, the
    // general-purpose flags sit at offset 8, the name length at offset 28, and the name follows
    // the 46-byte fixed part.
    for (qsizetype at = zipBytes.indexOf("PK\x01\x02"); at >= 0;
         at = zipBytes.indexOf("PK\x01\x02", at + 4)) {
        out.emplace_back(zipBytes.mid(at + 46, u16(at + 28)), u16(at + 8));
    }
    return out;
}

TEST(ZipWriter, WritesDeflatedEntriesInOrderWithUtf8NamesAndTimes) {
    // An even number of seconds: the format keeps two-second steps.
    const std::time_t t0 = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 8)).toSecsSinceEpoch();
    const std::vector<Entry> entries = {
        {QStringLiteral("walk_resized.png"), test::qtEncoded(test::patternImage(8, 8, true), "PNG"),
         t0},
        {QStringLiteral("häßlich_名前.png"), QByteArray(5000, 'a'), t0 + 2},
        {QStringLiteral("empty.txt"), QByteArray(), t0 + 61},
    };
    const QByteArray zip = writeZip(entries);
    bool opened = false;
    const auto read = readZip(zip, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_EQ(read[i].data, entries[i].data);
        // ZIP times are kept in two-second steps, so the third entry at t0 + 61 reads back as t0 +
        // 60, while t0 and t0 + 2 come back exact.
        EXPECT_EQ(read[i].mtime, entries[i].modified - (i == 2 ? 1 : 0)); // odd second rounds down
        // An empty entry has nothing to compress, so its method is not checked.
        if (!entries[i].data.isEmpty()) {
            EXPECT_EQ(read[i].method, ZIP_CM_DEFLATE);
        }
    }
    EXPECT_EQ(QImage::fromData(read[0].data, "PNG").pixel(3, 4),
              test::patternImage(8, 8, true).pixel(3, 4));
    // Bit 0x0800 of the flags marks a name as UTF-8. Only the second name has bytes at or above
    // 0x80, so exactly one record must carry the bit.
    int nonAscii = 0;
    for (const auto& [name, flags] : centralFlags(zip)) {
        const bool ascii = std::all_of(name.begin(), name.end(),
                                       [](char c) { return static_cast<uchar>(c) < 0x80; });
        if (!ascii) {
            ++nonAscii;
            EXPECT_TRUE(flags & 0x0800) << "UTF-8 flag of " << name.toStdString();
        }
    }
    EXPECT_EQ(nonAscii, 1);
}

TEST(ZipWriter, KeepsEveryEntryWhenNamesRepeat) {
    const std::vector<Entry> entries = {
        {QStringLiteral("x_resized.png"), QByteArray("one"), 0},
        {QStringLiteral("x_resized.png"), QByteArray("two"), 0},
        {QStringLiteral("x_resized (2).png"), QByteArray("three"), 0},
        {QStringLiteral("x_resized.png"), QByteArray("four"), 0},
        {QStringLiteral("noext"), QByteArray("five"), 0},
        {QStringLiteral("noext"), QByteArray("six"), 0},
    };
    bool opened = false;
    const auto read = readZip(writeZip(entries, true), &opened);
    // With every name reserved, "x_resized (2).png" belongs to the third entry, so the second
    // "x_resized.png" becomes "(3)" and the fourth becomes "(4)". A name without an extension gets
    // its number at the very end.
    const QStringList names = {
        "x_resized.png", "x_resized (3).png", "x_resized (2).png", "x_resized (4).png",
        "noext",         "noext (2)"};
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(read[i].data, entries[i].data);
    }
}

/// Bytes that no deflate makes smaller.
QByteArray noise(qsizetype size, quint32 seed) {
    // A linear congruential step keeps the top byte of each state, so each seed gives the same
    // bytes on every run.
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

TEST(ZipWriter, StoresEntriesThatDeflateWouldNotMakeSmaller) {
    const struct {
        const char* name;
        QByteArray data;
        int method;
    } cases[] = {
        {"small noise", noise(900, 1), ZIP_CM_STORE},
        {"large noise, as PNG image data is", noise(300 << 10, 2), ZIP_CM_STORE},
        {"one byte", QByteArray("x"), ZIP_CM_STORE},
        {"large repeated text", QByteArray("frame;").repeated(50000), ZIP_CM_DEFLATE},
        {"noise, then a long run", noise(1000, 3) + QByteArray(200 << 10, '\0'), ZIP_CM_DEFLATE},
    };
    std::vector<Entry> entries;
    for (const auto& c : cases) {
        entries.push_back({QString::fromLatin1(c.name), c.data, 0});
    }
    const QByteArray zip = writeZip(entries);
    bool opened = false;
    const auto read = readZip(zip, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(read[i].method, cases[i].method);
        EXPECT_EQ(read[i].data, cases[i].data);
    }
    // The three noise entries hold 900 + 307200 + 1 = 308101 bytes. The bound of 310 KiB (317440
    // bytes) holds only if the stored entries did not grow and the 300000-byte and 205800-byte
    // compressible entries shrank far below their size.
    EXPECT_LT(zip.size(), 310 << 10) << "nothing grew";
}

TEST(ZipWriter, NoEntriesGiveAnEmptyArchive) {
    const QByteArray zip = writeZip({});
    // 22 bytes is the end-of-central-directory record alone, with no entries and no comment.
    EXPECT_EQ(zip.size(), 22);
    bool opened = false;
    EXPECT_TRUE(readZip(zip, &opened).empty());
    EXPECT_TRUE(opened);
}

TEST(ZipWriter, MoreThan65534EntriesGetTheZip64Records) {
    std::vector<Entry> entries;
    // 0x10001 is 65537 entries, more than the 16-bit entry count of the classic end record holds,
    // so the Zip64 end record, signature PK\6\6, must appear. Only every thousandth entry has
    // data, which keeps the archive small.
    for (int i = 0; i < 0x10001; ++i) {
        entries.push_back({QStringLiteral("%1.txt").arg(i), i % 1000 == 0 ? "data" : "", 0});
    }
    const QByteArray zip = writeZip(entries);
    EXPECT_TRUE(zip.contains(QByteArray("PK\x06\x06", 4)));
    bool opened = false;
    const auto read = readZip(zip, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(read.size(), entries.size());
    EXPECT_EQ(read[0x10000].name, "65536.txt");
    EXPECT_EQ(read[65000].data, "data");
}

TEST(ZipWriter, AnArchiveNotFinishedLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new/out.zip"));
    {
        ZipFileWriter zip(path);
        ASSERT_TRUE(zip.open());
        ASSERT_TRUE(zip.add(QStringLiteral("a.png"), QByteArray(1000, 'a'), 0));
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "neither the file nor the folder made for it";
}

} // namespace
} // namespace tavrel
