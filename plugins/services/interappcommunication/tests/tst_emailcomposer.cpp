/*
 * Drives composers created from QML text and checks what comes out: the mailto URI a shell script
 * records, the numbers collected in "reasons", and the arguments of the Java "show" call.
 * initTestCase() sets the paths that init() builds on, and init() gives each test row a clean
 * record and a mailer that succeeds. Desktop delivery runs in other processes, so those tests poll
 * for the record or for a late reason, for up to 20 seconds. Dropped attachments are reported
 * during show() itself and are checked right after it.
 */
#include "LogCapture.h"
#include "TestQml.h"

#include "AndroidTestHooks.h"
#include "TestPaths.h"

#include <QFile>
#include <QJSValue>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

const QByteArray kEmailImport = "import QtQuick 2.15\nimport Terrik.Corvala.InterAppCommunication 1.0\n";

// A composer that keeps every reason it reports in `reasons`.
QByteArray emailComposer(const QByteArray &properties)
{
    // The given properties are pasted in as QML source, so they must be valid QML lines. concat()
    // with an assignment gives the property a new array for each report, which toList() then reads
    // back as numbers.
    return kEmailImport
        + "EmailComposer {\n  property var reasons: []\n"
          "  onComposeError: reasons = reasons.concat([reason])\n"
        + properties + "\n}";
}

} // namespace

