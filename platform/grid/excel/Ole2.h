// The OLE2 compound-file container that holds XLS workbooks and encrypted OOXML packages,
// read and written through libgsf. Files are read whole into memory under a size cap, and every
// stream's claimed size is checked against the file before anything is allocated for it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct _GsfInput;  // libgsf's types, kept out of the callers' includes
struct _GsfInfile;

namespace grid::excel {

inline constexpr qint64 kMaxInputFileSize = qint64(512) << 20; // larger "workbooks" are refused unread

// Reads a whole file, refusing a missing, unreadable or oversized one with a reason.
bool readWholeFile(const QString &path, QByteArray &out, QString &reason);

// True when the bytes start with the compound-file signature.
bool hasOle2Signature(const QByteArray &bytes);

class Ole2File {
public:
    Ole2File() = default;
    ~Ole2File();
    Ole2File(const Ole2File &) = delete;
    Ole2File &operator=(const Ole2File &) = delete;

    // Parses the container's directory; the bytes are kept for the streams' reads.
    bool open(QByteArray bytes, QString &reason);
    // Top-level stream names, as stored.
    QStringList streamNames() const;
    // The stored name matching name case-insensitively, or empty.
    QString findStream(const QString &name) const;
    bool readStream(const QString &name, QByteArray &out, QString &reason) const;
    // A stream's bytes without a copy of their own where its sectors follow one another in the
    // file (a copy inside the container where they do not): valid while this container lives.
    bool streamView(const QString &name, QByteArrayView &out, QString &reason);

private:
    // The stream's object, to be released, with its bytes as libgsf has them; null with a reason.
    ::_GsfInput *stream(const QString &name, QByteArrayView &out, QString &reason) const;

    QByteArray bytes_;
    std::vector<::_GsfInput *> viewed_; // the streams whose bytes were handed out
    ::_GsfInput *input_ = nullptr;
    ::_GsfInfile *infile_ = nullptr;
};

// Writes a compound file of top-level streams to a temporary file beside path and renames it
// into place; the old file stays when anything fails.
bool writeOle2(const QString &path, const std::vector<std::pair<QString, QByteArray>> &streams, QString &reason);

} // namespace grid::excel
