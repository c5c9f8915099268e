#include "TestQml.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The icon item in a real window (its SVG tint is a shader effect, which needs OpenGL).
class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    // The icon in its colour, as a glyph of the icon font or as its SVG file tinted.
    void iconIsDrawnInItsColour_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("glyph") << QByteArray(
            "PalloraIcon { x: 50; y: 50; color: 'red'; icon: PalloraTheme.icon.plus;"
            " iconFontSizeMultiplier: 3 }");
        QTest::newRow("SVG file") << QByteArray(
            "PalloraIcon { x: 50; y: 50; color: 'red'; useIconFont: false;"
            " icon: 'images/plus.svg'; iconImageSize: 64 }");
    }

    void iconIsDrawnInItsColour()
    {
        QFETCH(QByteArray, body);
        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(TestQml::create(*engine,
            "import QtQuick 2.12\nimport Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Controls 1.0\n" + body,
            &errors)));
        QVERIFY2(item, qPrintable(errors));
        QQuickWindow window;
        window.setColor(Qt::blue);
        window.resize(200, 200);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The font and the picture load on their own time: wait until the icon shows.
        QImage image;
        const auto redPixels = [&] {
            image = window.grabWindow();
            int red = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                        ++red;
                }
            }
            return red;
        };
        QTRY_VERIFY_WITH_TIMEOUT(redPixels() > 300, 10000);
        // Nothing but the window's colour, the icon's and their blends at the edges.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                QVERIFY2(c.green() < 40, qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(c.name())));
            }
        }
    }
};

QTEST_MAIN(TestIcons)
#include "tst_gui_icons.moc"