// The e-mail composer on the desktop, with xdg-email running a mail program of the test's own that
// records the mailto URI it is given, and on Android over the stand-in.
class TestEmailComposer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // A file that exists for the whole run, for attachments that must be accepted.
    QString m_existing;
    // Where the mailer script leaves its first argument; the file's existence is the sign that the
    // mail program ran.
    QString m_record;
    // One entry per Java "show" call, each holding six texts and the html flag.
    QList<QVariantList> m_javaShows;

    // Creates an executable mailer that records its first argument and ends with the given exit
    // code. Returns its path, or an empty string when the file can't be opened. m_record must be
    // set before, since its path is written into the script.
    QString writeMailer(const QString &name, int exitCode)
    {
        const QString path = m_dir.filePath(name);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return QString();
        // The script writes to a ".part" file and renames it afterwards, so a test polling for
        // m_record can't read a half-written URI. The first arg() fills all four "%1" places with
        // the path, the second fills "%2" with the exit code.
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\nexit %2\n")
                .arg(m_record)
                .arg(exitCode)
                .toUtf8());
        script.close();
        // Without the execute permission the script could not be started as a program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The URI still percent-encoded, or an empty string when nothing was recorded.
    QString recordedUri()
    {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_existing = m_dir.filePath(QStringLiteral("report.txt"));
        QFile file(m_existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("report");
        file.close();
        // Only the name is fixed here; the file appears when a mailer runs.
        m_record = m_dir.filePath(QStringLiteral("mailto.txt"));
    }

    // Runs before each test and each data row. Removing the old record matters most: a wait for
    // the file would otherwise end at once with the URI of an earlier row.
    void init()
    {
        TestHooks::reset();
        QFile::remove(m_record);
        m_javaShows.clear();
        qputenv("MAILER", writeMailer(QStringLiteral("mailer"), 0).toUtf8());
    }

    void cleanupTestCase() { TestHooks::reset(); }

    // Compares the installed qmldir line by line, order included, and checks that an untouched
    // composer has undefined "to" and "attachments" and html switched off.
    void qmldirAndCreation()
    {
        QCOMPARE(TestQml::fileLines(
                     TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/InterAppCommunication/qmldir")),
            (QStringList { QStringLiteral("module Terrik.Corvala.InterAppCommunication"),
                QStringLiteral("plugin CorvalaInterAppCommunicationPlugin"),
                QStringLiteral("classname InterAppCommunicationPlugin"),
                QStringLiteral("typeinfo plugins.qmltypes") }));
        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> composer(TestQml::create(*engine,
            emailComposer("property bool undefinedAtStart: to === undefined && attachments === undefined"),
            &errors));
        QVERIFY2(composer, qPrintable(errors));
        QVERIFY(composer->property("undefinedAtStart").toBool());
        QCOMPARE(composer->property("html").toBool(), false);
    }

    // One attachment exists and one does not: the missing one gives reason 1
    // (AttachmentFileNotFound) and stays out of the URI, while the mail still goes out with the
    // other.
    void desktopHandsTheMailToTheMailProgram()
    {
        LogCapture log;
        auto engine = TestQml::newEngine();
        const QString missing = m_dir.filePath(QStringLiteral("missing.pdf"));
        QString errors;
        std::unique_ptr<QObject> composer(TestQml::create(*engine,
            emailComposer(QStringLiteral("to: ['a@example.com', 'b@example.com', 'c@example.com']\n"
                                         "cc: 'd@example.com'\nsubject: 'Demo subject'\nbody: 'Hello'\n"
                                         "attachments: ['%1', '%2']")
                              .arg(m_existing, missing)
                              .toUtf8()),
            &errors));
        QVERIFY2(composer, qPrintable(errors));
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        // No waiting here: the report must have arrived by the time show() returns.
        QCOMPARE(composer->property("reasons").toList(), QVariantList { 1 });
        QVERIFY(log.contains(QStringLiteral("File not found ") + missing));

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
        // Decoding first lets the checks below use plain text, such as "subject=Demo subject" with
        // its space.
        const QString uri = QUrl::fromPercentEncoding(recordedUri().toUtf8());
        for (const char *part : { "a@example.com", "b@example.com", "c@example.com", "cc=d@example.com",
                 "subject=Demo subject", "body=Hello" })
            QVERIFY2(uri.contains(QLatin1String(part)), qPrintable(uri));
        QVERIFY2(uri.contains(QStringLiteral("attach=") + m_existing), qPrintable(uri));
        QVERIFY2(!uri.contains(QStringLiteral("missing.pdf")), qPrintable(uri));
        // The mail program ended well: no further report once its end was handled (the composer lets go of
        // the process then).
        QPointer<QProcess> mail(composer->findChild<QProcess *>());
        // If the process object is already gone, findChild() gives null and this wait ends at
        // once. The reasons are compared only afterwards, as a failing mail program would add a
        // second one.
        QTRY_VERIFY_WITH_TIMEOUT(!mail, 20000);
        QCOMPARE(composer->property("reasons").toList(), QVariantList { 1 });
    }

    // "<existing>" is a placeholder that the test replaces with m_existing in both text columns.
    void attachmentEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("passedAs"); // empty: reported and left out
        QTest::addColumn<bool>("reported");

        const QString dir = QDir(QDir::tempPath()).filePath(QStringLiteral("pallora-no-such-folder"));
        QTest::newRow("existing path") << "<existing>"
                                       << "<existing>" << false;
        QTest::newRow("missing path") << dir + "/gone.txt" << QString() << true;
        QTest::newRow("folder") << QDir::tempPath() << QString() << true;
        // Neither an existing path nor a local file URL, so it ends in the last branch of
        // keptAttachments().
        QTest::newRow("web URL") << "https://example.com/file.txt" << QString() << true;
    }

    void missingFileUrlPassesToTheMailProgram()
    {
        // Not found here, it goes on as its path; xdg-email then refuses a file that is not there.
        const QString gone = m_dir.filePath(QStringLiteral("gone.txt"));
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> composer(TestQml::create(*engine, emailComposer("to: 'a@example.com'")));
        QVERIFY(composer);
        composer->setProperty(
            "attachments", QVariant::fromValue(QJSValue(QUrl::fromLocalFile(gone).toString())));
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        // Nothing yet: keptAttachments() takes a local file URL without checking that the file
        // exists. The failure shows up only when xdg-email has ended, as reason 2
        // (MailClientOpenFailed).
        QCOMPARE(composer->property("reasons").toList(), QVariantList());
        QTRY_COMPARE_WITH_TIMEOUT(composer->property("reasons").toList(), QVariantList { 2 }, 20000);
    }

    // Sends one attachment per row. The mail must go out in every row, even when its only
    // attachment was dropped.
    void attachmentEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, passedAs);
        QFETCH(bool, reported);
        entry.replace(QStringLiteral("<existing>"), m_existing);
        passedAs.replace(QStringLiteral("<existing>"), m_existing);

        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> composer(TestQml::create(*engine, emailComposer("to: 'a@example.com'")));
        QVERIFY(composer);
        composer->setProperty("attachments", QVariant::fromValue(QJSValue(entry)));
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        QCOMPARE(composer->property("reasons").toList(), reported ? QVariantList { 1 } : QVariantList());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
        const QString uri = QUrl::fromPercentEncoding(recordedUri().toUtf8());
        // A dropped entry must leave no "attach=" at all, not even one without a value.
        QCOMPARE(uri.contains(QStringLiteral("attach=")), !passedAs.isEmpty());
        if (!passedAs.isEmpty())
            QVERIFY2(uri.contains(QStringLiteral("attach=") + passedAs), qPrintable(uri));
    }

    // The body reaches the mail program without its tags: "<p>Hello <b>there</b></p>" arrives as
    // "Hello there".
    void htmlBodyGoesAsPlainText()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> composer(TestQml::create(
            *engine, emailComposer("to: 'a@example.com'\nhtml: true\nbody: '<p>Hello <b>there</b></p>'")));
        QVERIFY(composer);
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
        const QString uri = QUrl::fromPercentEncoding(recordedUri().toUtf8());
        QVERIFY2(uri.contains(QStringLiteral("body=Hello there")), qPrintable(uri));
        QVERIFY2(!uri.contains(QStringLiteral("<b>")), qPrintable(uri));
    }

    // Two different failures that must both end in reason 2: a mailer exiting with code 3, and
    // xdg-email not being found at all.
    void mailProgramFailures_data()
    {
        QTest::addColumn<bool>("withoutXdgEmail");
        QTest::newRow("mail program fails") << false;
        QTest::newRow("no xdg-email") << true;
    }

    void mailProgramFailures()
    {
        QFETCH(bool, withoutXdgEmail);
        const QByteArray path = qgetenv("PATH");
        // With PATH reduced to the test's own folder, which holds no xdg-email, the program can't
        // be found. The other row keeps PATH and swaps the mailer that init() set for a failing
        // one.
        if (withoutXdgEmail)
            qputenv("PATH", QFile::encodeName(m_dir.path()));
        else
            qputenv("MAILER", writeMailer(QStringLiteral("failing-mailer"), 3).toUtf8());

        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> composer(TestQml::create(*engine, emailComposer("to: 'a@example.com'")));
        QVERIFY(composer);
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        // PATH belongs to the whole process, so it is put back as soon as show() returns, before
        // the wait. The row without xdg-email therefore relies on the program being looked up
        // within show().
        qputenv("PATH", path);
        QTRY_COMPARE_WITH_TIMEOUT(composer->property("reasons").toList(), QVariantList { 2 }, 20000);
    }

    // Two composers in one engine: the report of the first must not turn up in the second.
    void errorsReachTheirOwnComposerOnly()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> first(
            TestQml::create(*engine, emailComposer("attachments: '/no/such/file'")));
        std::unique_ptr<QObject> second(TestQml::create(*engine, emailComposer("")));
        QVERIFY(first && second);
        QVERIFY(QMetaObject::invokeMethod(first.get(), "show"));
        QCOMPARE(first->property("reasons").toList(), QVariantList { 1 });
        QCOMPARE(second->property("reasons").toList(), QVariantList());
        // Waits for the first composer's mail, so that its mailer doesn't write the record while a
        // later test is running.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_record), 20000);
    }

    // Lists reach Java as one text with commas between the entries, and unset values as empty
    // texts.
    void androidShow_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QVariantList>("expected"); // to, cc, bcc, subject, body, attachments, html
        QTest::addColumn<QVariantList>("reasons");

        QTest::newRow("nothing set") << QByteArray() << QVariantList { "", "", "", "", "", "", false }
                                     << QVariantList();
        QTest::newRow("single address")
            << QByteArray("to: 'a@example.com'")
            << QVariantList { "a@example.com", "", "", "", "", "", false } << QVariantList();
        // The missing attachment gives reason 1 and is left out, while the HTML body passes with
        // its tags, unlike on the desktop.
        QTest::newRow("three addresses and more")
            << QByteArray("to: ['a@example.com', 'b@example.com', 'c@example.com']\ncc: ['d@example.com']\n"
                          "bcc: 'e@example.com'\nsubject: 'S'\nbody: '<b>B</b>'\nhtml: true\n"
                          "attachments: ['<existing>', '/no/such/file']")
            << QVariantList { "a@example.com,b@example.com,c@example.com", "d@example.com", "e@example.com",
                   "S", "<b>B</b>", "<existing>", true }
            << QVariantList { 1 };
        QTest::newRow("file URL of a missing file")
            << QByteArray("attachments: '" + QUrl::fromLocalFile("/no/such/gone.txt").toEncoded() + "'")
            << QVariantList { "", "", "", "", "", "/no/such/gone.txt", false } << QVariantList();
        // With commas as separators, a path such as "one,two.txt" would read as two entries; it is
        // left out with reason 0 (InValidAttachment).
        QTest::newRow("attachment with a comma")
            << QByteArray("attachments: ['<existing>', '<comma>']")
            << QVariantList { "", "", "", "", "", "<existing>", false } << QVariantList { 0 };
    }

    void androidShow()
    {
        QFETCH(QByteArray, properties);
        QFETCH(QVariantList, expected);
        QFETCH(QVariantList, reasons);

        // Created in every row, so that the comma alone, and not a missing file, is what gets it
        // refused.
        const QString withComma = m_dir.filePath(QStringLiteral("one,two.txt"));
        QFile comma(withComma);
        QVERIFY(comma.open(QIODevice::WriteOnly));
        comma.close();
        properties.replace("<existing>", m_existing.toUtf8()).replace("<comma>", withComma.toUtf8());
        // Only a value that is exactly the placeholder is replaced, which suits rows with a single
        // kept attachment.
        for (QVariant &value : expected) {
            if (value.toString() == QLatin1String("<existing>"))
                value = m_existing;
        }

        // Both hooks are set before the composer is created, because getPlatform() chooses the
        // back-end at the moment it is called.
        TestHooks::setEmulated(true);
        TestHooks::defineStaticMethod("com/terrik/corvala/QmlApplicationActivity", "show",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
            "Ljava/lang/String;Z)V",
            [this](const JniObject &, const QVariantList &arguments) {
                // Flattens the arguments into the column order of "expected": six Java strings,
                // then the boolean that the "Z" in the signature stands for.
                QVariantList received;
                for (int i = 0; i < 6; ++i)
                    received << JniObject::toObject(arguments.value(i)).toString();
                received << arguments.value(6).toBool();
                m_javaShows << received;
                return QVariant();
            });

        LogCapture log;
        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> composer(TestQml::create(*engine, emailComposer(properties), &errors));
        QVERIFY2(composer, qPrintable(errors));
        QVERIFY(QMetaObject::invokeMethod(composer.get(), "show"));
        // The emulated Java call happens within show(), so it can be checked without waiting; the
        // count also catches a second call.
        QCOMPARE(m_javaShows.size(), 1);
        QCOMPARE(m_javaShows.first(), expected);
        QCOMPARE(composer->property("reasons").toList(), reasons);
        if (reasons.contains(0))
            QVERIFY(log.contains(QStringLiteral("Invalid attachment ") + withComma));
    }
};

QTEST_MAIN(TestEmailComposer)
#include "tst_emailcomposer.moc"
