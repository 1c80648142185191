#include "batch_test_support.h"

#include "imaging/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDateTime>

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

std::vector<ReadEntry> readZip(const QByteArray& zipBytes, bool* opened) {
    std::vector<ReadEntry> out;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(
        zipBytes.constData(), static_cast<zip_uint64_t>(zipBytes.size()), 0, &error);
    zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    *opened = archive != nullptr;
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

/// General-purpose flags of each central-directory record, by name as stored.
std::vector<std::pair<QByteArray, quint16>> centralFlags(const QByteArray& zipBytes) {
    std::vector<std::pair<QByteArray, quint16>> out;
    auto u16 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const uchar*>(zipBytes.constData() + at);
        return static_cast<quint16>(p[0] | (p[1] << 8));
    };
    for (qsizetype at = zipBytes.indexOf("PK\x01\x02"); at >= 0;
         at = zipBytes.indexOf("PK\x01\x02", at + 4)) {
        out.emplace_back(zipBytes.mid(at + 46, u16(at + 28)), u16(at + 8));
    }
    return out;
}

TEST(ZipWriter, WritesDeflatedEntriesInOrderWithUtf8NamesAndTimes) {
    // An even number of seconds: the format keeps two-second steps.
    const std::time_t t0 = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 8)).toSecsSinceEpoch();
    const std::vector<ZipEntry> entries = {
        {QStringLiteral("walk_resized.png"), test::qtEncoded(test::patternImage(8, 8, true), "PNG"),
         t0},
        {QStringLiteral("häßlich_名前.png"), QByteArray(5000, 'a'), t0 + 2},
        {QStringLiteral("empty.txt"), QByteArray(), t0 + 61},
    };
    const Result<QByteArray> zip = buildZip(entries);
    ASSERT_TRUE(zip.ok()) << zip.error().toStdString();
    bool opened = false;
    const auto read = readZip(*zip, &opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].name, entries[i].name);
        EXPECT_EQ(read[i].data, entries[i].data);
        EXPECT_EQ(read[i].mtime, entries[i].modified - (i == 2 ? 1 : 0)); // odd second rounds down
        if (!entries[i].data.isEmpty()) {
            EXPECT_EQ(read[i].method, ZIP_CM_DEFLATE);
        }
    }
    EXPECT_EQ(QImage::fromData(read[0].data, "PNG").pixel(3, 4),
              test::patternImage(8, 8, true).pixel(3, 4));
    int nonAscii = 0;
    for (const auto& [name, flags] : centralFlags(*zip)) {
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
    const std::vector<ZipEntry> entries = {
        {QStringLiteral("x_resized.png"), QByteArray("one"), 0},
        {QStringLiteral("x_resized.png"), QByteArray("two"), 0},
        {QStringLiteral("x_resized (2).png"), QByteArray("three"), 0},
        {QStringLiteral("x_resized.png"), QByteArray("four"), 0},
        {QStringLiteral("noext"), QByteArray("five"), 0},
        {QStringLiteral("noext"), QByteArray("six"), 0},
    };
    const Result<QByteArray> zip = buildZip(entries);
    ASSERT_TRUE(zip.ok()) << zip.error().toStdString();
    bool opened = false;
    const auto read = readZip(*zip, &opened);
    const QStringList names = {
        "x_resized.png", "x_resized (3).png", "x_resized (2).png", "x_resized (4).png",
        "noext",         "noext (2)"};
    ASSERT_EQ(read.size(), entries.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, names[static_cast<qsizetype>(i)]);
        EXPECT_EQ(read[i].data, entries[i].data);
    }
}

TEST(ZipWriter, NoEntriesGiveAnEmptyArchive) {
    const Result<QByteArray> zip = buildZip({});
    ASSERT_TRUE(zip.ok());
    EXPECT_EQ(zip->size(), 22);
    bool opened = false;
    EXPECT_TRUE(readZip(*zip, &opened).empty());
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace tavrel
