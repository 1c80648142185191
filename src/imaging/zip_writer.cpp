/*
 * Writes a ZIP archive one entry at a time. add() picks a name no earlier entry has, tries a
 * deflate with one libdeflate compressor kept for later entries, and writes the local header and
 * the bytes straight to the file, keeping a Record of each entry. finish() comes after every
 * add(). It writes the central directory from those records, switches to ZIP64 fields where an
 * offset, size or count passes its 32- or 16-bit field, and commits the file. Fields lays out
 * every header as little-endian bytes.
 */
#include "imaging/zip_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace tavrel {

namespace {

// Signatures that open each kind of record, written through Fields like every other number.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEnd = 0x06054b50;
constexpr quint32 kZip64End = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
// General-purpose flag bit telling readers the entry's name is UTF-8; add() sets it only for names
// that are not pure ASCII.
constexpr quint16 kUtf8Name = 0x0800;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kVersion = 20;      // deflate
constexpr quint16 kVersionZip64 = 45; // ZIP64 records
// The upper byte of "version made by" names the host system, so readers take the external
// attributes as Unix mode bits.
constexpr quint16 kMadeOnUnix = 3 << 8;
// All-ones values stand in a 32- or 16-bit field when the real value sits in the ZIP64 records.
constexpr quint32 k32 = 0xFFFFFFFF;
constexpr quint16 k16 = 0xFFFF;

/// Little-endian fields, as every number in the format is.
class Fields {
public:
    // Appends the low 16 bits, low byte first; u32 and u64 are built from it, low half first.
    Fields& u16(quint32 v) {
        m_bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        return *this;
    }
    Fields& u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Fields& u64(quint64 v) { return u32(quint32(v & k32)).u32(quint32(v >> 32)); }
    Fields& bytes(const QByteArray& b) {
        m_bytes.append(b);
        return *this;
    }
    const QByteArray& data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// The local date and time in the format's fields, from 1980 on (earlier times give its first
/// day), seconds in two-second steps rounded down.
void dosTime(std::time_t t, quint16& time, quint16& date) {
    std::tm local = {};
    // tm_year counts from 1900, so a value below 80 is a year before 1980, which the date field
    // cannot hold.
    if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
        time = 0;
        // Year offset 0, month 1 in bits 5-8 and day 1 in bits 0-4: the first of January 1980.
        date = (1 << 5) | 1;
        return;
    }
    // Hours go in bits 11-15, minutes in 5-10 and halved seconds in 0-4. For example, 13:45:59
    // gives (13<<11)|(45<<5)|29 = 28093.
    time = quint16((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    // Years since 1980 go in bits 9-15, the month 1-12 in bits 5-8 and the day in bits 0-4.
    date = quint16(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

bool isAscii(const QByteArray& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
}

/// Bytes deflated first to see whether an entry shrinks at all.
constexpr qsizetype kProbeBytes = qsizetype(64) << 10;

/// Whether deflating the bytes gains at least one part in a hundred.
bool shrinks(libdeflate_compressor* compressor, const char* data, qsizetype size) {
    // The output buffer is one percent short of the input: 65536 - 655 = 64881 bytes for the
    // probe. libdeflate returns 0 when its output does not fit, so a nonzero result means at least
    // that gain.
    const auto room = size_t(size) - size_t(size) / 100;
    std::vector<char> out(room);
    return libdeflate_deflate_compress(compressor, data, size_t(size), out.data(), room) > 0;
}

} // namespace

QString numberedEntryName(const QString& name, int n) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    return dot < 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
}

void ZipFileWriter::FreeCompressor::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

ZipFileWriter::ZipFileWriter(const QString& path) : m_file(path) {}

ZipFileWriter::~ZipFileWriter() = default;

QByteArray ZipFileWriter::deflatedEntry(const QByteArray& data) {
    if (data.isEmpty()) {
        return {};
    }
    if (!m_compressor) {
        // Level 6, created on the first entry that needs it and reused for every later one.
        m_compressor.reset(libdeflate_alloc_compressor(6));
        if (!m_compressor) {
            return {};
        }
    }
    // Data that is compressed already, such as a PNG's image data, gains nothing from a second
    // deflate: when its start does not shrink, the entry is stored without trying the rest.
    if (data.size() > kProbeBytes && !shrinks(m_compressor.get(), data.constData(), kProbeBytes)) {
        return {};
    }
    // Only a deflate smaller than the data is kept.
    QByteArray out(data.size() - 1, Qt::Uninitialized);
    const size_t size = libdeflate_deflate_compress(
        m_compressor.get(), data.constData(), size_t(data.size()), out.data(), size_t(out.size()));
    if (size == 0) {
        return {};
    }
    out.truncate(qsizetype(size));
    return out;
}

Status ZipFileWriter::open() {
    return m_file.open();
}

void ZipFileWriter::reserveNames(const QStringList& names) {
    m_reserved.unite(QSet<QString>(names.begin(), names.end()));
}

QString ZipFileWriter::uniqueName(const QString& name) {
    QString unique = name;
    // A name not yet taken is returned as it is. Otherwise n counts up from 2. When a numbered
    // form is reserved, resetting to the taken name keeps the loop going to the next n. For
    // example, with "a (2).png" reserved, a second "a.png" becomes "a (3).png".
    for (int n = 2; m_taken.contains(unique); ++n) {
        unique = numberedEntryName(name, n);
        if (m_reserved.contains(unique)) {
            unique = name; // an entry of that name is to come: the next number
        }
    }
    m_taken.insert(unique);
    return unique;
}

Status ZipFileWriter::add(const QString& name, const QByteArray& data, std::time_t modified) {
    // The local header carries the sizes only in 32-bit fields with no ZIP64 extra, so an entry of
    // 4 GiB or more is refused.
    if (quint64(data.size()) >= k32) {
        return Status::failure(
            QStringLiteral("Cannot add %1 to the ZIP file: it is larger than 4 GiB").arg(name));
    }
    Record r;
    r.name = uniqueName(name).toUtf8();
    r.flags = isAscii(r.name) ? 0 : kUtf8Name;
    QByteArray deflated;
    // A failed allocation while deflating leaves the entry stored instead of failing the add.
    try {
        deflated = deflatedEntry(data);
    } catch (const std::bad_alloc&) {
        deflated.clear(); // stored as it is
    }
    r.method = deflated.isEmpty() ? kStored : kDeflated;
    r.compressedSize = quint64(r.method == kDeflated ? deflated.size() : data.size());
    dosTime(modified, r.time, r.date);
    // The CRC is always of the uncompressed bytes, whichever method is used.
    r.crc = libdeflate_crc32(0, data.constData(), size_t(data.size()));
    r.size = quint64(data.size());
    // The file's size before the header is written is where this entry's local header begins; the
    // central directory points back to it.
    r.offset = quint64(m_file.size());
    Fields header;
    // Signature, version needed, flags, method, time and date, then CRC, compressed and
    // uncompressed sizes, name length, an empty extra field and the name.
    header.u32(kLocalHeader).u16(kVersion).u16(r.flags).u16(r.method).u16(r.time).u16(r.date);
    header.u32(r.crc).u32(quint32(r.compressedSize)).u32(quint32(r.size));
    header.u16(quint16(r.name.size())).u16(0).bytes(r.name);
    if (Status s = m_file.write(header.data()); !s) {
        return s;
    }
    const char* payload = r.method == kDeflated ? deflated.constData() : data.constData();
    if (Status s = m_file.write(payload, qint64(r.compressedSize)); !s) {
        return s;
    }
    m_records.push_back(std::move(r));
    return {};
}

Status ZipFileWriter::finish() {
    const quint64 directoryStart = quint64(m_file.size());
    Fields directory;
    for (const Record& r : m_records) {
        // An offset that does not fit 32 bits is written as all-ones, with a ZIP64 extra field
        // holding the real value, which needs reader version 4.5.
        const bool far = r.offset >= k32;
        const quint16 needed = far ? kVersionZip64 : kVersion;
        directory.u32(kCentralHeader).u16(kMadeOnUnix | kVersionZip64).u16(needed);
        directory.u16(r.flags).u16(r.method).u16(r.time).u16(r.date);
        directory.u32(r.crc).u32(quint32(r.compressedSize)).u32(quint32(r.size));
        // 12 extra bytes: 2 for the ZIP64 tag, 2 for its length and 8 for the offset.
        directory.u16(quint16(r.name.size())).u16(far ? 12 : 0).u16(0); // name, extra, comment
        // External attributes carry the Unix mode 0100644 (a regular file) in their high 16 bits.
        directory.u16(0).u16(0).u32(0100644u << 16);                    // disk, attributes
        directory.u32(far ? k32 : quint32(r.offset)).bytes(r.name);
        if (far) {
            directory.u16(0x0001).u16(8).u64(r.offset); // ZIP64: where the entry starts
        }
    }
    if (Status s = m_file.write(directory.data()); !s) {
        return s;
    }
    const quint64 directorySize = quint64(directory.data().size());
    const quint64 count = m_records.size();
    Fields end;
    // ZIP64 end records are added when the entry count reaches 65535 or the directory's start or
    // size reaches 4 GiB.
    const bool zip64 = count >= k16 || directoryStart >= k32 || directorySize >= k32;
    if (zip64) {
        const quint64 zip64End = quint64(m_file.size());
        // The 44 counts the record's bytes after its signature and this size field.
        end.u32(kZip64End).u64(44).u16(kMadeOnUnix | kVersionZip64).u16(kVersionZip64);
        end.u32(0).u32(0).u64(count).u64(count).u64(directorySize).u64(directoryStart);
        // The locator gives the ZIP64 end record's disk (0), its file offset and the total of one
        // disk.
        end.u32(kZip64Locator).u32(0).u64(zip64End).u32(1);
    }
    // With ZIP64 the classic end record's counts, size and start are all set to all-ones, so
    // readers look for the ZIP64 records instead.
    const auto clipped16 = [zip64](quint64 v) { return zip64 ? k16 : quint32(v); };
    const auto clipped32 = [zip64](quint64 v) { return zip64 ? k32 : quint32(v); };
    end.u32(kEnd).u16(0).u16(0).u16(clipped16(count)).u16(clipped16(count));
    end.u32(clipped32(directorySize)).u32(clipped32(directoryStart)).u16(0);
    if (Status s = m_file.write(end.data()); !s) {
        return s;
    }
    // Only here is the written file put in place of its target.
    return m_file.commit();
}

} // namespace tavrel
