// The Debian packages the set-up installs, in three lists: what building needs, what running needs and
// what only the tests use. On a Debian 12 without any package, installing the first two (what ./run.sh
// does) brings none of the third, directly or as a dependency; apt simulates that from its package lists.

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList packages(const QString &set)
{
    QFile file(TestPaths::sourceDir() + QStringLiteral("/scripts/deps/%1.txt").arg(set));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            names << name;
    }
    return names;
}

} // namespace

class TestPackages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // apt reads an empty status file: no package counts as installed.
        QFile status(m_dir.filePath(QStringLiteral("status")));
        QVERIFY(status.open(QIODevice::WriteOnly));
    }

    // No package is in two lists, so each one's role is plain.
    void listsApart()
    {
        QSet<QString> seen;
        QStringList twice;
        for (const char *set : { "build", "run", "test" }) {
            const QStringList names = packages(QLatin1String(set));
            QVERIFY2(!names.isEmpty(), set);
            for (const QString &name : names) {
                if (seen.contains(name))
                    twice << name;
                seen.insert(name);
            }
        }
        QCOMPARE(twice, QStringList());
    }

    void freshInstall_data()
    {
        QTest::addColumn<QStringList>("sets");
        QTest::newRow("run.sh: build and run")
            << QStringList { QStringLiteral("build"), QStringLiteral("run") };
        QTest::newRow("test.sh: all")
            << QStringList { QStringLiteral("build"), QStringLiteral("run"), QStringLiteral("test") };
    }

    // What apt would install on an empty system: every listed package is known and installable, and the
    // packages that only tests use come only with the test list.
    void freshInstall()
    {
        QFETCH(QStringList, sets);
        if (!QDir(QStringLiteral("/var/lib/apt/lists"))
                 .entryList({ QStringLiteral("*Packages*") }, QDir::Files)
                 .size())
            QSKIP("apt has no package lists (apt-get update)");
        QStringList wanted;
        for (const QString &set : qAsConst(sets))
            wanted << packages(set);

        QProcess apt;
        apt.start(QStringLiteral("apt-get"),
            QStringList { QStringLiteral("--simulate"), QStringLiteral("--no-install-recommends"),
                QStringLiteral("-o"),
                QStringLiteral("Dir::State::status=") + m_dir.filePath(QStringLiteral("status")),
                QStringLiteral("-o"), QStringLiteral("Debug::NoLocking=1"), QStringLiteral("install") }
                + wanted);
        QVERIFY(apt.waitForFinished(120000));
        const QByteArray errors = apt.readAllStandardError();
        QVERIFY2(apt.exitStatus() == QProcess::NormalExit && apt.exitCode() == 0, errors.constData());

        QSet<QString> installed;
        const QList<QByteArray> lines = apt.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("Inst "))
                installed.insert(QString::fromUtf8(line.split(' ').at(1)));
        }
        for (const QString &name : qAsConst(wanted))
            QVERIFY2(installed.contains(name), qPrintable(name));
        if (sets.contains(QStringLiteral("test")))
            return;
        QStringList testOnly;
        const QStringList tests = packages(QStringLiteral("test"));
        for (const QString &name : tests) {
            if (installed.contains(name))
                testOnly << name;
        }
        QCOMPARE(testOnly, QStringList());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestPackages)
#include "tst_packages.moc"
