// The upload tool's archive: AppUploader.makeArchive over an app of 2,000 small files and a few large
// ones, against `zip -r -9 -q` of the same folder. Aim: within 3x zip's time and 1.1x its size.
#include "BenchQmlSource.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <cstdio>
#include <memory>

namespace {

// Fills the folder with the two JSON files, 2,000 QML views and four data files. Returns false at
// the first file that cannot be opened, which leaves a partial folder behind for the temporary
// directory to remove.
bool archiveWriteApp(const QString &app)
{
    QDir().mkpath(app);
    QFile appInfo(app + QStringLiteral("/appinfo.json"));
    QFile itemInfo(app + QStringLiteral("/iteminfo.json"));
    if (!appInfo.open(QIODevice::WriteOnly) || !itemInfo.open(QIODevice::WriteOnly))
        return false;
    appInfo.write("{\"title\": \"Bench\", \"version\": {\"major\": 1, \"minor\": 0, \"micro\": 0}}\n");
    itemInfo.write("{\"title\": \"Bench\", \"name\": \"bench.zip\"}\n");
    for (int i = 0; i < 2000; ++i) {
        // Integer division puts 100 views in a folder: View0 to View99 go to part0, and View1999
        // goes to part19.
        const QString folder = QStringLiteral("%1/views/part%2").arg(app).arg(i / 100);
        QDir().mkpath(folder);
        QFile file(QStringLiteral("%1/View%2.qml").arg(folder).arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("import QtQuick 2.15\nimport QtQuick.Controls 2.15\n\nItem {\n    id: view"
            + QByteArray::number(i) + "\n    property int index: " + QByteArray::number(i)
            + "\n    Text { text: qsTr(\"Page %1\").arg(index); anchors.centerIn: parent }\n}\n");
    }
    // A few large files: half text-like, half noise, so deflate has real work on both kinds.
    QRandomGenerator random(42);
    // One generator runs on through the four files, so their contents differ from each other while
    // the fixed seed repeats the same bytes in each run.
    for (int i = 0; i < 4; ++i) {
        QFile file(QStringLiteral("%1/assets/data%2.bin").arg(app).arg(i));
        QDir().mkpath(app + QStringLiteral("/assets"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray block;
        for (int line = 0; line < 60000; ++line)
            block += "feature," + QByteArray::number(line) + "," + QByteArray::number(random.bounded(100000))
                + "\n";
        // The 2 MiB need no initial value because the loop below overwrites each byte.
        QByteArray noise(2 * 1024 * 1024, Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        file.write(block);
        file.write(noise);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QGuiApplication, which chooses its platform plugin when it is
    // constructed. Offscreen lets the bench run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    if (!archiveWriteApp(app)) {
        std::fprintf(stderr, "cannot write the app\n");
        return 1;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
    QQmlComponent component(&engine);
    // The alias on the root item is what lets the C++ side reach the uploader with property()
    // further down. The component needs the import path set above before its source is compiled.
    const QByteArray source = benchQmlSource(
        QStringLiteral(PALLORA_SOURCE_DIR "/desktop/launcher/pallship/qml/"), "import Terrik.Corvala 1.0\n",
        "Item {\n property alias uploader: uploader\n AppInfo { id: info; path: \"" + app.toUtf8()
            + "\" }\n AppUploader { id: uploader; appInfo: info }\n}\n");
    // The document comes from memory; the URL only gives it a base for relative paths and a name
    // in error messages.
    component.setData(source, QUrl::fromLocalFile(dir.filePath(QStringLiteral("bench.qml"))));
    std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QObject *uploader = root->property("uploader").value<QObject *>();

    const QString ours = dir.filePath(QStringLiteral("ours.zip"));
    QElapsedTimer timer;
    timer.start();
    QVariant count;
    // Caller and object share a thread, so the call runs directly and returns when the method is
    // done. The elapsed time read next therefore covers the whole call.
    QMetaObject::invokeMethod(uploader, "makeArchive", Q_RETURN_ARG(QVariant, count), Q_ARG(QVariant, ours));
    const qint64 oursMs = timer.elapsed();

    const QString theirs = dir.filePath(QStringLiteral("zip.zip"));
    timer.restart();
    QProcess zip;
    // Running inside the app folder and archiving "." keeps the entry names relative to it.
    zip.setWorkingDirectory(app);
    zip.start(QStringLiteral("zip"),
        { QStringLiteral("-r"), QStringLiteral("-9"), QStringLiteral("-q"), theirs, QStringLiteral(".") });
    // Allows ten minutes, since QProcess by default gives up waiting after 30 seconds. The peer's
    // time includes starting its process.
    if (!zip.waitForFinished(600000) || zip.exitCode() != 0) {
        std::fprintf(stderr, "zip failed\n");
        return 1;
    }
    const qint64 zipMs = timer.elapsed();

    const qint64 oursSize = QFileInfo(ours).size();
    const qint64 zipSize = QFileInfo(theirs).size();
    std::printf("makeArchive: %d files, %lld ms, %lld bytes\n", count.toInt(), oursMs, oursSize);
    std::printf("zip -r -9:   %lld ms, %lld bytes\n", zipMs, zipSize);
    // The lower bound of 1 keeps a zip run that rounds to 0 ms, or an empty file, from dividing by
    // zero. As an example, 900 ms against 450 ms prints a time ratio of 2.00.
    std::printf("time ratio %.2f (aim <= 3), size ratio %.3f (aim <= 1.1)\n",
        double(oursMs) / qMax<qint64>(1, zipMs), double(oursSize) / qMax<qint64>(1, zipSize));
    return 0;
}
