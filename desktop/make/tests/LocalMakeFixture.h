/*
 * Drives the build tool from outside: the make functions lay out an app folder, a kit and an
 * installer framework on disk, pallbuild() starts the program on them and hands back its exit
 * status and output, and readLog() fetches the log a build left in the app folder. Apps and the
 * home folder of each run live below one temporary folder, while kits and frameworks go where the
 * caller says. The makers come first, since a run finds the framework only through the settings
 * written just before its start. The two environment members must be set before the run they are
 * meant for.
 */
#pragma once

// What the build tool's program tests share: small apps, a Qt kit made from Debian's Qt, the installer
// framework stand-in and a run of the real Pallbuild with a settings store of its own.
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class LocalMakeFixture
{
public:
    struct Run
    {
        // Stays -1 when the program could not start, ran out of time or crashed, so a test for 0
        // or for a given failure code can't pass by accident.
        int status = -1;
        QByteArray output;
    };

    static constexpr const char *qtBin = "/usr/lib/qt5/bin";
    static constexpr const char *qtLib = "/usr/lib/x86_64-linux-gnu";

    // Deleted with everything in it when the fixture goes, so paths returned by makeApp() are
    // valid only as long as the fixture lives.
    QTemporaryDir root;
    QProcessEnvironment extraEnvironment;
    // Variables the runs go without (DISPLAY, for a silent build without a display).
    QStringList removedEnvironment;

    // A missing file counts as not executable, so this is false both when Qt is absent and when
    // only one of the two tools is installed.
    static bool debianQtPresent()
    {
        return QFileInfo(QString(qtBin) + "/qmake").isExecutable()
            && QFileInfo(QString(qtBin) + "/qmlimportscanner").isExecutable();
    }

    // Creates the parent folders and replaces an existing file. False comes back when the file
    // can't be opened, when fewer bytes are taken than given, or when the execute bit can't be
    // set; that bit is added to the permissions the file already has.
    static bool writeFile(const QString &path, const QByteArray &content, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return false;
        file.close();
        return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    // The folder takes the app's name below the temporary root, so two apps of one fixture need
    // different names or the second overwrites the first. The title has spaces, brackets and an
    // exclamation mark, characters that can't all go into a file or target name unchanged.
    QString makeApp(const QString &name, const QByteArray &appInfo, const QByteArray &qml)
    {
        const QString folder = root.filePath(name);
        writeFile(folder + "/appinfo.json", appInfo);
        writeFile(folder + "/main.qml", qml);
        writeFile(folder + "/iteminfo.json", R"({"title": "My App (beta)!", "type": "Native Application"})");
        return folder;
    }

    // A kit: qmake and the scanner linked to Debian's. With libraries, the Qt libraries are linked and
    // the plug-ins and modules copied, so no script can write into the system through a link.
    bool makeKit(const QString &kit, bool withLibraries)
    {
        if (!QDir().mkpath(kit + "/bin") || !QDir().mkpath(kit + "/lib"))
            return false;
        // Linking fails when the link name is already taken, so the kit must be a fresh folder.
        if (!QFile::link(QString(qtBin) + "/qmake", kit + "/bin/qmake")
            || !QFile::link(QString(qtBin) + "/qmlimportscanner", kit + "/bin/qmlimportscanner"))
            return false;
        if (!withLibraries)
            return true;
        // The pattern takes the plain names and the versioned ones, such as libQt5Core.so and
        // libQt5Core.so.5, because programs are linked by the first and load the second.
        const QStringList libraries = QDir(qtLib).entryList({ "libQt5*.so*" }, QDir::Files | QDir::System);
        if (libraries.isEmpty())
            return false;
        for (const QString &library : libraries) {
            if (!QFile::link(QString(qtLib) + "/" + library, kit + "/lib/" + library))
                return false;
        }
        // A folder this Qt installation lacks is skipped and not an error; a copy that fails or
        // takes over two minutes is one.
        for (const char *folder : { "plugins", "qml", "resources" }) {
            const QString source = QString(qtLib) + "/qt5/" + QLatin1String(folder);
            if (!QFileInfo(source).isDir())
                continue;
            QProcess copy;
            copy.start("cp", { "-R", source, kit + "/" });
            if (!copy.waitForFinished(120000) || copy.exitCode() != 0)
                return false;
        }
        return true;
    }

    // A kit whose qmake fails with 3.
    bool makeFailingKit(const QString &kit)
    {
        // The folder has to exist before the link and the script go in, and the chain stops at the
        // first step that fails.
        return QDir().mkpath(kit + "/bin")
            && QFile::link(QString(qtBin) + "/qmlimportscanner", kit + "/bin/qmlimportscanner")
            && writeFile(kit + "/bin/qmake", "#!/bin/sh\necho qmake stand-in failing\nexit 3\n", true);
    }

    bool makeInstallerFramework(const QString &ifw)
    {
        for (const char *tool : { "binarycreator", "installerbase" }) {
            const QString target = ifw + "/bin/" + QLatin1String(tool);
            QDir().mkpath(ifw + "/bin");
            if (!QFile::copy(
                    TestPaths::sourceDir() + "/desktop/make/tests/peers/ifw/bin/" + QLatin1String(tool),
                    target)
                || !QFile::setPermissions(
                    target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
                return false;
        }
        return true;
    }

    // An installer framework whose binarycreator fails and makes no installer.
    bool makeFailingInstallerFramework(const QString &ifw)
    {
        return writeFile(ifw + "/bin/binarycreator",
                   "#!/bin/sh\necho binarycreator stand-in failing\nexit 1\n", true)
            && writeFile(ifw + "/bin/installerbase", "#!/bin/sh\n", true);
    }

    // The real program, silent runs end by themselves; each run has a fresh settings store.
    Run pallbuild(
        const QStringList &arguments, const QString &ifw, const QByteArray &qtCreator = QByteArray())
    {
        // The counter goes up before it is used, so the first run gets "home1" and the second
        // "home2"; nothing one run stores can reach the next.
        const QString home = root.filePath(QString("home%1").arg(++m_runs));
        QDir().mkpath(home + "/config/Qelvo");
        if (!qtCreator.isEmpty())
            writeFile(home + "/config/QtProject/QtCreator.ini", qtCreator);
        // Without a framework path the key is left out altogether, which differs from a key with
        // an empty value.
        if (!ifw.isEmpty())
            writeFile(home + "/config/Qelvo/Pallora.ini", "[IFW]\ninstallPath=" + ifw.toUtf8() + "\n");
        QProcess process;
        // The order decides who wins: the system's variables, then the private home, then the
        // test's own values, and the removals last, so a name in both lists ends up removed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("XDG_CONFIG_HOME", home + "/config");
        environment.insert("XDG_DATA_HOME", home + "/data");
        environment.insert(extraEnvironment);
        for (const QString &name : removedEnvironment)
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(TestPaths::binDir() + "/Pallbuild", arguments);
        Run run;
        // After ten minutes the default Run is returned with no output, and the process object
        // kills the program as it goes out of scope.
        if (!process.waitForFinished(600000))
            return run;
        // The exit code means something only after a normal end; a crash becomes -1, and its
        // output is still read.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = process.readAll();
        return run;
    }

    // An empty target means the log lies directly in "Intermediate"; "linux" would give
    // Intermediate/linux/buildLog.txt. A log that can't be opened and an empty one both return an
    // empty string.
    static QString readLog(const QString &folder, const QString &targetOS)
    {
        QFile log(
            folder + "/Intermediate" + (targetOS.isEmpty() ? QString() : "/" + targetOS) + "/buildLog.txt");
        if (!log.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(log.readAll());
    }

    int runs() const { return m_runs; }

private:
    int m_runs = 0;
};
