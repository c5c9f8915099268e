/*
 * Checks the text forms, lookups and conversions of the SQL value types, using records, indexes
 * and errors built in memory, so no database is opened. SqlField, SqlIndex, SqlFieldList and
 * SqlError are each built or assigned from their Qt counterpart and then read back, mostly through
 * toString(). The two _data() slots supply rows to the tests of the same name, and the other tests
 * build their own input. The expected strings pin the exact output, so a change in wording or
 * spacing there has to be repeated here.
 */
#include "SqlError.h"
#include "SqlField.h"
#include "SqlFieldList.h"
#include "SqlIndex.h"
#include "SqlIndexField.h"
#include "SqlUtility.h"

#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

// QTest::addColumn and QFETCH keep the error in a QVariant-style table cell, which needs QSqlError
// to be a declared metatype.
Q_DECLARE_METATYPE(QSqlError)

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before fieldText() and then calls that test once for each row. The number
    // in parentheses is the QVariant::Type value, such as 2 for Int. Type names do not follow one
    // style: a QByteArray reads "blob", while a date-time keeps the class name QDateTime.
    void fieldText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("text");
        QTest::newRow("int") << int(QVariant::Int) << "int"
                             << "SqlField:id type:int (2) length:-1 precision:-1";
        QTest::newRow("string") << int(QVariant::String) << "string"
                                << "SqlField:id type:string (10) length:-1 precision:-1";
        QTest::newRow("blob") << int(QVariant::ByteArray) << "blob"
                              << "SqlField:id type:blob (12) length:-1 precision:-1";
        QTest::newRow("double") << int(QVariant::Double) << "double"
                                << "SqlField:id type:double (6) length:-1 precision:-1";
        QTest::newRow("qlonglong") << int(QVariant::LongLong) << "qlonglong"
                                   << "SqlField:id type:qlonglong (4) length:-1 precision:-1";
        QTest::newRow("date-time") << int(QVariant::DateTime) << "QDateTime"
                                   << "SqlField:id type:QDateTime (16) length:-1 precision:-1";
        QTest::newRow("invalid") << int(QVariant::Invalid) << ""
                                 << "SqlField: invalid";
    }

    void fieldText()
    {
        QFETCH(int, type);
        QFETCH(QString, typeName);
        QFETCH(QString, text);
        // The field is named "id" in the invalid row too, yet its expected text is just "SqlField:
        // invalid": without a type the name is left out.
        const SqlField field(QStringLiteral("id"), QVariant::Type(type));
        QCOMPARE(field._typeName(), typeName);
        QCOMPARE(field.toString(), text);
        QCOMPARE(field._type(), type);
    }

    void fieldProperties()
    {
        QSqlField source(QStringLiteral("n"), QVariant::Int);
        source.setLength(10);
        source.setPrecision(2);
        source.setRequired(true);
        source.setDefaultValue(7);
        source.setAutoValue(true);
        // Length and precision show up in the text. The required flag, default value and
        // auto-value flag do not, so they are checked through their accessors.
        const SqlField field(source);
        QCOMPARE(field.toString(), QStringLiteral("SqlField:n type:int (2) length:10 precision:2"));
        QCOMPARE(field._requiredStatus(), SqlField::Required);
        QCOMPARE(field.defaultValue().toInt(), 7);
        QVERIFY(field.isAutoValue());
        QCOMPARE(SqlField()._requiredStatus(), SqlField::Unknown);
    }

    void indexFields()
    {
        QSqlIndex source(QStringLiteral("cursor"), QStringLiteral("key"));
        source.append(QSqlField(QStringLiteral("a"), QVariant::Int));
        // The second argument marks the field as descending; "a" is appended without it and stays
        // ascending.
        source.append(QSqlField(QStringLiteral("b"), QVariant::String), true);
        SqlIndex index(source);
        QCOMPARE(index.count(), 2);
        QCOMPARE(index.field(0).isDescending(), false);
        QCOMPARE(index.field(QStringLiteral("b")).isDescending(), true);
        QCOMPARE(index.field(1).toString(),
            QStringLiteral("SqlIndexField:b type:string (10) length:-1 precision:-1"));
        // Positions outside the index, above or below, must yield an invalid field or an empty
        // name.
        QCOMPARE(index.field(5).toString(), QStringLiteral("SqlIndexField: invalid"));
        QCOMPARE(index.field(-1).isDescending(), false);
        QCOMPARE(index.fieldName(5), QString());
        QCOMPARE(index.indexOf(QStringLiteral("nope")), -1);

        // The spy starts only now, so the count of 1 belongs to the assignment below: replacing
        // the contents signals once, even when the new index is empty.
        QSignalSpy changed(&index, &SqlIndex::changed);
        index = QSqlIndex();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(index.count(), 0);
    }

    void fieldList()
    {
        QSqlRecord record;
        record.append(QSqlField(QStringLiteral("a"), QVariant::Int));
        record.append(QSqlField(QStringLiteral("b"), QVariant::String));
        record.append(QSqlField(QStringLiteral("c"), QVariant::ByteArray));
        SqlFieldList list;
        QSignalSpy changed(&list, &SqlFieldList::changed);
        list = record;
        // Assigning the same record again must replace the fields, not append them: the count
        // stays 3 instead of growing to 6. The signal still comes both times, as there is no check
        // for equal content.
        list = record;
        QCOMPARE(changed.count(), 2);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.field(2)._typeName(), QStringLiteral("blob"));
        QCOMPARE(list.field(QStringLiteral("b")).name(), QStringLiteral("b"));
        QCOMPARE(list.field(99).toString(), QStringLiteral("SqlField: invalid"));
        QCOMPARE(list.field(QStringLiteral("nope")).isValid(), false);
        QCOMPARE(list.fieldName(99), QString());
        QCOMPARE(list.indexOf(QStringLiteral("nope")), -1);
        QCOMPARE(list.indexOf(QStringLiteral("c")), 2);
    }

    // With both texts set, the database text comes first, joined to the driver text by a space;
    // with the driver text alone, no space is added. The number is the native error code as an
    // integer, "1" giving 1, and -1 when there is no code.
    void errorText_data()
    {
        QTest::addColumn<QSqlError>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("none") << QSqlError() << "SqlError: invalid" << -1;
        QTest::newRow("statement") << QSqlError(QStringLiteral("driver says"), QStringLiteral("db says"),
            QSqlError::StatementError, QStringLiteral("1"))
                                   << "SqlError:2 text:db says driver says databaseText:db says "
                                      "driverText:driver says nativeErrorCode:1"
                                   << 1;
        QTest::newRow("connection") << QSqlError(QStringLiteral("d"), QString(), QSqlError::ConnectionError)
                                    << "SqlError:1 text:d databaseText: driverText:d nativeErrorCode:" << -1;
    }

    void errorText()
    {
        QFETCH(QSqlError, error);
        QFETCH(QString, text);
        QFETCH(int, number);
        const SqlError value(error);
        QCOMPARE(value.toString(), text);
        QCOMPARE(value.number(), number);
        // An invalid error must turn into an invalid variant, and a real one into a variant that
        // holds the SqlError itself.
        QCOMPARE(value.toVariant().isValid(), error.isValid());
        if (error.isValid()) {
            QCOMPARE(value.toVariant().userType(), qMetaTypeId<SqlError>());
            QCOMPARE(value.toVariant().value<SqlError>().text(), error.text());
        }
    }

    void recordAsMap()
    {
        QSqlRecord record;
        QSqlField first(QStringLiteral("id"), QVariant::Int);
        first.setValue(1);
        QSqlField name(QStringLiteral("name"), QVariant::String);
        QSqlField second(QStringLiteral("id"), QVariant::Int);
        second.setValue(3);
        record.append(first);
        record.append(name);
        record.append(QSqlField(QStringLiteral("x"), QVariant::Int));
        record.append(second);
        // Makes "name" null. The map must still have its key, with a nullptr value rather than a
        // null string.
        record.setNull(1);
        const QVariantMap map = SqlUtility::toVariantMap(record);
        // Four fields give three keys because "id" occurs twice; the later field wins, so its
        // value is 3 and not 1. QVariantMap sorts its keys, which here matches the order of the
        // record.
        QCOMPARE(map.keys(), (QStringList { "id", "name" }) + QStringList { "x" });
        QCOMPARE(map.value(QStringLiteral("id")).toInt(), 3);
        QCOMPARE(map.value(QStringLiteral("name")).userType(), int(QMetaType::Nullptr));
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
