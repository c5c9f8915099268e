// What "cmake --install" puts under a prefix: the QML modules, libraries, programs and Qt plugin in
// Debian's layout, found from each other through run paths relative to themselves once the prefix has
// moved, desktop entries that validate with their icons, and nothing of the tests, benchmarks or fuzzing.

#include "InstalledTree.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

const QStringList programs { QStringLiteral("Pallbuild"), QStringLiteral("Pallconf"),
    QStringLiteral("Pallora"), QStringLiteral("Pallplay"), QStringLiteral("Pallship"),
    QStringLiteral("Pallterm") };

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program's standard output (and error, merged); empty when it did not end normally with status 0.
QString run(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAll());
}

bool isElf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.read(4)
        == QByteArray("\x7f"
                      "ELF",
            4);
}

// Every file of the tree, relative to its root; symbolic links as they are.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = m_tree.install();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Each module's folder holds what the build made for it: the plugin, the same qmldir and type
    // information, and the QML files the qmldir names.
    void module_data()
    {
        QTest::addColumn<QString>("uri");
        const QStringList uris = TestQml::builtModules();
        QVERIFY(uris.contains(QStringLiteral("Qelvo.TerrikRuntime")));
        for (const QString &uri : uris)
            QTest::newRow(qPrintable(uri)) << uri;
    }

    void module()
    {
        QFETCH(QString, uri);
        const QString path = QString(uri).replace(QLatin1Char('.'), QLatin1Char('/'));
        const QString built = TestPaths::qmlDir() + QLatin1Char('/') + path + QLatin1Char('/');
        const QString installed = m_tree.qmlDir() + QLatin1Char('/') + path + QLatin1Char('/');

        const QByteArray qmldir = readFile(installed + QStringLiteral("qmldir"));
        QVERIFY2(!qmldir.isEmpty(), qPrintable(installed));
        QCOMPARE(qmldir, readFile(built + QStringLiteral("qmldir")));
        for (const QByteArray &line : qmldir.split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            QString file;
            if (words.first() == "plugin")
                file = QStringLiteral("lib%1.so").arg(QString::fromUtf8(words.at(1)));
            else if (words.first() == "typeinfo")
                file = QString::fromUtf8(words.at(1));
            else if (words.size() == 3 && words.at(2).endsWith(".qml"))
                file = QString::fromUtf8(words.at(2));
            if (file.isEmpty())
                continue;
            QVERIFY2(QFileInfo::exists(installed + file), qPrintable(installed + file));
            if (!file.endsWith(QLatin1String(".so")))
                QCOMPARE(readFile(installed + file), readFile(built + file));
        }
        QVERIFY2(qmldir.contains("\ntypeinfo plugins.qmltypes\n"), qmldir.constData());
    }

    // The programs, the libraries they and the modules link (with their version in their names), the
    // modules, the provider plugin, the desktop entries and icons: no development files, no test, benchmark
    // or fuzz program, nothing else.
    void onlyWhatRuns()
    {
        const QString libDir = QStringLiteral("lib/") + InstalledTree::multiarch();
        const QString lib = QLatin1Char('^') + QRegularExpression::escape(libDir);
        const QList<QRegularExpression> expected {
            QRegularExpression(QStringLiteral("^bin/(%1)$").arg(programs.join(QLatin1Char('|')))),
            QRegularExpression(lib + QStringLiteral("/lib\\w+\\.so\\.\\d+(\\.\\d+\\.\\d+)?$")),
            QRegularExpression(lib
                + QStringLiteral(
                    "/qt5/qml/[\\w/]+/(qmldir|plugins\\.qmltypes|lib\\w+\\.so|[A-Z]\\w*\\.qml)$")),
            QRegularExpression(lib + QStringLiteral("/qt5/plugins/geoservices/libPallora-GeoServices\\.so$")),
            QRegularExpression(QStringLiteral("^share/applications/\\w+\\.desktop$")),
            QRegularExpression(
                QStringLiteral("^share/icons/hicolor/(scalable|\\d+x\\d+)/apps/\\w+\\.(svg|png)$")),
        };
        const QStringList files = filesUnder(m_tree.prefix());
        QStringList unexpected;
        for (const QString &file : files) {
            if (std::none_of(expected.begin(), expected.end(),
                    [&file](const QRegularExpression &pattern) { return pattern.match(file).hasMatch(); }))
                unexpected << file;
        }
        QCOMPARE(unexpected, QStringList());
        for (const QString &program : programs)
            QVERIFY2(files.contains(QStringLiteral("bin/") + program), qPrintable(program));
        for (const char *library : { "libCorvala.so.3", "libQelvoCommonQt.so.3", "libTerrikRuntime.so.3" })
            QVERIFY2(files.contains(libDir + QLatin1Char('/') + QLatin1String(library)), library);
    }

    // Each library answers to the name that those linking it ask for (its SONAME), a link to the file
    // with the full version; there is no unversioned development link.
    void libraryNames()
    {
        const QDir dir(m_tree.libDir());
        const QStringList versioned = dir.entryList({ QStringLiteral("lib*.so.*.*.*") }, QDir::Files);
        QVERIFY(versioned.size() > 10);
        for (const QString &file : versioned) {
            const QString soname = file.section(QLatin1Char('.'), 0, 2);
            QCOMPARE(QFileInfo(dir.filePath(soname)).symLinkTarget(), dir.filePath(file));
            QVERIFY2(
                !QFileInfo::exists(dir.filePath(file.section(QLatin1Char('.'), 0, 1))), qPrintable(file));
            const QString dynamic
                = run(QStringLiteral("readelf"), { QStringLiteral("-d"), dir.filePath(file) });
            QVERIFY2(
                dynamic.contains(QStringLiteral("Library soname: [%1]").arg(soname)), qPrintable(dynamic));
        }
    }

    // Every library and program of the moved tree: its run paths are relative to itself and nothing in
    // its dynamic section names the build or the checkout; each library of ours that it needs is found in
    // the tree, and every other one on the system.
    void runPaths_data()
    {
        QTest::addColumn<QString>("file");
        int count = 0;
        for (const QString &file : filesUnder(m_tree.prefix())) {
            const QString path = m_tree.prefix() + QLatin1Char('/') + file;
            if (!QFileInfo(path).isSymLink() && isElf(path)) {
                QTest::newRow(qPrintable(file)) << path;
                ++count;
            }
        }
        QVERIFY(count > 30);
    }

    void runPaths()
    {
        QFETCH(QString, file);
        const QString dynamic = run(QStringLiteral("readelf"), { QStringLiteral("-d"), file });
        QVERIFY2(!dynamic.isEmpty(), qPrintable(file));
        QVERIFY2(!dynamic.contains(TestPaths::buildDir()), qPrintable(dynamic));
        QVERIFY2(!dynamic.contains(TestPaths::sourceDir()), qPrintable(dynamic));
        static const QRegularExpression runPath(QStringLiteral("\\((RUNPATH|RPATH)\\).*\\[(.*)\\]"));
        for (auto it = runPath.globalMatch(dynamic); it.hasNext();) {
            const QStringList entries = it.next().captured(2).split(QLatin1Char(':'));
            for (const QString &entry : entries)
                QVERIFY2(entry.startsWith(QLatin1String("$ORIGIN")), qPrintable(dynamic));
        }

        const QString resolved = run(QStringLiteral("ldd"), { file }, InstalledTree::cleanEnvironment());
        QVERIFY2(!resolved.isEmpty(), qPrintable(file));
        QVERIFY2(!resolved.contains(QLatin1String("not found")), qPrintable(resolved));
        static const QRegularExpression line(
            QStringLiteral("^\\s*(\\S+) => (\\S+)"), QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(resolved); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (QFileInfo::exists(m_tree.libDir() + QLatin1Char('/') + match.captured(1)))
                QCOMPARE(QFileInfo(match.captured(2)).absolutePath(), m_tree.libDir());
        }
    }

    // A desktop entry for the player and each tool, valid, starting the installed program by its name, with
    // its icon in every size of the hicolor theme.
    void desktopEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("program");
        for (const QString &program : programs)
            QTest::newRow(qPrintable(program)) << program.toLower() << program;
    }

    void desktopEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, program);
        const QString entry
            = m_tree.shareDir() + QStringLiteral("/applications/") + name + QStringLiteral(".desktop");
        QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(QStringLiteral("desktop-file-validate"), { entry });
        QVERIFY2(validate.waitForStarted(), "desktop-file-validate comes with desktop-file-utils");
        QVERIFY(validate.waitForFinished());
        QCOMPARE(validate.readAll(), QByteArray());
        QCOMPARE(validate.exitCode(), 0);

        const QString text = QString::fromUtf8(readFile(entry));
        static const QRegularExpression exec(
            QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption);
        QCOMPARE(exec.match(text).captured(1), program);
        QVERIFY(QFileInfo(m_tree.binDir() + QLatin1Char('/') + program).isExecutable());
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + name + QLatin1Char('\n')));

        const QString icons = m_tree.shareDir() + QStringLiteral("/icons/hicolor/");
        QVERIFY(QFileInfo::exists(icons + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg")));
        for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
            const QImage image(
                icons + QStringLiteral("%1x%1/apps/").arg(size) + name + QStringLiteral(".png"));
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not blank: the corner is clear, the middle is not.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }

    // Pallora's entry is the handler of "terrik-pallora" links.
    void urlSchemeEntry()
    {
        const QString text = QString::fromUtf8(
            readFile(m_tree.shareDir() + QStringLiteral("/applications/pallora.desktop")));
        QVERIFY(text.contains(QLatin1String("\nMimeType=x-scheme-handler/terrik-pallora;\n")));
        QVERIFY(text.contains(QLatin1String("\nExec=Pallora %u\n")));
    }

private:
    InstalledTree m_tree;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
