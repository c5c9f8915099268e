#include "LogCapture.h"
#include "TestQml.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QColor kWindow(0, 0, 255);

// A window with one item made from QML, as the tools show it.
class Scene
{
public:
    explicit Scene(const QByteArray &body)
        : m_engine(TestQml::newEngine())
    {
        m_window.setColor(kWindow);
        m_window.resize(400, 400);
        QString errors;
        m_item.reset(qobject_cast<QQuickItem *>(TestQml::create(*m_engine,
            "import QtQuick 2.12\nimport Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Controls 1.0\n" + body,
            &errors)));
        if (!m_item) {
            qWarning() << errors;
            return;
        }
        m_item->setParentItem(m_window.contentItem());
    }

    // Shown only now, so a test can listen from the first frame on.
    bool show()
    {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window);
    }

    QQuickItem *item() const { return m_item.get(); }

    // The item as it grabs itself (the software renderer gives no window grab), over the window's colour.
    QImage grab()
    {
        const QSharedPointer<QQuickItemGrabResult> result = m_item->grabToImage();
        if (!result)
            return QImage();
        QSignalSpy ready(result.data(), &QQuickItemGrabResult::ready);
        if (!ready.wait(10000))
            return QImage();
        QImage image(result->image().size(), QImage::Format_RGB32);
        image.fill(kWindow);
        QPainter(&image).drawImage(0, 0, result->image());
        return image;
    }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_item;
};

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 64 && qGreen(pixel) < 64 && qBlue(pixel) < 64;
}

// The smallest rectangle holding every dark pixel; null when there is none.
QRect darkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Shows the window the first time, waits for the QR code item to paint once more, then grabs the window.
QImage paintedGrab(Scene &scene, QSignalSpy &painted, int before)
{
    if (before == 0 && !scene.show())
        return QImage();
    if (!QTest::qWaitFor([&] { return painted.count() > before; }, 10000))
        return QImage();
    return scene.grab();
}

} // namespace

// What the QR code item paints, read back from the item.
class TestRendering : public QObject
{
    Q_OBJECT

private slots:
    // Whole-pixel modules from the top-left corner: "a" (21 modules) in a side of 150 takes 7 x 21 pixels;
    // the background square reaches 8 modules further.
    void qrCodeGeometry()
    {
        Scene scene("QRCode { width: 200; height: 150; value: 'a'; background: 'yellow' }");
        QVERIFY(scene.item());
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage image = paintedGrab(scene, painted, 0);
        QVERIFY(!image.isNull());
        QCOMPARE(darkBounds(image), QRect(0, 0, 147, 147));
        QCOMPARE(image.pixelColor(149, 149), QColor(Qt::yellow));
        QCOMPARE(image.pixelColor(199, 10), QColor(Qt::yellow));

        // A value that gives no symbol leaves only the square of the smaller side, in the new colour.
        const int count = painted.count();
        scene.item()->setProperty("background", QColor(Qt::white));
        scene.item()->setProperty("value", QString());
        const QImage cleared = paintedGrab(scene, painted, count);
        QVERIFY(darkBounds(cleared).isNull());
        QCOMPARE(cleared.pixelColor(149, 149), QColor(Qt::white));
        QCOMPARE(cleared.pixelColor(199, 10), kWindow);
    }

    void qrCodeLevels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("covered");

