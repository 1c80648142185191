#pragma once

#include "base/atomic_file_writer.h"
#include "base/result.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <ctime>
#include <memory>
#include <vector>

struct libdeflate_compressor;

namespace tavrel {

/// A ZIP archive written to its file entry by entry, so that only the entry being added is in
/// memory: entries at the top level in the order added, deflated (or stored when deflate would
/// not make them smaller, as for PNG data, which is compressed already), names in UTF-8 (flagged as
/// such when they are not ASCII), each dated in local time at the format's two-second steps.
/// Archives past 4 GiB or 65535 entries get the ZIP64 records. The file is written beside its
/// target and put in place by finish() (see AtomicFileWriter): a writer that goes without it
/// leaves nothing. No entries give an empty archive.
class ZipFileWriter {
public:
    explicit ZipFileWriter(const QString& path);
    ~ZipFileWriter();
    ZipFileWriter(const ZipFileWriter&) = delete;
    ZipFileWriter& operator=(const ZipFileWriter&) = delete;

    Status open();
    /// Names that entries added later will ask for: a repeated name's numbered form never takes
    /// one of them.
    void reserveNames(const QStringList& names);
    /// Deflates (or stores) and appends one entry. A name that was used before gets " (2)", " (3)",
    /// ... before its extension, so every entry is kept and can be extracted.
    Status add(const QString& name, const QByteArray& data, std::time_t modified);
    /// Entries added so far.
    int count() const { return static_cast<int>(m_records.size()); }
    /// Writes the central directory and puts the archive in place.
    Status finish();

private:
    struct Record {
        QByteArray name;
        quint16 flags = 0;
        quint16 method = 0;
        quint16 time = 0;
        quint16 date = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint64 offset = 0;
    };
    struct FreeCompressor {
        void operator()(libdeflate_compressor* compressor) const;
    };
    QString uniqueName(const QString& name);
    /// The entry's data deflated; empty when it is to be stored.
    QByteArray deflatedEntry(const QByteArray& data);

    AtomicFileWriter m_file;
    std::vector<Record> m_records;
    QSet<QString> m_taken;
    QSet<QString> m_reserved;
    std::unique_ptr<libdeflate_compressor, FreeCompressor> m_compressor;
};

/// The name a repeated entry name gets: "x.png" with n = 2 gives "x (2).png".
QString numberedEntryName(const QString& name, int n);

} // namespace tavrel
