/*
 * Checks two things with Qt Test: how a resource collection is rewritten from the contents of a
 * folder, and how text is escaped and filled into templates. The collection tests load a .qrc from
 * a temporary folder, have the folder added, and read the result back from disk with QDomDocument
 * or rcc. The escape tests send one text through four escapers and compare each result with its
 * own column of a data table. Tests share no files or objects, so they can run in any order.
 */
#include "ResourceFile.h"
#include "TemplateText.h"

#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::writeFile;

class tst_ResourceFile : public QObject
{
    Q_OBJECT

private slots:
    void listsTheFolderTree();
    void failures_data();
    void failures();
    void escapes_data();
    void escapes();
    void fill();

private:
    static QStringList listed(const QString &collection);
};

namespace {
// Starts with a UTF-8 byte order mark and is indented by four blanks. The rewritten file must have
// neither, so the check of its first bytes also proves that it was written anew.
const QByteArray templateCollection
    = "\xef\xbb\xbf<RCC>\n    <qresource prefix=\"/qml\">\n    </qresource>\n</RCC>\n";
}

// Reads the entries of the first qresource element, sorted so that a comparison does not depend on
// their order in the file. A file that cannot be opened gives an empty list.
QStringList tst_ResourceFile::listed(const QString &collection)
{
    QFile file(collection);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    document.setContent(&file);
    QStringList files;
    for (QDomElement e = document.documentElement().firstChildElement("qresource").firstChildElement("file");
         !e.isNull(); e = e.nextSiblingElement("file"))
        files.append(e.text());
    files.sort();
    return files;
}

void tst_ResourceFile::listsTheFolderTree()
{
    QTemporaryDir dir;
    const QString qml = dir.filePath("qml");
    writeFile(qml + "/qml.qrc", templateCollection);
    writeFile(qml + "/main.qml", "Item {}");
    writeFile(qml + "/images/a picture.png", "png");
    // Neither this nested collection, nor the one being written, nor the hidden file may show up
    // in the result: five files are made, two are listed.
    writeFile(qml + "/images/deeper/qml.qrc", "<RCC/>");
    writeFile(qml + "/.hidden", "no");

    ResourceFile resourceFile;
    QVERIFY(resourceFile.load(qml + "/qml.qrc"));
    QVERIFY2(resourceFile.addFolder(qml), qPrintable(resourceFile.errorString()));
    QCOMPARE(listed(qml + "/qml.qrc"), (QStringList { "images/a picture.png", "main.qml" }));

    // Written without a declaration, one blank per level; rcc reads it.
    QFile written(qml + "/qml.qrc");
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.startsWith("<RCC>\n <qresource prefix=\"/qml\">\n  <file>"));
    QProcess rcc;
    rcc.start("rcc", { "--list", qml + "/qml.qrc" });
    QVERIFY(rcc.waitForFinished(30000));
    QCOMPARE(rcc.exitCode(), 0);
    // rcc prints one path per line, so two line ends stand for the two listed files.
    QCOMPARE(rcc.readAllStandardOutput().count('\n'), 2);
}

void tst_ResourceFile::failures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("loads");
    // Compared as a prefix, so a row may stop before the parts that vary, such as the column
    // number of an XML error.
    QTest::addColumn<QString>("error");
    QTest::addRow("missing file") << QByteArray() << false << "No such file or directory";
    QTest::addRow("malformed") << QByteArray("<RCC><qresource>") << false << "XML error on line 1, col ";
    // Well-formed XML loads whatever its root is; the missing elements are reported by
    // addFolder().
    QTest::addRow("no RCC root") << QByteArray("<TS/>") << true << "The <RCC> root element is missing.";
    // One entity of 4,000 characters referenced 300,000 times: 1.2 billion characters.
    QTest::addRow("entities beyond the bound")
        << "<!DOCTYPE RCC [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><RCC><qresource prefix=\"/\">"
            + QByteArray("&e;").repeated(300000) + "</qresource></RCC>"
        << false << "XML error: Entity references expand to more than 4194304 characters";
    QTest::addRow("no qresource") << QByteArray("<RCC><other/></RCC>") << true
                                  << "The <qresource> element is missing.";
}

