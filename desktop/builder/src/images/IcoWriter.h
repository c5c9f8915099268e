#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Writes one ICO file with several sizes. Qt's ICO handler stores one image per file, so each size is
// written through it on its own and the entries are joined under one directory.
class IcoWriter
{
public:
    // False when the handler cannot write the image.
    bool addImage(const QImage &image);

    int count() const { return m_entries.size(); }
    QByteArray data() const;

private:
    struct Entry
    {
        QByteArray header; // the first 8 bytes of the directory entry: size, colours, planes, bits
        QByteArray image;
    };
    QList<Entry> m_entries;
};
