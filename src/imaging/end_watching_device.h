#pragma once

#include <QByteArray>
#include <QIODevice>

namespace tavrel {

/// A read-only device over bytes in memory that notes when a reader asks for data after the
/// last byte. Image readers ask for more only when the data ended before the picture did:
/// Qt's JPEG reader then feeds the decoder an end marker and reports success with the rest
/// of the picture grey, so this is how a file cut short is told apart from a whole one. (A
/// QBuffer is handed to the decoder whole and would not show it.)
class EndWatchingDevice : public QIODevice {
public:
    explicit EndWatchingDevice(QByteArray bytes);

    /// Whether a read was asked for at the end of the data since the last watchFromHere().
    bool readPastEnd() const { return m_readPastEnd; }
    /// Forgets earlier reads past the end (recognising the format peeks at the start).
    void watchFromHere() { m_readPastEnd = false; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
    bool m_readPastEnd = false;
};

} // namespace tavrel