void tst_ResourceFile::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString collection = dir.filePath("qml.qrc");
    // The row without content stands for a missing file, so nothing is created.
    if (!content.isEmpty())
        writeFile(collection, content);
    writeFile(dir.filePath("main.qml"), "Item {}");

    ResourceFile resourceFile;
    QCOMPARE(resourceFile.load(collection), loads);
    if (loads) {
        QVERIFY(!resourceFile.addFolder(dir.path()));
        // Nothing is written over the file.
        QFile file(collection);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    // The message comes from load() or, where that succeeds, from addFolder(). It has to be read
    // before the next addFolder() call below replaces it.
    QVERIFY2(resourceFile.errorString().startsWith(error), qPrintable(resourceFile.errorString()));

    ResourceFile unnamed;
    QVERIFY(!unnamed.load(QString()));
    QCOMPARE(unnamed.errorString(), QString("The Resource file name is empty."));
    QVERIFY(!resourceFile.addFolder(dir.filePath("nowhere")));
    QCOMPARE(resourceFile.errorString(), dir.filePath("nowhere") + " does not exist");
}

void tst_ResourceFile::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cpp");
    QTest::addColumn<QString>("js");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("xml");
    QTest::addRow("quotes and ampersand") << "Demo \"Quote\" & App"
                                          << "Demo \\\"Quote\\\" & App"
                                          << "Demo \\\"Quote\\\" & App"
                                          << "Demo \"Quote\" & App"
                                          << "Demo &quot;Quote&quot; &amp; App";
    QTest::addRow("backslash and apostrophe") << "C:\\It's"
                                              << "C:\\\\It's"
                                              << "C:\\\\It\\'s"
                                              << "C:\\\\It's"
                                              << "C:\\It&apos;s";
    // The literal is split because a hex escape takes in all hex digits that follow: "\x017" would
    // be one character. The C++ result has the same concern and uses three octal digits, where
    // \001 ends before the 7. The desktop and XML forms drop the character.
    QTest::addRow("control characters") << QString("a\tb\nc\x01"
                                                   "7")
                                        << "a\\011b\\012c\\0017"
                                        << "a\\u0009b\\u000ac\\u00017"
                                        << "a\\tb\\nc7"
                                        << "a\tb\nc7";
    QTest::addRow("trigraph and leading blank") << " ?\?=x"
                                                << " \\?\\?=x"
                                                << " ?\?=x"
                                                << "\\s?\?=x"
                                                << " ?\?=x";
    QTest::addRow("non-ASCII") << QString::fromUtf8("Café <ü>") << QString::fromUtf8("Café <ü>")
                               << QString::fromUtf8("Café <ü>") << QString::fromUtf8("Café <ü>")
                               << QString::fromUtf8("Café &lt;ü&gt;");
}

void tst_ResourceFile::escapes()
{
    QFETCH(QString, text);
    QTEST(TemplateText::cppString(text), "cpp");
    QTEST(TemplateText::jsString(text), "js");
    QTEST(TemplateText::desktopEntryValue(text), "desktop");
    QTEST(TemplateText::xmlText(text), "xml");
}

void tst_ResourceFile::fill()
{
    const QVariantMap values = TemplateText::withEscapedTwins(
        { { "appDisplayName", "A \"B\"" }, { "installName", "AB" }, { "publisherName", "<P>" } });
    QCOMPARE(values.value("appDisplayName_cpp").toString(), QString("A \\\"B\\\""));
    QCOMPARE(values.value("publisherName_xml").toString(), QString("&lt;P&gt;"));
    // Twins are made just for the values passed in, and no productUrl was.
    QVERIFY(!values.contains("productUrl_xml"));
    // Unknown "@" words, such as the installer's own and mail addresses, stay.
    QCOMPARE(TemplateText::fill("@homeDir@/@installName@ me@x.org \"@appDisplayName_cpp@\" @@ @", values),
        QString("@homeDir@/AB me@x.org \"A \\\"B\\\"\" @@ @"));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_ResourceFile)
#include "tst_resourcefile.moc"
