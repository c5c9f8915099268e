#pragma once

#include "TilePackageExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

// Read-only access to the entries of one zip archive at a time, through minizip: name lookup (exact,
// byte for byte), whole-entry reads, reads and seeks inside one open entry, and enumeration. minizip
// keeps the current entry and the one open entry; this class keeps no copy of either.
class PALLORA_TILEPACKAGE_EXPORT ZipPackage : public QObject
{
    Q_OBJECT

public:
    // The most bytes one read hands out. Sizes come from archives and indexes that may be damaged; a
    // tile, an index or a description file is far smaller.
    static constexpr int MaximumReadSize = 64 * 1024 * 1024;

    explicit ZipPackage(bool debug = false, QObject *parent = nullptr);
    ~ZipPackage() override;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_Zip != nullptr; }

    bool locateFile(const QString &name);
    // `size` bytes of the entry (a healthy entry shorter than that leaves a zero tail), or the whole
    // entry when `size` is negative; empty on any failure.
    QByteArray readFile(const QString &name, int size = -1);
    QString currentFileName();
    QDateTime currentFileDateTime();

    // Where the bytes of an entry lie in the archive file and how they are kept, for reading them in
    // place. `size` is the declared uncompressed size, or for a stored entry the bytes it holds.
    struct Storage
    {
        qint64 offset = -1; // of the entry's first byte in the archive file; -1 without an open entry
        quint64 size = 0;
        bool stored = false; // neither compressed nor encrypted: the bytes are the content
        bool deflated = false; // deflated and not encrypted
    };

    bool openFile(const QString &name);
    void closeCurrentFile();
    // The declared uncompressed size of the current entry, -1 without one.
    qint64 currentFileSize();
    Storage currentFileStorage();
    // Moves the read position of the open entry; a position past its end leaves it at the end.
    bool seekCurrentFile(quint64 position);
    // Always `size` bytes (those not delivered are zero), or empty when `size` is out of range.
    QByteArray readCurrentFile(int size);
    // The number of bytes delivered into `buffer` (0 at the end of the entry), or -1 on failure.
    int readCurrentFile(char *buffer, int size);

    bool gotoFirstFile();
    bool gotoNextFile();
    // The first entry matching the wildcard patterns (separated by blanks or semicolons), ignoring
    // case; "*" also crosses slashes.
    QString findFirstFile(const QString &pattern);
    QStringList entryList();

    // An entry found once, to be opened again without a search by name (which reads the archive's
    // directory from its start each time: opening each of n entries by name costs n * n reads).
    struct Entry
    {
        QString name;
        qint64 size = 0; // declared uncompressed size
        quint64 directoryPosition = 0;
        quint64 number = 0;
    };
    // Every entry, in the archive's order, in one pass.
    QVector<Entry> entries();
    bool openFile(const Entry &entry);

private:
    bool m_Debug = false;
    // minizip's case-sensitivity argument of unzLocateFile: 0 compares exactly on Linux and Android.
    int m_CaseSensitivity = 0;
    // minizip's archive handle (unzFile); null while no archive is open.
    void *m_Zip = nullptr;
};