        // 19 bytes: version 3 (29 modules, 5 pixels each) at H, version 2 (25 modules, 6 pixels) at L.
        QTest::newRow("h") << QStringLiteral("h") << 145;
        QTest::newRow("H") << QStringLiteral("H") << 145;
        QTest::newRow("L") << QStringLiteral("L") << 150;
        QTest::newRow("unknown level counts as L") << QStringLiteral("x") << 150;
        QTest::newRow("empty level counts as L") << QString() << 150;
    }

    void qrCodeLevels()
    {
        QFETCH(QString, level);
        QFETCH(int, covered);

        Scene scene("QRCode { width: 150; height: 150; value: 'https://example.com'; level: '"
            + level.toUtf8() + "' }");
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage image = paintedGrab(scene, painted, 0);
        QCOMPARE(darkBounds(image), QRect(0, 0, covered, covered));

        // The same symbol as the level written in capitals, module for module.
        Scene reference("QRCode { width: 150; height: 150; value: 'https://example.com'; level: '"
            + (covered == 145 ? QByteArray("H") : QByteArray("L")) + "' }");
        QSignalSpy referencePainted(reference.item(), SIGNAL(painted()));
        QCOMPARE(paintedGrab(reference, referencePainted, 0), image);
    }

    // An outside reader gets the text back, also beyond Latin-1.
    void qrCodeReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("level");
        QTest::newRow("Latin-1") << QStringLiteral("café ü") << QStringLiteral("M");
        QTest::newRow("beyond Latin-1") << QStringLiteral("Zürich → 東京") << QStringLiteral("Q");
        QTest::newRow("link") << QStringLiteral("https://example.com/apps?id=42") << QStringLiteral("L");
        QTest::newRow("digits") << QStringLiteral("0123456789") << QStringLiteral("H");
    }

    void qrCodeReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, level);
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg is not installed");

        Scene scene("QRCode { width: 300; height: 300; level: '" + level.toUtf8() + "'; value: '"
            + text.toUtf8() + "' }");
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage image = paintedGrab(scene, painted, 0);
        QVERIFY(!darkBounds(image).isNull());

        // A quiet zone around the symbol, as on a screen.
        QImage page(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(40, 40, image.copy(0, 0, 300, 300));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        QVERIFY(page.save(path));

        QProcess reader;
        reader.start(zbarimg, { QStringLiteral("--raw"), QStringLiteral("-q"), path });
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), text);
    }

    // Too long for the largest symbol: nothing is cut to fit, no module is painted.
    void qrCodeOverCapacity()
    {
        LogCapture log;
        Scene scene("QRCode { width: 200; height: 200; value: 'ab'.repeat(1500); background: 'yellow' }");
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage image = paintedGrab(scene, painted, 0);
        QVERIFY(!image.isNull());
        QVERIFY(darkBounds(image).isNull());
        QCOMPARE(image.pixelColor(100, 100), QColor(Qt::yellow));
        QVERIFY(log.contains(QStringLiteral("Terrik.Pallforge.Core|warning|")));
        QVERIFY(log.contains(QStringLiteral("Cannot encode 3000 characters")));
    }

    void qrCodeEmptyValuePaintsTheBackground()
    {
        Scene scene("QRCode { width: 200; height: 150; background: 'yellow' }");
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage image = paintedGrab(scene, painted, 0);
        QVERIFY(darkBounds(image).isNull());
        QCOMPARE(image.pixelColor(149, 149), QColor(Qt::yellow));
        // Only the square of the smaller side.
        QCOMPARE(image.pixelColor(180, 10), kWindow);
    }

    void qrCodeRepaintsOnChange()
    {
        Scene scene("QRCode { width: 150; height: 150; value: 'a' }");
        QSignalSpy painted(scene.item(), SIGNAL(painted()));
        const QImage first = paintedGrab(scene, painted, 0);
        QCOMPARE(darkBounds(first), QRect(0, 0, 147, 147));

        int count = painted.count();
        scene.item()->setProperty("value", QStringLiteral("https://example.com"));
        const QImage second = paintedGrab(scene, painted, count);
        QCOMPARE(darkBounds(second), QRect(0, 0, 150, 150));

        count = painted.count();
        scene.item()->setProperty("foreground", QColor(Qt::red));
        const QImage third = paintedGrab(scene, painted, count);
        QVERIFY(darkBounds(third).isNull());
        QCOMPARE(third.pixelColor(1, 1), QColor(Qt::red));
    }
};

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
