/*
 * Checks the helpers that parse JSON and XML and that read and write files, by the value they
 * return and by the log they leave. Where a test has a log column, an empty one means that nothing
 * may be logged. LogCapture starts after the files of a test are prepared, so that it sees the
 * calls under test. Files are written to a temporary folder that each run of a test makes anew.
 */
#include "Utility.h"

#include "LogCapture.h"
#include "TestFiles.h"

#include <QDomElement>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestUtility : public QObject
{
    Q_OBJECT

private slots:
    void parseJson_data();
    void parseJson();
    void parseJsonObjectKeepsQtKeyOrder();
    void parseXml_data();
    void parseXml();
    void readFile_data();
    void readFile();
    void readDocuments();
    void writeFile_data();
    void writeFile();
    void writeJsonIsIndentedAndReadsBack();
};

void TestUtility::parseJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariantMap>("expected");
    QTest::addColumn<QString>("log");

    // Empty input is quiet, unlike the malformed texts below. readDocuments() expects the same
    // silence for a missing file.
    QTest::newRow("empty bytes, no log") << QByteArray() << QVariantMap() << QString();
    QTest::newRow("object") << QByteArray(R"({"a": 1, "b": {"c": "d"}})")
                            << QVariantMap { { "a", 1.0 }, { "b", QVariantMap { { "c", "d" } } } }
                            << QString();
    // The text is well-formed, so the parser has no error to report and the code is 0. The result
    // is still empty and logged, because only an object is accepted at the top level.
    QTest::newRow("array: code 0 at offset 0") << QByteArray("[1]") << QVariantMap() << "Error 0 Offset 0";
    // Qt 5 takes no single value as a document: a parse error, not code 0.
    QTest::newRow("single value") << QByteArray("12") << QVariantMap() << "Error 5 Offset 1";
    QTest::newRow("lone brace: the parser's code and offset")
        << QByteArray("{") << QVariantMap() << "Error 1 Offset 1";
}

void TestUtility::parseJson()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QVariantMap, expected);
    QFETCH(QString, log);

    LogCapture capture;
    QCOMPARE(Utility::parseJson(bytes), expected);
    QCOMPARE(Utility::parseJsonObject(bytes).toVariantMap(), expected);
    if (log.isEmpty()) {
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
        return;
    }
    const QStringList lines = capture.lines();
    // Both functions got the same bytes, so bad input leaves one line from each, in the order of
    // the two calls above.
    QCOMPARE(lines.size(), 2);
    // No category, debug level, the function's signature first.
    QVERIFY2(lines.at(0).startsWith(
                 "default|debug|static QVariantMap Utility::parseJson(const QByteArray&) Error"),
        qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(
                 "default|debug|static QJsonObject Utility::parseJsonObject(const QByteArray&) Error"),
        qPrintable(lines.at(1)));
    QVERIFY2(lines.at(0).contains(log), qPrintable(lines.at(0)));
}

// The text starts with zeta, but QJsonObject keeps its keys sorted. The order of the text is lost,
// and callers cannot rely on it.
void TestUtility::parseJsonObjectKeepsQtKeyOrder()
{
    const QJsonObject object = Utility::parseJsonObject(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    QCOMPARE(object.keys(), QStringList({ "alpha", "mid", "zeta" }));
}

// The last row crosses the bound at reference 1049, as 4194304 / 4000 is about 1048.6. Its text
// stays below a million bytes, since 300000 references take three bytes each, so a check of the
// input's size would not catch it. It is also the one row that expects a warning; the other
// failures are debug lines.
void TestUtility::parseXml_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("level");

    QTest::newRow("document") << QByteArray("<?xml version=\"1.0\"?><CacheInfo><a>1</a></CacheInfo>")
                              << "CacheInfo" << QStringList() << QString();
    QTest::newRow("empty") << QByteArray() << QString()
                           << QStringList { "unexpected end of file", "Line:", "Column:" } << "debug";
    QTest::newRow("unclosed element")
        << QByteArray("<a><b></a>") << QString() << QStringList { "Line: 1", "Column:" } << "debug";
    // One entity of 4,000 characters referenced 300,000 times: 1.2 billion characters, which aborted.
    QTest::newRow("entities beyond the bound")
        << "<!DOCTYPE CacheInfo [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><CacheInfo>"
            + QByteArray("&e;").repeated(300000) + "</CacheInfo>"
        << QString() << QStringList { "Entity references expand to more than 4194304 characters" }
        << "warning";
}

void TestUtility::parseXml()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, root);
    QFETCH(QStringList, log);
    QFETCH(QString, level);

    LogCapture capture;
    const QDomDocument document = Utility::parseXml(bytes);
    // An empty root in the row stands for a null document, whose root element is null as well and
    // has an empty tag name.
    QCOMPARE(document.isNull(), root.isEmpty());
    QCOMPARE(document.documentElement().tagName(), root);
    if (log.isEmpty()) {
        QVERIFY(capture.lines().isEmpty());
        return;
    }
    QCOMPARE(capture.lines().size(), 1);
    const QString line = capture.lines().constFirst();
    QVERIFY2(
        line.startsWith("default|" + level + "|static QDomDocument Utility::parseXml(const QByteArray&) "),
        qPrintable(line));
    for (const QString &part : log)
        QVERIFY2(line.contains(part), qPrintable(line));
}

