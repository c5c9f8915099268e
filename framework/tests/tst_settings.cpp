/*
 * Runs Settings and SettingsBase against real INI and JSON files in one temporary directory and
 * checks what is stored, what is read back and what reaches the log. Tests often store through the
 * plain QSettings methods and read through the class under test, or the other way round, so that
 * one side's rules cannot hide the other's. Inner scopes matter: a settings object writes its
 * pending changes when it is destroyed, and the file is inspected after that. The permission rows
 * switch on an emulated Android, whose state is reset after each row.
 */
#include "AndroidTestHooks.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "Settings.h"
#include "SettingsBase.h"
#include "TestPermissions.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with expected content also fails when the file is missing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly truncates, so the old content is replaced rather than extended. The file is closed on
// return, before the caller opens it through a settings object.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One value per access that the permission rows exercise; permissions() has a matching case for
// each. The values starting with Base go through SettingsBase, the others through Settings.
enum class Access {
    OpenIni,
    OpenJson,
    BaseOpenIni,
    Value,
    SetValue,
    SetBlankValue,
    Remove,
    Contains,
    BaseValue,
    BaseSetValue,
    BaseGroupValue
};

} // namespace

// Needed for the enum to travel through a test data column, and it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Access)

using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every other test puts its files here, so an unusable directory stops the run at once
        // instead of failing each test.
        QVERIFY(m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_settings"));
        // Sends settings that are opened by organization and application name to the temporary
        // directory, away from the user's own. This must come before any such object is created,
        // because setPath() does not affect existing ones. Calling jsonFormat() here also
        // registers the format.
        for (QSettings::Format format :
            { QSettings::NativeFormat, QSettings::IniFormat, Settings::jsonFormat() }) {
            QSettings::setPath(format, QSettings::UserScope, m_dir.path());
            QSettings::setPath(format, QSettings::SystemScope, m_dir.path());
        }
    }

    // Runs after each data row, also after a failed one, so emulated permissions do not leak into
    // the next.
    void cleanup() { TestHooks::reset(); }

    // Gives each function and row its own JSON file, so that leftovers and backups of one row
    // cannot disturb another. The row "leading NUL" of damagedJsonIsKept gets
    // "damagedJsonIsKept-leading-NUL.json"; a function without rows gets an empty second part, as
    // in "jsonLayout-.json".
    void init()
    {
        m_file = m_dir.filePath(QStringLiteral("%1-%2.json")
                                    .arg(QLatin1String(QTest::currentTestFunction()),
                                        QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-')));
    }

    void jsonFormatRegistersOnce()
    {
        const QSettings::Format format = Settings::jsonFormat();
        // Custom formats are numbered above InvalidFormat, which is what registerFormat() returns
        // when it fails.
        QVERIFY(format > QSettings::InvalidFormat);
        QCOMPARE(Settings::jsonFormat(), format);
    }

    void baseValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");

        const QVariant fallback(QStringLiteral("default"));
        QTest::newRow("text") << QVariant(" x ") << QVariant(" x ");
        // Text of nothing but blanks counts as no value, while " x " above keeps its blanks and
        // the number 0 below is a value like any other.
        QTest::newRow("blank text") << QVariant("  ") << fallback;
        QTest::newRow("number") << QVariant(0) << QVariant(0);
        QTest::newRow("list of two strings")
            << QVariant(QStringList { "a", "b" }) << QVariant(QStringList { "a", "b" });
        QTest::newRow("list") << QVariant(QVariantList { 1, "x" }) << QVariant(QVariantList { 1, "x" });
        QTest::newRow("map") << QVariant(QVariantMap { { "k", 1 } }) << QVariant(QVariantMap { { "k", 1 } });
        QTest::newRow("missing") << QVariant() << fallback;
    }

    void baseValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);

        SettingsBase settings(m_dir.filePath(QStringLiteral("base.ini")), QSettings::IniFormat);
        // The rows share base.ini, so the previous row's key has to go; the "missing" row relies
        // on it.
        settings.clear();
        // Stored through QSettings directly, since SettingsBase::setValue() would remove blank
        // text and the read side would never meet it.
        if (stored.isValid())
            settings.QSettings::setValue(QStringLiteral("k"), stored);
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("k"), QStringLiteral("default")), expected);

        // The same after a round trip through the file.
        SettingsBase reread(settings.path(), QSettings::IniFormat);
        // Compared as text and as a string list, so the result does not depend on the type that
        // comes back. A list of two strings converts to empty text, so its items are checked by
        // the second comparison alone.
        QCOMPARE(
            reread.value(QStringLiteral("k"), QStringLiteral("default")).toString(), expected.toString());
        QCOMPARE(reread.value(QStringLiteral("k"), QStringLiteral("default")).toStringList(),
            expected.toStringList());
    }

    void baseSetValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<bool>("stored");

        QTest::newRow("text") << QVariant("x") << QVariant() << true;
        QTest::newRow("null") << QVariant() << QVariant() << false;
        // A value equal to its default is not kept in the file: reading with the same default
        // gives 5 anyway.
        QTest::newRow("equal to default") << QVariant(5) << QVariant(5) << false;
        QTest::newRow("differs from default") << QVariant(6) << QVariant(5) << true;
        QTest::newRow("blank text") << QVariant(" \t") << QVariant() << false;
        QTest::newRow("list of two strings") << QVariant(QStringList { "a", "b" }) << QVariant() << true;
        QTest::newRow("empty list") << QVariant(QVariantList()) << QVariant() << false;
        QTest::newRow("map") << QVariant(QVariantMap { { "k", 1 } }) << QVariant() << true;
    }

    void baseSetValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, defaultValue);
        QFETCH(bool, stored);

        SettingsBase settings(m_dir.filePath(QStringLiteral("base.ini")), QSettings::IniFormat);
        // With an earlier value in place, a rejected value shows up as a removed key. Merely
        // skipping the write would leave "before" behind and fail the contains() check.
        settings.QSettings::setValue(QStringLiteral("k"), QStringLiteral("before"));
        settings.setValue(QStringLiteral("k"), value, defaultValue);
        QCOMPARE(settings.contains(QStringLiteral("k")), stored);
        if (stored)
            QCOMPARE(settings.QSettings::value(QStringLiteral("k")), value);
    }

    void baseGroups()
    {
        SettingsBase settings(m_dir.filePath(QStringLiteral("groups.ini")), QSettings::IniFormat);
        settings.setGroupValue(QStringLiteral("g"), QStringLiteral("k"), 1);
        // setGroupValue() must leave the current group as it found it; otherwise the absolute key
        // "g/k" would be looked up below "g".
        QVERIFY(settings.group().isEmpty());
        QCOMPARE(settings.QSettings::value(QStringLiteral("g/k")), QVariant(1));
        QCOMPARE(settings.groupValue(QStringLiteral("g"), QStringLiteral("k"), 0), QVariant(1));
        QCOMPARE(settings.groupValue(QStringLiteral("g"), QStringLiteral("missing"), 7), QVariant(7));
        QVERIFY(settings.group().isEmpty());

        // Blank text removes the key inside the group too, as it does in setValue().
        settings.setGroupValue(QStringLiteral("g"), QStringLiteral("k"), QStringLiteral(" "));
        QVERIFY(!settings.contains(QStringLiteral("g/k")));
    }

    void sectionsThatExtendAnother_data()
    {
        QTest::addColumn<bool>("base");
        QTest::addColumn<QByteArray>("content");

        // Qt alone reads a/z as missing in both files until something rewrites them.
        const QByteArray subsection("[a]\nz=1\n[a\\b]\nk=2\n");
        // The backslash stands at the end of the line inside the brackets, so the closing bracket
        // follows only on the next line. The intact section "a" after it must still be read.
        const QByteArray damaged("[a\\\nx=3]\n[a]\nz=1\n");
        QTest::newRow("subsection") << false << subsection;
        QTest::newRow("damaged section line") << false << damaged;
        QTest::newRow("base: subsection") << true << subsection;
        QTest::newRow("base: damaged section line") << true << damaged;
    }

    void sectionsThatExtendAnother()
    {
        QFETCH(bool, base);
        QFETCH(QByteArray, content);
        // The same checks run for both classes, as neither may lose "a/z".
        if (base)
            checkSections<SettingsBase>(content);
        else
            checkSections<Settings>(content);
    }

    void colorValues_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");

        // An opaque colour is written as #rrggbb. Any other alpha goes in front as two hex digits:
        // 128 gives "80", and even 254 is written, as "fe", rather than rounded to opaque.
        QTest::newRow("opaque red") << QColor(255, 0, 0) << "#ff0000";
        QTest::newRow("red at alpha 128") << QColor(255, 0, 0, 128) << "#80ff0000";
        QTest::newRow("alpha 254") << QColor(0, 0, 255, 254) << "#fe0000ff";
    }

    void colorValues()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);

        // Both classes write to the same file in turn, under different keys. The second write must
        // keep the first one's member, and both must produce the same text.
        SettingsBase base(m_file, Settings::jsonFormat());
        base.setColorValue(QStringLiteral("base"), color);
        base.sync();

        Settings settings(m_file, Settings::jsonFormat());
        settings.setColorValue(QStringLiteral("color"), color);
        settings.sync();

        const QJsonObject object = QJsonDocument::fromJson(fileBytes(m_file)).object();
        QCOMPARE(object.value("base").toString(), text);
        QCOMPARE(object.value("color").toString(), text);

        Settings reread(m_file, Settings::jsonFormat());
        QCOMPARE(reread.colorValue(QStringLiteral("color"), Qt::green), color);
        // The default stands in for a missing key.
        QCOMPARE(reread.colorValue(QStringLiteral("missing"), Qt::green), QColor(Qt::green));
    }

    void colorValueOfOtherText()
    {
        Settings settings(m_dir.filePath(QStringLiteral("color.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("named"), QStringLiteral("blue"));
        settings.setValue(QStringLiteral("bad"), QStringLiteral("no colour"));
        QCOMPARE(settings.colorValue(QStringLiteral("named")), QColor(Qt::blue));
        // The default replaces a missing key, not an unreadable one: text that names no colour
        // gives an invalid QColor even though green was offered.
        QVERIFY(!settings.colorValue(QStringLiteral("bad"), Qt::green).isValid());
    }

    void value_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("expected");

        const QVariant fallback(QStringLiteral("default"));
        QTest::newRow("text kept untrimmed") << QVariant(" x ") << QVariant(" x ");
        QTest::newRow("blank text") << QVariant("  ") << fallback;
        QTest::newRow("list of two strings")
            << QVariant(QStringList { "a", "b" }) << QVariant(QStringList { "a", "b" });
        // Zero and false are values, not gaps, so they must not give way to the default.
        QTest::newRow("zero") << QVariant(0) << QVariant(0);
        QTest::newRow("false") << QVariant(false) << QVariant(false);
        QTest::newRow("missing") << QVariant() << fallback;
    }

    void value()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);

        Settings settings(m_dir.filePath(QStringLiteral("values.ini")), QSettings::IniFormat);
        settings.clear();
        if (stored.isValid())
            settings.QSettings::setValue(QStringLiteral("k"), stored);
        // The comparison is made on the QVariant itself, so a list must come back as a list and
        // not as joined text.
        QCOMPARE(settings.value(QStringLiteral("k"), QStringLiteral("default")), expected);
    }

    void setValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<bool>("stored");

        QTest::newRow("number") << QVariant(5) << QVariant() << true;
        // The variants are compared by numeric value, so the integer 5 equals the default 5.0 and
        // is not stored.
        QTest::newRow("number equal to default") << QVariant(5) << QVariant(5.0) << false;
        QTest::newRow("number, other default") << QVariant(5) << QVariant(4) << true;
        QTest::newRow("two blanks") << QVariant("  ") << QVariant() << false;
        QTest::newRow("invalid") << QVariant() << QVariant() << false;
        // A variant that holds nullptr is valid, unlike QVariant(), so a mere isValid() check
        // would let it through.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << QVariant() << false;
        QTest::newRow("list of two strings") << QVariant(QStringList { "a", "b" }) << QVariant() << true;
    }

    void setValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, defaultValue);
        QFETCH(bool, stored);

        Settings settings(m_dir.filePath(QStringLiteral("values.ini")), QSettings::IniFormat);
        // The earlier value makes the rows that store nothing prove a removal. It is set before
        // the spy exists and through QSettings, so it cannot be counted.
        settings.QSettings::setValue(QStringLiteral("k"), QStringLiteral("before"));
        QSignalSpy spy(&settings, &Settings::valueChanged);

        settings.setValue(QStringLiteral("k"), value, defaultValue);
        QCOMPARE(settings.contains(QStringLiteral("k")), stored);
        // valueChanged() goes out once for a stored value; the removal that replaces a rejected
        // value does not emit it.
        QCOMPARE(spy.count(), stored ? 1 : 0);
        if (stored) {
            QCOMPARE(spy.first().first().toString(), QStringLiteral("k"));
            QCOMPARE(settings.value(QStringLiteral("k")), value);
        } else {
            // With the key gone the read falls back to its default "d"; "before" would appear here
            // if the removal had been skipped.
            QCOMPARE(settings.value(QStringLiteral("k"), QStringLiteral("d")), QVariant(QStringLiteral("d")));
        }
    }

    void typedValues()
    {
        {
            Settings settings(m_file, Settings::jsonFormat());
            settings.setValue(QStringLiteral("n"), 3);
            settings.setValue(QStringLiteral("b"), true);
        }
        // The first object has been destroyed and has written its file, so these reads go through
        // a new object.
        Settings settings(m_file, Settings::jsonFormat());
        QCOMPARE(settings.numberValue(QStringLiteral("n")), 3.0);
        QCOMPARE(settings.numberValue(QStringLiteral("missing"), 1.5), 1.5);
        QVERIFY(settings.boolValue(QStringLiteral("b")));
        QVERIFY(!settings.boolValue(QStringLiteral("missing")));
        QVERIFY(settings.boolValue(QStringLiteral("missing"), true));

        settings.setValue(QStringLiteral("g/x"), 1);
        // Removing a group name also removes the keys below it, so "g/x" goes although "g" itself
        // was never set.
        settings.remove(QStringLiteral("g"));
        QVERIFY(!settings.contains(QStringLiteral("g/x")));
    }

    void jsonLayout()
    {
        {
            Settings settings(m_file, Settings::jsonFormat());
            QCOMPARE(settings.path(), m_file);
            settings.setValue(QStringLiteral("g/c"), QStringLiteral("c"));
            settings.setValue(QStringLiteral("a"), 1);
            // The open group is part of the key that gets written, so "b" ends up as "g/b" next to
            // the "g/c" written by its full name.
            settings.beginGroup(QStringLiteral("g"));
            settings.setValue(QStringLiteral("b"), QVariantList { true, QStringLiteral("x") });
            settings.endGroup();
        }

        const QByteArray bytes = fileBytes(m_file);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        // Groups do not become nested objects: the slash stays in the member name and every key is
        // a direct member of the root.
        QCOMPARE(document.object().keys(), (QStringList { "a", "g/b", "g/c" }));
        // Written in that order, indented, one member per line.
        const int a = bytes.indexOf("\n    \"a\": 1,\n");
        const int b = bytes.indexOf("\n    \"g/b\": [");
        const int c = bytes.indexOf("\n    \"g/c\": \"c\"\n");
        QVERIFY2(a > 0 && a < b && b < c, bytes.constData());
        QCOMPARE(document.object().value("g/b").toArray().at(1).toString(), QStringLiteral("x"));
    }

    void jsonNulls()
    {
        QVERIFY(writeBytes(m_file, R"({"m": {"x": null}, "l": [null], "n": null, "s": "Null"})"));
        Settings settings(m_file, Settings::jsonFormat());
        // Nulls inside a map or a list keep their place and type, so a container is not changed by
        // being read.
        QCOMPARE(settings.value(QStringLiteral("m")).toMap().value("x").userType(), int(QMetaType::Nullptr));
        QCOMPARE(settings.value(QStringLiteral("l")).toList().value(0).userType(), int(QMetaType::Nullptr));
        // A null at the top level reads as "no value" and yields the default 4, yet the key itself
        // still counts as present.
        QCOMPARE(settings.value(QStringLiteral("n"), 4), QVariant(4));
        QVERIFY(settings.contains(QStringLiteral("n")));
    }

    void damagedJsonIsKept_data()
    {
        // The keys column lists what remains readable in spite of the damage; it is empty where
        // nothing does.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("invalid") << QByteArray("{\"a\": 1,") << QStringList();
        // Well-formed JSON, but settings need an object at the root, so this counts as damaged
        // too.
        QTest::newRow("array") << QByteArray("[1, 2]") << QStringList();
        QTest::newRow("text") << QByteArray("precious notes") << QStringList();
        // What decodes is still read; the backup keeps the bytes that do not.
        QTest::newRow("invalid UTF-8 in a string")
            << QByteArray("{\"name\": \"Caf\xe9\"}") << QStringList { QStringLiteral("name") };
        // The explicit lengths keep the NUL bytes in the array; without them the literal would end
        // at the first NUL. Here that is 1 + 8 = 9 bytes, and below 8 + 1 + 4 = 13.
        QTest::newRow("leading NUL") << QByteArray("\0{\"a\": 1}", 9) << QStringList();
        QTest::newRow("NUL after the object") << QByteArray("{\"a\": 1}\0junk", 13) << QStringList { "a" };
    }

    void damagedJsonIsKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        QVERIFY(writeBytes(m_file, content));

        LogCapture log;
        {
            Settings settings(m_file, Settings::jsonFormat());
            // Opening a damaged file must yield just the readable keys, before anything is
            // written.
            QCOMPARE(settings.allKeys(), keys);
            settings.setValue(QStringLiteral("k"), QStringLiteral("v"));
        }

        // Exactly one warning for the whole life of the object: opening, setting and the final
        // write together must not repeat it.
        QCOMPARE(log.matching(QStringLiteral("Terrik.Corvala.File|warning|")).size(), 1);
        QVERIFY(log.contains(QStringLiteral("kept as \"%1.bak\"").arg(m_file)));
        // The backup holds the original bytes unchanged, including those that could not be
        // decoded, while the file itself is now valid JSON with the new key.
        QCOMPARE(fileBytes(m_file + QStringLiteral(".bak")), content);
        QCOMPARE(
            QJsonDocument::fromJson(fileBytes(m_file)).object().value("k").toString(), QStringLiteral("v"));

        // A second damaged file does not replace the first backup.
        QVERIFY(writeBytes(m_file, "second"));
        {
            Settings settings(m_file, Settings::jsonFormat());
            settings.setValue(QStringLiteral("k"), QStringLiteral("w"));
        }
        QCOMPARE(fileBytes(m_file + QStringLiteral(".bak")), content);
        // Backup names count up: ".bak" is taken, so the next one is ".2.bak".
        QCOMPARE(fileBytes(m_file + QStringLiteral(".2.bak")), QByteArray("second"));
    }

    void integersStayExact_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // A double holds every integer up to 2^53 = 9007199254740992 exactly. Passed through a
        // double, the value one above it would come back as 9007199254740992, and the largest
        // 64-bit integer as 9223372036854775808.
        QTest::newRow("above 2^53") << QByteArray("9007199254740993");
        QTest::newRow("below -2^53") << QByteArray("-9007199254740993");
        QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807");
        QTest::newRow("2^53") << QByteArray("9007199254740992");
    }

    // Writing another key rewrites the whole file: every integer the file holds exactly stays exact.
    void integersStayExact()
    {
        QFETCH(QByteArray, stored);
        // The number is placed at the top level and inside a list in an object, because nested
        // values must stay exact too.
        QVERIFY(writeBytes(m_file, "{\"big\": " + stored + ", \"nested\": {\"list\": [" + stored + "]}}"));
        {
            Settings settings(m_file, Settings::jsonFormat());
            QCOMPARE(settings.value(QStringLiteral("big")).toLongLong(), stored.toLongLong());
            settings.setValue(QStringLiteral("other"), 1);
        }
        const QByteArray written = fileBytes(m_file);
        // Looks at the bytes, since parsing the file again could round the number and hide a
        // difference. The comma follows because "nested" and "other" come after "big".
        QVERIFY2(written.contains("\"big\": " + stored + ",\n"), written.constData());
        // The only item of the list, so it stands on its own line without a comma.
        QVERIFY2(written.contains("        " + stored + "\n"), written.constData());
        QVERIFY(!QFile::exists(m_file + QStringLiteral(".bak")));

        Settings reread(m_file, Settings::jsonFormat());
        QCOMPARE(reread.value(QStringLiteral("big")).toLongLong(), stored.toLongLong());
        QCOMPARE(reread.value(QStringLiteral("nested")).toMap().value("list").toList().value(0).toLongLong(),
            stored.toLongLong());
    }

    void emptyFilesAreNotDamaged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("blank") << QByteArray(" \n");
        QTest::newRow("missing") << QByteArray();
    }

    void emptyFilesAreNotDamaged()
    {
        QFETCH(QByteArray, content);
        // A null array stands for "no file at all"; the blank row is not null and is written.
        if (!content.isNull())
            QVERIFY(writeBytes(m_file, content));

        LogCapture log;
        {
            Settings settings(m_file, Settings::jsonFormat());
            QVERIFY(settings.allKeys().isEmpty());
            settings.setValue(QStringLiteral("k"), 1);
        }
        // There is nothing worth keeping in these files, so neither a warning nor a backup may
        // appear, and the first write simply creates the content.
        QVERIFY(log.matching(QStringLiteral("|warning|")).isEmpty());
        QVERIFY(!QFile::exists(m_file + QStringLiteral(".bak")));
        QCOMPARE(QJsonDocument::fromJson(fileBytes(m_file)).object().value("k").toInt(), 1);
    }

    void permissions_data()
    {
        const QString read = PermissionUtility::READ_EXTERNAL_STORAGE;
        const QString write = PermissionUtility::WRITE_EXTERNAL_STORAGE;
        // Each entry gives the access, its row name, the permission it needs and the start of the
        // function signature expected in the log. That function can differ from the one called:
        // setting blank text is reported by remove(), and groupValue() by SettingsBase::value().
        TestPermissions::addRows<Access>({
            { Access::OpenIni, "open INI file", write, "Settings::Settings(const QString&" },
            { Access::BaseOpenIni, "base: open INI file", write,
                "SettingsBase::SettingsBase(const QString&" },
            { Access::Value, "value", read, "QVariant Settings::value(" },
            { Access::SetValue, "setValue", write, "void Settings::setValue(" },
            { Access::SetBlankValue, "setValue of blank text", write, "void Settings::remove(" },
            { Access::Remove, "remove", write, "void Settings::remove(" },
            { Access::Contains, "contains", read, "bool Settings::contains(" },
            { Access::BaseValue, "base: value", read, "QVariant SettingsBase::value(" },
            { Access::BaseSetValue, "base: setValue", write, "void SettingsBase::setValue(" },
            { Access::BaseGroupValue, "base: groupValue", read, "QVariant SettingsBase::value(" },
        });
        // Only the native and INI files are asked for when opened.
        QTest::newRow("android, open JSON file") << true << Access::OpenJson << write << true << QString();
    }

    // A refusal is reported on the QML channel and the access goes on; the desktop never asks.
    void permissions()
    {
        QFETCH(bool, android);
        QFETCH(Access, what);
        QFETCH(QString, permission);
        QFETCH(bool, refuses);
        // Empty when the access is expected to ask for nothing.
        QFETCH(QString, function);

        const QString ini = m_dir.filePath(QStringLiteral("permissions.ini"));
        QFile::remove(ini);
        {
            QSettings prepared(ini, QSettings::IniFormat);
            prepared.setValue(QStringLiteral("g/k"), QStringLiteral("stored"));
        }
        // Opened while the emulation is still off, so that opening these two asks for nothing and
        // the requests counted below come from the tested access alone.
        Settings settings(ini, QSettings::IniFormat);
        SettingsBase base(ini, QSettings::IniFormat);

        TestHooks::setEmulated(android);
        // The permission starts out denied, which forces a request; the answer to that request
        // then decides between the refused and the granted rows.
        TestHooks::setPermission(permission, PermissionResult::Denied);
        TestHooks::setRequestAnswer(
            permission, refuses ? PermissionResult::Denied : PermissionResult::Granted);

        LogCapture log;
        switch (what) {
        case Access::OpenIni:
            QCOMPARE(Settings(ini, QSettings::IniFormat).value(QStringLiteral("g/k")).toString(), "stored");
            break;
        case Access::OpenJson:
            // m_file does not exist in this row, so the object opens without keys.
            QVERIFY(Settings(m_file, Settings::jsonFormat()).allKeys().isEmpty());
            break;
        case Access::BaseOpenIni:
            QCOMPARE(SettingsBase(ini, QSettings::IniFormat).allKeys(), QStringList { "g/k" });
            break;
        case Access::Value:
            QCOMPARE(settings.value(QStringLiteral("g/k")).toString(), "stored");
            break;
        case Access::SetValue:
            settings.setValue(QStringLiteral("g/k"), QStringLiteral("new"));
            // Checked through QSettings, because Settings::value() would ask for the read
            // permission itself and blur the list of requests. The other writing cases do the
            // same.
            QCOMPARE(settings.QSettings::value(QStringLiteral("g/k")).toString(), "new");
            break;
        case Access::SetBlankValue:
            settings.setValue(QStringLiteral("g/k"), QStringLiteral(" "));
            QVERIFY(!settings.QSettings::contains(QStringLiteral("g/k")));
            break;
        case Access::Remove:
            settings.remove(QStringLiteral("g"));
            QVERIFY(!settings.QSettings::contains(QStringLiteral("g/k")));
            break;
        case Access::Contains:
            QVERIFY(settings.contains(QStringLiteral("g/k")));
            break;
        case Access::BaseValue:
            QCOMPARE(base.value(QStringLiteral("g/k")).toString(), "stored");
            break;
        case Access::BaseSetValue:
            base.setValue(QStringLiteral("g/k"), QStringLiteral("new"));
            QCOMPARE(base.QSettings::value(QStringLiteral("g/k")).toString(), "new");
            break;
        case Access::BaseGroupValue:
            QCOMPARE(base.groupValue(QStringLiteral("g"), QStringLiteral("k")).toString(), "stored");
            break;
        }

        const QList<QStringList> requests = TestHooks::permissionRequests();
        // A request is expected exactly when Android is emulated and the row names a function. The
        // granted rows therefore have to ask as well; they just log nothing.
        QCOMPARE(requests.isEmpty(), !android || function.isEmpty());
        // Every request must name this one permission and no other, even where the case also reads
        // a value after opening.
        for (const QStringList &request : requests)
            QCOMPARE(request, QStringList { permission });

        const QString text = TestPermissions::refusal(permission);
        const QStringList lines = log.matching(QStringLiteral("PermissionUtility::"));
        // Just a refused request leaves a trace, and a single one: an info line that names the
        // function and ends with the refusal text. On the desktop, after a grant or without a
        // request the log stays silent.
        if (android && refuses && !function.isEmpty()) {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().contains(QLatin1String("|info|")) && lines.first().contains(function)
                    && lines.first().endsWith(QLatin1Char(' ') + text),
                qPrintable(lines.first()));
        } else {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        }
    }

    void folderInsteadOfFile()
    {
        // Nothing can be read or written, but nothing breaks either.
        Settings settings(m_dir.path(), Settings::jsonFormat());
        // The write to disk fails because the path is a directory, but the object keeps the value
        // in memory; the failure shows only in status().
        settings.setValue(QStringLiteral("k"), 1);
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("k")), QVariant(1));
        QVERIFY(settings.status() != QSettings::NoError);

        // Makes a directory with the name of an INI file, so that SettingsBase meets the same
        // obstacle; reads then give the default.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini")));
        SettingsBase base(m_dir.filePath(QStringLiteral("folder.ini")), QSettings::IniFormat);
        QCOMPARE(base.value(QStringLiteral("k"), 2), QVariant(2));
        base.synchronize();
    }

