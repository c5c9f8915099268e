#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

class DbfFile;

// One record of a DbfFile at a time. After a failed read no field reads anything: text is empty and
// every other value null.
class DbfRecord
{
public:
    explicit DbfRecord(DbfFile &file);

    void clear();
    bool read(int index);
    bool isValid() const { return m_Valid; }
    bool isDeleted() const;

    // Field i's bytes held by the record: fewer than its length (or none) when the record is short.
    const char *fieldData(int i) const;
    int fieldSize(int i) const;

    QString fieldString(int i, bool trim) const;
    bool fieldLogical(int i) const;
    double fieldDouble(int i) const;
    qint64 fieldInt(int i) const;
    QDate fieldDate(int i) const;
    bool isFieldNull(int i) const;
    QVariant value(int i) const;

    DbfFile &m_File;
    QByteArray m_Data;
    qint32 m_RecordNumber = -1;

private:
    QByteArray trimmedBytes(int i) const;

    bool m_Valid = false;
};
