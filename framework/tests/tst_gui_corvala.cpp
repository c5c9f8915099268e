/*
 * Shows a small QML window and checks that Corvala captures it to a file or to the clipboard,
 * whole or cut to a rectangle. Corvala is not handed the window, so each test must keep the one
 * from shownProbe() alive and exposed while it grabs. Sizes and single pixels of the result tell
 * which part was captured.
 */
#include "AndroidTestHooks.h"
#include "Corvala.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "TestPaths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Returns null when the QML does not load or the window is not exposed in time, so callers must
// check the pointer before they go on.
std::unique_ptr<QQuickView> shownProbe()
{
    auto view = std::make_unique<QQuickView>();
    view->setSource(QUrl::fromLocalFile(TestPaths::testData() + QStringLiteral("/GrabProbe.qml")));
    if (view->status() != QQuickView::Ready)
        return nullptr;
    view->show();
    // A window that is not yet exposed may have drawn nothing to capture.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

} // namespace

// Window captures need a real window system, so these run under Xvfb.
class TestGuiCorvala : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void grabWindowToFile_data();
    void grabWindowToFile();
    void grabWindowToFileWithoutPermission();
    void grabWindowToClipboard();
};

void TestGuiCorvala::initTestCase()
{
    // Keeps standard locations away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestGuiCorvala::cleanup()
{
    // Runs after each row, so the denied permission does not reach the next test.
    PalloraAndroid::TestHooks::reset();
}

void TestGuiCorvala::grabWindowToFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QByteArray>("magic");

    // The colour is that of the bottom right pixel: red for the whole window, blue inside the part
    // cut out below.
    QTest::newRow("whole window") << "shot.png" << QRectF() << QSize(100, 80) << QColor(Qt::red)
                                  << QByteArray("\x89PNG");
    QTest::newRow("part") << "part.png" << QRectF(10, 10, 20, 30) << QSize(20, 30) << QColor(Qt::blue)
                          << QByteArray("\x89PNG");
    // A width of 0 makes the rectangle empty, which means the whole window, just like a null one.
    QTest::newRow("empty rectangle") << "empty.png" << QRectF(10, 10, 0, 30) << QSize(100, 80)
                                     << QColor(Qt::red) << QByteArray("\x89PNG");
    QTest::newRow("format from suffix")
        << "shot.bmp" << QRectF() << QSize(100, 80) << QColor(Qt::red) << QByteArray("BM");
}

void TestGuiCorvala::grabWindowToFile()
{
    QFETCH(QString, fileName);
    QFETCH(QRectF, rect);
    QFETCH(QSize, size);
    QFETCH(QColor, color);
    QFETCH(QByteArray, magic);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Lets the target path start with "$CorvalaShots", so the test also covers variable expansion
    // in grabWindowToFile.
    FileUtility::setPathVariable(QStringLiteral("CorvalaShots"), folder.path());
    auto window = shownProbe();
    QVERIFY(window);

    Corvala corvala;
    QVERIFY(corvala.grabWindowToFile(QStringLiteral("$CorvalaShots/") + fileName, rect));

    QFile file(folder.filePath(fileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first bytes prove the format on disk, which must follow the file suffix.
    QVERIFY(file.read(magic.size()) == magic);
    const QImage image(file.fileName());
    QCOMPARE(image.size(), size);
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), color);

    // A missing folder makes the capture fail; it is not created.
    QVERIFY(!corvala.grabWindowToFile(folder.filePath(QStringLiteral("missing/shot.png"))));
}

void TestGuiCorvala::grabWindowToFileWithoutPermission()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    auto window = shownProbe();
    QVERIFY(window);
    PalloraAndroid::TestHooks::setPermission(
        PermissionUtility::WRITE_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);

    Corvala corvala;
    LogCapture log;
    // The capture goes on; only the platform decides whether saving works.
    QVERIFY(corvala.grabWindowToFile(folder.filePath(QStringLiteral("shot.png"))));
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("shot.png"))));
    const QStringList warnings = log.matching(QStringLiteral("PermissionUtility::WRITE_EXTERNAL_STORAGE"));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QLatin1String("|warning|"))
            && warnings.first().contains(QLatin1String("Corvala::grabWindowToFile("))
            && warnings.first().endsWith(QLatin1String("PermissionUtility::WRITE_EXTERNAL_STORAGE false")),
        qPrintable(warnings.first()));
}

void TestGuiCorvala::grabWindowToClipboard()
{
    auto window = shownProbe();
    QVERIFY(window);
    Corvala corvala;

    QVERIFY(corvala.grabWindowToClipboard());
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(100, 80));

    QVERIFY(corvala.grabWindowToClipboard(QRectF(10, 10, 20, 30)));
    const QImage image = QGuiApplication::clipboard()->image();
    QCOMPARE(image.size(), QSize(20, 30));
    // Pixel (0, 0) of the part is (10, 10) in the window.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::blue));
}

QTEST_MAIN(TestGuiCorvala)

#include "tst_gui_corvala.moc"
