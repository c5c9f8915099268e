// Qt's own QML linter reads every module's type information: qmllint -U, given the build's modules'
// folder and Qt's, knows each type and member that the examples and a file of every module use.

#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Lint
{
    int exitCode = -1;
    // Its findings; each is followed by the lines of code it points at, which are left out.
    QStringList findings;
};

Lint lint(const QString &file)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/qmllint"),
        { QStringLiteral("-U"), QStringLiteral("-I"), TestPaths::qmlDir(), QStringLiteral("-I"),
            QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath), file });
    Lint result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    // Findings begin "Warning:", "warning:", "Error" or, for syntax errors, "<file>:<line> : ".
    static const QRegularExpression finding(QStringLiteral("^(Warning:|warning:|Error|.+:\\d+ : )"));
    const QStringList lines = QString::fromUtf8(process.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (finding.match(line).hasMatch())
            result.findings << line;
    }
    return result;
}

} // namespace

class TestQmlLint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(
            QFileInfo::exists(TestPaths::qmlDir() + QStringLiteral("/Qelvo/TerrikRuntime/plugins.qmltypes")),
            "build the modules and their type information first");
    }

    void lintFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("clean");
        const QString examples = TestPaths::sourceDir() + QStringLiteral("/examples");
        QDirIterator it(examples, { QStringLiteral("*.qml") }, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        QVERIFY(!files.isEmpty());
        for (const QString &file : qAsConst(files))
            QTest::newRow(qPrintable(QDir(examples).relativeFilePath(file))) << file << true;
        QTest::newRow("every module") << TestPaths::testData() + QStringLiteral("/EveryModule.qml") << true;
        // What the test must catch: a type no module has, and a member a type lacks.
        QTest::newRow("unknown type") << TestPaths::testData() + QStringLiteral("/UnknownType.qml") << false;
        QTest::newRow("unknown member")
            << TestPaths::testData() + QStringLiteral("/UnknownMember.qml") << false;
    }

    void lintFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, clean);
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        const Lint result = lint(file);
        QVERIFY2(result.exitCode >= 0, "qmllint did not finish");
        if (clean) {
            QCOMPARE(result.findings, QStringList());
            QCOMPARE(result.exitCode, 0);
        } else {
            QVERIFY(result.exitCode != 0);
            QVERIFY(!result.findings.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestQmlLint)
#include "tst_qmllint.moc"
