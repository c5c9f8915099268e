/*
 * Checks the colour calculations of ColorUtility: black or white as contrast to a colour, a tint
 * blended over that contrast, a replaced alpha value and a random named colour. The contrast tests
 * take their colours from data rows, while the others work on fixed or drawn values.
 */
#include "ColorUtility.h"

#include <QTest>

class TestColorUtility : public QObject
{
    Q_OBJECT

private slots:
    void contrastColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("yellow is light") << QColor(255, 255, 0) << QColor(Qt::black);
        QTest::newRow("blue is dark") << QColor(0, 0, 255) << QColor(Qt::white);
        // Neighbouring grey levels pin the switch: 128 still gets white, 129 already gets black.
        QTest::newRow("grey 128 just below threshold") << QColor(128, 128, 128) << QColor(Qt::white);
        QTest::newRow("grey 129 at threshold") << QColor(129, 129, 129) << QColor(Qt::black);
        // An alpha of 10 changes nothing, as brightness is judged by the colour channels alone.
        QTest::newRow("translucent white still light") << QColor(255, 255, 255, 10) << QColor(Qt::black);
    }

    void contrastColor()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, expected);
        QCOMPARE(ColorUtility::contrastColor(color), expected);
        // An invalid tint has to act like no tint at all.
        QCOMPARE(ColorUtility::contrastColor(color, QColor()), expected);
    }

    void tintedContrast_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("opaque tint wins") << QColor(Qt::white) << QColor(10, 20, 30) << QColor(10, 20, 30);
        QTest::newRow("transparent tint ignored")
            << QColor(Qt::white) << QColor(10, 20, 30, 0) << QColor(Qt::black);
        // The tint is blended over the contrast colour, not over the given one. White has black as
        // contrast, so red at alpha 128 gives 255 * 128 / 255 = 128. Over white, green and blue
        // keep 255 - 128 = 127.
        QTest::newRow("half red over black")
            << QColor(Qt::white) << QColor(255, 0, 0, 128) << QColor(128, 0, 0);
        QTest::newRow("half red over white")
            << QColor(Qt::black) << QColor(255, 0, 0, 128) << QColor(255, 127, 127);
    }

    void tintedContrast()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, tint);
        QFETCH(QColor, expected);

        const QColor result = ColorUtility::contrastColor(color, tint);
        QCOMPARE(result.alpha(), 255);
        // A difference of one per channel is allowed for rounding in the blend.
        QVERIFY2(qAbs(result.red() - expected.red()) <= 1, qPrintable(result.name()));
        QVERIFY2(qAbs(result.green() - expected.green()) <= 1, qPrintable(result.name()));
        QVERIFY2(qAbs(result.blue() - expected.blue()) <= 1, qPrintable(result.name()));
    }

    void alphaColor()
    {
        const QColor color(12, 34, 56, 200);
        const QColor transparent = ColorUtility::alphaColor(color, 0);
        QCOMPARE(transparent.alpha(), 0);
        // QColor::rgb() reports an opaque value, so this compares 12, 34 and 56 without the alpha
        // that was replaced.
        QCOMPARE(transparent.rgb(), color.rgb());
        QCOMPARE(ColorUtility::alphaColor(color, 1).alpha(), 255);
        // Half of 255 is 127.5, which is rounded up to 128.
        QCOMPARE(ColorUtility::alphaColor(color, 0.5).alpha(), 128);
    }

    void randomColorIsNamedAndNeverBlackOrWhite()
    {
        // Colour values are stored rather than names, so spellings such as gray and grey count
        // once.
        QSet<QRgb> named;
        const QStringList names = QColor::colorNames();
        for (const QString &name : names)
            named.insert(QColor(name).rgba());

        QSet<QRgb> seen;
        for (int i = 0; i < 2000; ++i) {
            const QColor color = ColorUtility::randomColor();
            QVERIFY(color.isValid());
            QVERIFY(named.contains(color.rgba()));
            QVERIFY(color != QColor(Qt::black));
            QVERIFY(color != QColor(Qt::white));
            seen.insert(color.rgba());
        }
        // Draws spread over the list rather than sticking to a few entries.
        QVERIFY(seen.size() > 50);
    }
};

QTEST_MAIN(TestColorUtility)
#include "tst_colorutility.moc"
