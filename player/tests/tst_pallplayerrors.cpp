/*
 * Runs the player on a throwaway app whose main.qml has a syntax error, then checks the error list
 * it reports and the page it shows in its place. The first test writes the app to a temporary
 * folder, starts it, waits for the error page and compares the page's texts and table columns with
 * the values in player.errors(). Colour derivation is tested through the static frameColors, so it
 * needs no second player. initTestCase has to run before a player exists, because it sets up
 * resources, names and the settings location.
 */
#include "AppView.h"
#include "AppletsCommandLineParser.h"
#include "Pallplay.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Walks the visual tree depth first, each item's own text ahead of its children's, so the order of
// the result can be compared. An item without a text property adds nothing, while one with an
// empty text adds an empty string.
QStringList texts(QQuickItem *item)
{
    QStringList result;
    const QVariant text = item->property("text");
    if (text.isValid())
        result << text.toString();
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        result << texts(child);
    return result;
}

} // namespace

// Drives the player class in-process: one player per process, so one test function set.
class TestPallplayErrors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(pallplay);
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_pallplayerrors"));
        // Sends settings on XDG platforms to the temporary folder, so a run neither reads nor
        // changes the user's own configuration.
        qputenv("XDG_CONFIG_HOME", QDir::tempPath().toLocal8Bit() + "/tst_pallplayerrors");
    }

    void errorPageAndFrameColours()
    {
        QTemporaryDir dir;
        const QString app = dir.path();
        for (const char *name : { "appinfo.json", "iteminfo.json" }) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
        QFile main(dir.filePath(QStringLiteral("main.qml")));
        QVERIFY(main.open(QIODevice::WriteOnly));
        // The stray * sits on the third line, after four spaces and "width: 10 +", which makes it
        // column 16. The line and column checks below depend on this exact text.
        main.write("import QtQuick 2.15\nItem {\n    width: 10 +* 3\n}\n");
        // Closing flushes the text to disk before the player reads it; the JSON files are closed
        // by their destructors at the end of each loop pass.
        main.close();

        Pallplay player;
        player.commandLineParser().process(QStringList { QStringLiteral("Pallplay") });
        QVERIFY(player.startApplet(app));
        AppView *view = player.view();
        QVERIFY(view);
        // Polls while events are processed, since the switch to the error page need not be
        // finished when startApplet returns.
        QTRY_COMPARE(view->source(), QUrl(QStringLiteral("qrc:/qml/PallplayErrors.qml")));
        QCOMPARE(view->status(), QQuickView::Ready);
        QCOMPARE(player.errors().size(), 1);
        const QVariantMap error = player.errors().first().toMap();
        QCOMPARE(error.value(QStringLiteral("line")).toInt(), 3);
        QCOMPARE(error.value(QStringLiteral("column")).toInt(), 16);
        QCOMPARE(error.value(QStringLiteral("url")).toUrl(),
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("main.qml"))));

        const QStringList shown = texts(view->rootObject());
        QVERIFY2(shown.contains(QStringLiteral("Pallplay Error")), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(shown.contains(QStringLiteral("The app failed to run due to 1 error(s)")));

        // The table's columns, in order: title, role and fixed width.
        QStringList columns;
        // Searches the QObject tree rather than childItems, so it also finds column objects that
        // are not visual items. Having both a role and a title property marks an object as a
        // column.
        const auto objects = view->rootObject()->findChildren<QObject *>();
        for (QObject *object : objects) {
            if (object->metaObject()->indexOfProperty("role") >= 0
                && object->metaObject()->indexOfProperty("title") >= 0) {
                columns << QStringLiteral("%1:%2:%3")
                               .arg(object->property("title").toString(), object->property("role").toString())
                               .arg(object->property("width").toInt());
            }
        }
        QCOMPARE(columns.size(), 4);
        // Sections 0 to 1 drop the width, leaving it unchecked for this column and for Source;
        // Line and Column are compared with theirs, as in "Line:line:50".
        QCOMPARE(columns.at(0).section(QLatin1Char(':'), 0, 1), QStringLiteral("Description:description"));
        QCOMPARE(columns.at(1), QStringLiteral("Line:line:50"));
        QCOMPARE(columns.at(2), QStringLiteral("Column:column:65"));
        QCOMPARE(columns.at(3).section(QLatin1Char(':'), 0, 1), QStringLiteral("Source:url"));
        // The row shows the error's own values, its column included.
        const QStringList row { error.value(QStringLiteral("description")).toString(), QStringLiteral("3"),
            QStringLiteral("16"), error.value(QStringLiteral("url")).toString() };
        // The row's texts must be the last ones in the walk, next to each other and in column
        // order. The wait allows for rows that are created late.
        QTRY_VERIFY2(texts(view->rootObject()).join(QLatin1Char('|')).endsWith(row.join(QLatin1Char('|'))),
            qPrintable(texts(view->rootObject()).join(QLatin1Char('|'))));

        // Setting the same colour again changes nothing.
        QSignalSpy spy(&player, &Pallplay::frameColorChanged);
        player.setFrameColor(Qt::white);
        player.setFrameColor(Qt::white);
        // One signal from two calls: the first white differs from the starting colour, the second
        // does not.
        QCOMPARE(spy.count(), 1);
    }

    void frameColours_data()
    {
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("activeText");
        QTest::addColumn<QColor>("inactiveText");
        QTest::newRow("white") << QColor(Qt::white) << QColor(127, 127, 127) << QColor(Qt::black)
                               << QColor(128, 128, 128);
        QTest::newRow("black") << QColor(Qt::black) << QColor(128, 128, 128) << QColor(Qt::white)
                               << QColor(127, 127, 127);
    }

    void frameColours()
    {
        QFETCH(QColor, frame);
        QFETCH(QColor, border);
        QFETCH(QColor, activeText);
        QFETCH(QColor, inactiveText);
        const Pallplay::FrameColors colors = Pallplay::frameColors(frame);
        // rgba() compares 8-bit channels, so two QColor objects that store the same colour
        // differently still match.
        QCOMPARE(colors.caption.rgba(), frame.rgba());
        QCOMPARE(colors.border.rgba(), border.rgba());
        QCOMPARE(colors.activeText.rgba(), activeText.rgba());
        QCOMPARE(colors.inactiveText.rgba(), inactiveText.rgba());
    }
};

QTEST_MAIN(TestPallplayErrors)
#include "tst_pallplayerrors.moc"
