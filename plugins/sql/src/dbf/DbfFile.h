#pragma once

#include "BinaryFile.h"
#include "DbfField.h"

#include <QList>
#include <QObject>

class QTextCodec;

// A dBASE table file: header, field descriptors and the place of every record. Read only.
class DbfFile : public QObject
{
    Q_OBJECT

public:
    explicit DbfFile(QObject *parent = nullptr);
    ~DbfFile() override;

    bool open(const QString &path);
    void close();
    void readHeader();

    const DbfField &field(int index) const { return m_Fields.at(index); }
    qint64 recordOffset(int index) const;
    bool seekRecord(int index);
    // The records the file holds whole: a count beyond the file's end, or a record cut short by it,
    // gives no rows of nothing.
    int availableRecordCount() const;
    // Text of the file in its language driver's code page, when Qt has a codec for it.
    QString decode(const char *data, int size) const;

    static quint16 cpidCodePage(quint8 id);
    static const char *cpidDescription(quint8 id);
    // Null when Qt has no codec for the code page.
    static QTextCodec *codecForCodePage(int codePage);

    static const quint16 m_DefaultCodePage;

    BinaryFile m_File;
    quint8 m_Version = 0;
    quint8 m_UpdateYear = 0;
    quint8 m_UpdateMonth = 0;
    quint8 m_UpdateDay = 0;
    qint32 m_RecordCount = 0;
    quint16 m_HeaderLength = 0;
    quint16 m_RecordLength = 0;
    quint8 m_LanguageDriver = 0;
    quint16 m_CodePage = m_DefaultCodePage;
    QList<DbfField> m_Fields;
    // Null: the local 8-bit codec.
    QTextCodec *m_Codec = nullptr;

signals:
    void fieldsChanged();
};