private:
    // Every key in the file reads when opened, when re-read after a change, and after an unrelated write.
    template<typename Store>
    void checkSections(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("sections.ini"));
        QFile::remove(path);
        QVERIFY(writeBytes(path, content));
        // Opens a new object for each read, so the value comes through a fresh open and not from
        // one that a check already holds.
        const auto read
            = [&path](const QString &key) { return Store(path, QSettings::IniFormat).value(key).toString(); };
        QCOMPARE(read(QStringLiteral("a/z")), QStringLiteral("1"));

        Store open(path, QSettings::IniFormat);
        // Changes the file behind the back of the open object. synchronize() has to pick up the
        // new section "c" without losing "a/z" on the way.
        QVERIFY(writeBytes(path, content + "[c]\nn=4\n"));
        open.synchronize();
        QCOMPARE(open.value(QStringLiteral("a/z")).toString(), QStringLiteral("1"));
        QCOMPARE(open.value(QStringLiteral("c/n")).toString(), QStringLiteral("4"));

        {
            // The scope makes the writer save the whole file before the next read, so keys it had
            // not recognized would be lost here. Settings does the writing for both store types.
            Settings writer(path, QSettings::IniFormat);
            writer.setValue(QStringLiteral("other/k"), true);
        }
        QCOMPARE(read(QStringLiteral("a/z")), QStringLiteral("1"));
        // Only the subsection content has this key: section "a\b" is read as the group "a/b".
        if (content.contains("[a\\b]"))
            QCOMPARE(read(QStringLiteral("a/b/k")), QStringLiteral("2"));
    }

    // Shared by all tests and deleted with the test object, so fixed names such as values.ini
    // carry over between rows and each test has to clear or overwrite them.
    QTemporaryDir m_dir;
    // Path of the current row's JSON file, set by init(); the file does not exist until a test
    // writes it.
    QString m_file;
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