// A size of -1 asks for the whole file. Any size given here is a demand and not an upper limit: 2
// of 4 bytes give the first two, 4 give the file, but 10 fail with an empty result instead of a
// short one. A missing file and an empty one both give empty bytes without a log, so this function
// does not tell them apart.
void TestUtility::readFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("log");

    QTest::newRow("whole file") << "four.bin" << -1 << QByteArray("abcd") << QString();
    QTest::newRow("first bytes") << "four.bin" << 2 << QByteArray("ab") << QString();
    QTest::newRow("exact size") << "four.bin" << 4 << QByteArray("abcd") << QString();
    QTest::newRow("more than the file")
        << "four.bin" << 10 << QByteArray()
        << "default|critical|"
           "static QByteArray Utility::readFile(const QString&, int) Error reading:";
    // 0x7ffffff0 is 2147483632, just below the largest int, and has to end like the 10 in the row
    // above.
    QTest::newRow("far more than the file") << "four.bin" << 0x7ffffff0 << QByteArray() << "Error reading:";
    QTest::newRow("missing: no log") << "missing.bin" << -1 << QByteArray() << QString();
    QTest::newRow("empty file: no log") << "empty.bin" << -1 << QByteArray() << QString();
    // The path exists but cannot be opened as a file, which is logged, while a path that does not
    // exist is not.
    QTest::newRow("a folder cannot be opened") << "folder" << -1 << QByteArray() << "Error opening:";
}

void TestUtility::readFile()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    QFETCH(QString, log);

    QTemporaryDir dir;
    TestFiles::writeFile(dir.filePath("four.bin"), "abcd");
    TestFiles::writeFile(dir.filePath("empty.bin"), QByteArray());
    QVERIFY(QDir(dir.path()).mkdir("folder"));

    LogCapture capture;
    const QByteArray bytes = Utility::readFile(dir.filePath(name), size);
    QCOMPARE(bytes, expected);
    if (log.isEmpty()) {
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    } else {
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY2(capture.lines().constFirst().contains(log), qPrintable(capture.lines().constFirst()));
        QVERIFY(capture.lines().constFirst().contains(dir.filePath(name)));
    }
}

void TestUtility::readDocuments()
{
    QTemporaryDir dir;
    TestFiles::writeFile(dir.filePath("a.json"), R"({"name": "Roads", "levels": [0, 1]})");
    TestFiles::writeFile(dir.filePath("a.xml"), "<root><title>T</title></root>");
    TestFiles::writeFile(dir.filePath("bad.json"), "{");

    LogCapture capture;
    QCOMPARE(Utility::readJson(dir.filePath("a.json")).value("name").toString(), QString("Roads"));
    QCOMPARE(Utility::readJsonObject(dir.filePath("a.json")).value("levels").toArray().size(), 2);
    QCOMPARE(Utility::readXml(dir.filePath("a.xml")).documentElement().firstChildElement("title").text(),
        QString("T"));
    QVERIFY(capture.lines().isEmpty());

    // A missing file is no JSON to parse: nothing logged. The XML parser still sees no content.
    QVERIFY(Utility::readJson(dir.filePath("missing.json")).isEmpty());
    QVERIFY(Utility::readJsonObject(dir.filePath("missing.json")).isEmpty());
    QVERIFY(capture.lines().isEmpty());
    QVERIFY(Utility::readXml(dir.filePath("missing.xml")).isNull());
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().constFirst().contains("unexpected end of file"));
    // The XML line above is dropped, so that the last check looks at what bad.json leaves.
    capture.clear();
    QVERIFY(Utility::readJson(dir.filePath("bad.json")).isEmpty());
    QVERIFY(capture.contains("Error 1 Offset 1"));
}

void TestUtility::writeFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("expected");

    QTest::newRow("new file") << "new.bin" << true;
    // The old file holds 100 bytes and the new content 11, so without truncation 89 old bytes
    // would follow it.
    QTest::newRow("existing file: whole content replaced") << "old.bin" << true;
    QTest::newRow("missing folder") << "missing/new.bin" << false;
    // The device takes the bytes into QFile's buffer and refuses them when they are written out.
    QTest::newRow("full device") << "/dev/full" << false;
}

void TestUtility::writeFile()
{
    QFETCH(QString, path);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    TestFiles::writeFile(dir.filePath("old.bin"), QByteArray(100, 'x'));
    // An absolute path is taken as it stands, so that /dev/full means the Linux device and not a
    // file in the temporary folder.
    const QString target = path.startsWith('/') ? path : dir.filePath(path);

    LogCapture capture;
    QCOMPARE(Utility::writeFile(target, "new content"), expected);
    // A failed write is told by the return value alone: the rows that expect false must not log
    // either.
    QVERIFY(capture.lines().isEmpty());
    if (expected) {
        // Read back with QFile itself, so that a mistake in Utility::readFile() could not hide one
        // in writeFile().
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("new content"));
    }
}

void TestUtility::writeJsonIsIndentedAndReadsBack()
{
    QTemporaryDir dir;
    const QVariantMap map { { "name", "City" }, { "nested", QVariantMap { { "level", 3 } } } };
    QVERIFY(Utility::writeJson(dir.filePath("map.json"), map));
    QCOMPARE(Utility::readJson(dir.filePath("map.json")).value("nested").toMap().value("level").toInt(), 3);
    const QByteArray text = Utility::readFile(dir.filePath("map.json"));
    // Compared byte for byte: four spaces for each level, keys in sorted order and a newline at
    // the end.
    QCOMPARE(
        text, QByteArray("{\n    \"name\": \"City\",\n    \"nested\": {\n        \"level\": 3\n    }\n}\n"));

    QVERIFY(Utility::writeJsonObject(dir.filePath("object.json"), QJsonObject { { "a", true } }));
    QCOMPARE(Utility::readFile(dir.filePath("object.json")), QByteArray("{\n    \"a\": true\n}\n"));
    // The missing parent folder is not created on the way; the write fails instead.
    QVERIFY(!Utility::writeJsonObject(dir.filePath("missing/object.json"), QJsonObject { { "a", true } }));
}

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
