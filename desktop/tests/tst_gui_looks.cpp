// Every desktop tool's main pages in a real window under Xvfb, at the tools' start size, at 1280 x 800 and
// at the smallest size, read as a user sees them: each visible text against the colour the grab shows
// behind it (WCAG's contrast ratio, at least 4.5:1, apart from the colour pairs the tools' design fixes), and
// each visible control inside the window or inside a scrolling area that reaches it. One table of pages
// drives both; the grabs stay in PALLORA_GRAB_FOLDER as <tool>-<page>-<width>x<height>.png.
#include "HttpTestServer.h"
#include "PallbuildTypes.h"
#include "PalloraVersion.h"
#include "QtWebView.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <cmath>
#include <memory>

namespace {

const int loadTimeout = 60000;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a colour drawn at this opacity over the background shows.
QColor blended(const QColor &color, double alpha, const QColor &background)
{
    auto mix = [alpha](int over, int under) { return qRound(alpha * over + (1 - alpha) * under); };
    return QColor(mix(color.red(), background.red()), mix(color.green(), background.green()),
        mix(color.blue(), background.blue()));
}

// The colour pairs the tools' design fixes, which stand as they are: the console's severity cells, the
// green check and the red cross (with the tools' other red error texts) and the link colour.
bool namedPair(const QColor &text, const QColor &background)
{
    static const QList<QPair<QColor, QColor>> severities { { Qt::white, QColor("red") },
        { Qt::white, QColor("orangered") }, { Qt::white, QColor("darkorange") },
        { Qt::black, QColor("orange") }, { Qt::black, QColor("gold") }, { Qt::black, QColor("greenyellow") },
        { Qt::white, QColor("dodgerblue") }, { Qt::black, QColor("lightgrey") } };
    for (const auto &pair : severities) {
        if (pair.first.rgb() == text.rgb() && pair.second.rgb() == background.rgb())
            return true;
    }
    static const QList<QColor> named { QColor("green"), QColor("red"), QColor("#007ac2") };
    return named.contains(QColor(text.rgb()));
}

bool isA(QQuickItem *item, const char *className)
{
    return item->inherits(className);
}

double effectiveOpacity(QQuickItem *item)
{
    double opacity = 1;
    for (QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

bool enabledChain(QQuickItem *item)
{
    return item->isEnabled();
}

QRectF sceneRect(QQuickItem *item, const QRectF &local)
{
    return item->mapRectToScene(local);
}

QRectF sceneRect(QQuickItem *item)
{
    return sceneRect(item, QRectF(0, 0, item->width(), item->height()));
}

// The part of the item's rectangle its clipping ancestors and the window let show.
QRectF shownRect(QQuickItem *item, const QRectF &rect, const QSizeF &window)
{
    QRectF shown = rect & QRectF(QPointF(0, 0), window);
    for (QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
        if (i->clip())
            shown &= sceneRect(i);
    }
    return shown;
}

// The rectangle a text item's glyphs take, from its content size, padding and alignment.
QRectF paintedTextRect(QQuickItem *item)
{
    const qreal width = item->width();
    const qreal height = item->height();
    const qreal left = item->property("leftPadding").toReal();
    const qreal right = item->property("rightPadding").toReal();
    const qreal top = item->property("topPadding").toReal();
    const qreal bottom = item->property("bottomPadding").toReal();
    const qreal contentWidth = std::min(item->property("contentWidth").toReal(), width - left - right);
    const qreal contentHeight = std::min(item->property("contentHeight").toReal(), height - top - bottom);
    const int horizontal = item->property("effectiveHorizontalAlignment").isValid()
        ? item->property("effectiveHorizontalAlignment").toInt()
        : item->property("horizontalAlignment").toInt();
    const int vertical = item->property("verticalAlignment").toInt();
    qreal x = left;
    if (horizontal & Qt::AlignRight)
        x = width - right - contentWidth;
    else if (horizontal & Qt::AlignHCenter)
        x = left + (width - left - right - contentWidth) / 2;
    qreal y = top;
    if (vertical & Qt::AlignBottom)
        y = height - bottom - contentHeight;
    else if (vertical & Qt::AlignVCenter)
        y = top + (height - top - bottom - contentHeight) / 2;
    return QRectF(x, y, std::max<qreal>(contentWidth, 0), std::max<qreal>(contentHeight, 0));
}

// The commonest colour of the grab inside the rectangle that is not the text's own: the colour behind.
QColor backgroundOf(const QImage &image, const QRect &pixels, const QColor &text)
{
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[image.pixel(x, y) & 0xffffff];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor color(it.key());
        const bool isText = std::abs(color.red() - text.red()) + std::abs(color.green() - text.green())
                + std::abs(color.blue() - text.blue())
            < 24;
        if (!isText && it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor(best);
}

void collect(QQuickItem *item, QList<QQuickItem *> &items)
{
    items << item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, items);
}

QString describe(QQuickItem *item)
{
    QString path;
    for (QQuickItem *i = item; i && path.count('/') < 4; i = i->parentItem()) {
        const QString name
            = i->objectName().isEmpty() ? QString::fromLatin1(i->metaObject()->className()) : i->objectName();
        path = path.isEmpty() ? name : name + "/" + path;
    }
    return path;
}

bool interactive(QQuickItem *item)
{
    if (isA(item, "QQuickAbstractButton") || isA(item, "QQuickComboBox") || isA(item, "QQuickSpinBox")
        || isA(item, "QQuickSlider") || isA(item, "QQuickTextField") || isA(item, "QQuickTextArea"))
        return true;
    if (isA(item, "QQuickMouseArea"))
        return item->acceptedMouseButtons() != Qt::NoButton;
    return false;
}

// Inside the window, or inside a scrolling area (itself reachable) whose content holds it.
bool reachable(QQuickItem *item, const QRectF &rect, const QSizeF &window)
{
    const qreal slack = 1;
    QRectF current = rect;
    for (QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
        if (isA(i, "QQuickFlickable")) {
            auto content = qvariant_cast<QQuickItem *>(i->property("contentItem"));
            const QRectF inContent = content ? content->mapRectFromScene(current) : QRectF();
            const QRectF area(0, 0, std::max(i->property("contentWidth").toReal(), i->width()),
                std::max(i->property("contentHeight").toReal(), i->height()));
            if (!area.adjusted(-slack, -slack, slack, slack).contains(inContent))
                return false;
            current = sceneRect(i);
            continue;
        }
        if (i->clip() && !sceneRect(i).adjusted(-slack, -slack, slack, slack).contains(current))
            return false;
    }
    return QRectF(QPointF(0, 0), window).adjusted(-slack, -slack, slack, slack).contains(current);
}

} // namespace

class tst_GuiLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startSize_data();
    void startSize();
    void pages_data();
    void pages();
    void deviceSwitchesShowTheFile();

private:
    QQuickWindow *window(const QString &tool);
    QVariant evaluate(QQuickWindow *window, const QString &expression);
    bool shown(QQuickWindow *window, const QString &condition);
    QObject *find(QQuickWindow *window, const QString &objectName);
    QString writeApp(const QString &folder, const QJsonObject &appInfo);
    void sendSeverities(QQuickWindow *console);
    void look(QQuickWindow *window, const QString &name);

    QTemporaryDir m_home;
    std::unique_ptr<HttpTestServer> m_server;
    QString m_app;
    QString m_grabs;
    QHash<QString, QQmlEngine *> m_engines;
    QHash<QString, QQuickWindow *> m_windows;
};

void tst_GuiLooks::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Needs an X display (run under xvfb-run)");
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath("data")));
    registerPallbuildTypes();
    // Every address the tools reach is the local peer's.
    m_server = std::make_unique<HttpTestServer>(m_home.filePath("portal"));
    QDir().mkpath(m_home.filePath("portal/items"));
    QVERIFY(m_server->start());
    const QString peer = m_server->url(QString()).toString();
    QJsonObject deployment { { "portalUrl", peer }, { "documentationUrl", peer },
        { "cloudBuildServiceUrl", peer }, { "communitySiteUrl", peer + "/community" },
        { "videoFeedUrl", peer + "/videos.xml" }, { "twitterApiUrl", peer + "/social" } };
    QFile file(m_home.filePath("deployment.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(deployment).toJson());
    file.close();
    qputenv("PALLORA_DEPLOYMENT", QFile::encodeName(file.fileName()));

    // The app every tool opens; the studio finds it in its apps folder.
    m_app = writeApp(m_home.filePath("Terrik/Pallora/Apps/Look App"),
        { { "title", "Look App" }, { "mainFile", "main.qml" }, { "devicesTypes", QJsonArray { "phone" } },
            { "version", QJsonObject { { "major", 1 }, { "minor", 2 }, { "micro", 3 } } } });
    QVERIFY(!m_app.isEmpty());
    m_grabs = qEnvironmentVariable("PALLORA_GRAB_FOLDER", m_home.filePath("grabs"));
    QVERIFY(QDir().mkpath(m_grabs));
    // Only this run's grabs stay there.
    QDir grabs(m_grabs);
    for (const QString &old : grabs.entryList({ "*.png" }, QDir::Files))
        grabs.remove(old);
}

void tst_GuiLooks::cleanupTestCase()
{
    qDeleteAll(m_windows);
    m_windows.clear();
    qDeleteAll(m_engines);
    m_engines.clear();
    m_server.reset();
}

QString tst_GuiLooks::writeApp(const QString &folder, const QJsonObject &appInfo)
{
    QDir().mkpath(folder);
    const QList<QPair<QString, QByteArray>> files { { "appinfo.json", QJsonDocument(appInfo).toJson() },
        { "iteminfo.json",
            QJsonDocument(
                QJsonObject { { "title", appInfo.value("title") }, { "snippet", "An app to look at." },
                    { "type", "Native Application" }, { "tags", QJsonArray { "look" } } })
                .toJson() },
        { "main.qml", "import QtQuick 2.15\nItem {}\n" } };
    for (const auto &entry : files) {
        QFile out(folder + "/" + entry.first);
        if (!out.open(QIODevice::WriteOnly) || out.write(entry.second) != entry.second.size())
            return QString();
    }
    return folder;
}

// A tool's window as its launcher makes it: the root-context names, the build's modules, the app
// folder as the first argument (the console takes none).
QQuickWindow *tst_GuiLooks::window(const QString &tool)
{
    if (QQuickWindow *existing = m_windows.value(tool))
        return existing;
    const QString launcher = TestPaths::sourceDir() + "/desktop/launcher/";
    const QHash<QString, QUrl> sources {
        { "studio", QUrl::fromLocalFile(launcher + "pallora/qml/main.qml") },
        { "settings", QUrl::fromLocalFile(launcher + "pallconf/qml/main.qml") },
        { "upload", QUrl::fromLocalFile(launcher + "pallship/qml/main.qml") },
        { "console", QUrl::fromLocalFile(launcher + "pallterm/qml/main.qml") },
        { "build", QUrl("qrc:/qml/main.qml") },
    };
    auto engine = new QQmlEngine;
    m_engines.insert(tool, engine);
    engine->addImportPath(TestPaths::buildDir() + "/qml");
    // A module's plugin, once loaded, adds its resource qmldir, which names no file a second engine
    // could load: the build's folder goes first, as a program's one engine finds it.
    QStringList paths = engine->importPathList();
    if (paths.removeAll("qrc:/qt-project.org/imports") > 0)
        engine->setImportPathList(paths << "qrc:/qt-project.org/imports");
    const bool takesApp = tool != "studio" && tool != "console";
    QVariantMap commandLine { { "positionalArguments", takesApp ? QStringList { m_app } : QStringList() },
        { "options", QVariantMap() }, { "optionNames", QStringList() }, { "parseError", false } };
    QQmlContext *context = engine->rootContext();
    context->setContextProperty("productVersion", QStringLiteral(PALLORA_VERSION));
    context->setContextProperty("buildNum", QStringLiteral(PALLORA_VERSION));
    context->setContextProperty("commandLine", commandLine);
    context->setContextProperty("toolsPath", TestPaths::binDir());
    QQmlComponent component(engine, sources.value(tool));
    QObject *object = component.create();
    auto window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qWarning() << component.errorString();
        delete object;
        return nullptr;
    }
    m_windows.insert(tool, window);
    window->show();
    if (!QTest::qWaitForWindowExposed(window, loadTimeout))
        return nullptr;
    return window;
}

QVariant tst_GuiLooks::evaluate(QQuickWindow *window, const QString &expression)
{
    QQmlExpression script(qmlContext(window), window, expression);
    const QVariant result = script.evaluate();
    if (script.hasError())
        qWarning() << expression << script.error().toString();
    return result;
}

// Items, popups and dialogs of the window by object name.
QObject *tst_GuiLooks::find(QQuickWindow *window, const QString &objectName)
{
    if (QObject *child = window->findChild<QObject *>(objectName))
        return child;
    QList<QQuickItem *> items;
    collect(window->contentItem(), items);
    for (QQuickItem *item : items) {
        if (item->objectName() == objectName)
            return item;
    }
    return nullptr;
}

bool tst_GuiLooks::shown(QQuickWindow *window, const QString &condition)
{
    if (!condition.startsWith('#'))
        return evaluate(window, condition).toBool();
    const QString name = condition.mid(1).section(' ', 0, 0);
    const QString also = condition.section(' ', 1);
    QObject *object = find(window, name);
    return object && object->property("visible").toBool()
        && (also.isEmpty() || evaluate(window, also).toBool());
}

// One datagram of each severity, so the console shows its header and every kind of row.
void tst_GuiLooks::sendSeverities(QQuickWindow *console)
{
    const int port = evaluate(console, "consoleBody.service.port").toInt();
    QVERIFY(port > 0);
    QUdpSocket socket;
    for (int severity = 0; severity < 8; ++severity) {
        const QByteArray datagram = QString("<%1>1 2026-01-02T03:04:05Z lookhost lookapp 42 - - message of "
                                            "severity %2")
                                        .arg(8 + severity)
                                        .arg(severity)
                                        .toUtf8();
        QCOMPARE(socket.writeDatagram(datagram, QHostAddress::LocalHost, quint16(port)), datagram.size());
    }
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(console, "consoleBody.service.messages.count").toInt(), 8, loadTimeout);
}

// The window at its start size: the tools' start size is 1000 x 650, the smallest 800 x 600, both
// scaled by the display's scale factor.
void tst_GuiLooks::startSize_data()
{
    QTest::addColumn<QString>("tool");
    for (const char *tool : { "studio", "settings", "upload", "console", "build" })
        QTest::newRow(tool) << tool;
}

void tst_GuiLooks::startSize()
{
    QFETCH(QString, tool);
    QQuickWindow *w = window(tool);
    QVERIFY(w);
    const double scale = evaluate(w, "sf(1)").toDouble();
    QVERIFY(scale > 0);
    // Window sizes are whole pixels: the scaled value less its fraction.
    QCOMPARE(w->minimumSize(), QSize(int(800 * scale), int(600 * scale)));
    QCOMPARE(w->size(), QSize(int(1000 * scale), int(650 * scale)));
}

void tst_GuiLooks::pages_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("page");
    // Opens the page (an expression in the window's QML scope), then says when it shows: an expression,
    // or "#" and the object name of an item or popup that must be visible, then maybe an expression too.
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("shown");

    QTest::newRow("studio gallery") << "studio"
                                    << "gallery"
                                    << ""
                                    << "sidePanel.visible && sidePanel.appInfo !== null";
    // Dialogs: inside the window or, as a window of their own, centred over it.
    QTest::newRow("studio duplicate dialog") << "studio"
                                             << "duplicate"
                                             << "duplicateAction.trigger()"
                                             << "#duplicateAppDialog";
    QTest::newRow("studio delete dialog") << "studio"
                                          << "delete"
                                          << "deleteAction.trigger()"
                                          << "#deleteAppDialog";
    QTest::newRow("studio about dialog") << "studio"
                                         << "about"
                                         << "aboutDialog.open()"
                                         << "#aboutDialog";

    const QStringList settingsPages { "details", "resources", "properties", "capabilities", "devices",
        "android", "ios", "macos", "windows", "uwp", "advanced", "environment" };
    for (const QString &page : settingsPages) {
        const bool platform = QStringList { "android", "ios", "macos", "windows", "uwp" }.contains(page);
        const QString parent = platform ? "platforms" : (page == "environment" ? "advanced" : QString());
        const QString open = (parent.isEmpty() ? QString()
                                               : QString("if (settingsView.currentSection !== '%1') "
                                                         "settingsView.select('%1'); ")
                                                     .arg(parent))
            + QString("settingsView.select('%1')").arg(page);
        QTest::addRow("settings %s", qPrintable(page))
            << "settings" << page << open << QString("settingsView.currentPage === '%1'").arg(page);
    }

    QTest::newRow("upload") << "upload"
                            << "upload"
                            << ""
                            << "appInfo.isValid";
    QTest::newRow("console") << "console"
                             << "messages"
                             << ""
                             << "consoleBody.service.messages.count === 8";

    const QString chooser = "stack.pop(null); localMake.reset(); ";
    QTest::newRow("build chooser") << "build"
                                   << "chooser" << chooser << "stack.currentItem === chooser && !stack.busy";
    QTest::newRow("build local make") << "build"
                                      << "localmake" << chooser + "chooser.localMakeRequested()"
                                      << "stack.currentItem === localMake && !stack.busy";
    QTest::newRow("build cloud make") << "build"
                                      << "cloudmake" << chooser + "enterCloudMake()"
                                      << "stack.currentItem.objectName === 'cloudMake' && !stack.busy";
    QTest::newRow("build local make settings") << "build"
                                               << "localsettings"
                                               << chooser
            + "chooser.localMakeRequested(); localMake.settingsDialog.refresh(); "
              "localMake.settingsDialog.open()"
                                               << "#localMakeSettingsDialog !stack.busy";
    QTest::newRow("build cloud make settings")
        << "build"
        << "cloudsettings" << chooser + "enterCloudMake(); stack.currentItem.settingsDialog.open()"
        << "#cloudMakeSettingsDialog !stack.busy";
    QTest::newRow("build log") << "build"
                               << "log"
                               << chooser
            + "chooser.localMakeRequested(); localMake.pipeline.logFile('targetPlatform: 4');"
              " localMake.showLog()"
                               << "stack.currentItem === localMake && !stack.busy && localMake.logVisible";
    QTest::newRow("build failed")
        << "build"
        << "failed"
        << chooser
            + "chooser.localMakeRequested(); localMake.showResult(false, 'Build failed',"
              " 'Build Failed. \\nLog has been saved to /tmp/out/Intermediate/Linux/buildLog.txt')"
        << "stack.currentItem === localMake && !stack.busy && localMake.resultVisible";
    QTest::newRow("build success")
        << "build"
        << "success"
        << chooser
            + "chooser.localMakeRequested(); localMake.showResult(true, 'Build success!', 'Build Successful')"
        << "stack.currentItem === localMake && !stack.busy && localMake.resultVisible";
}

void tst_GuiLooks::pages()
{
    QFETCH(QString, tool);
    QFETCH(QString, page);
    QFETCH(QString, open);
    QFETCH(QString, shown);
    QQuickWindow *w = window(tool);
    QVERIFY(w);
    if (tool == "console" && evaluate(w, "consoleBody.service.messages.count").toInt() == 0)
        sendSeverities(w);
    if (QTest::currentTestFailed())
        return;
    const double scale = evaluate(w, "sf(1)").toDouble();
    const QList<QSize> sizes { QSize(int(1000 * scale), int(650 * scale)), QSize(1280, 800),
        w->minimumSize() };
    for (const QSize &size : sizes) {
        w->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(w->size(), size, loadTimeout);
        if (!open.isEmpty())
            evaluate(w, open);
        QTRY_VERIFY2_WITH_TIMEOUT(this->shown(w, shown), qPrintable(shown), loadTimeout);
        const QString name = QString("%1-%2-%3x%4").arg(tool, page).arg(size.width()).arg(size.height());
        look(w, name);
        if (QTest::currentTestFailed())
            return;
        // A dialog of its own window: that window too, and where it shows.
        QObject *dialog = shown.startsWith('#') ? find(w, shown.mid(1).section(' ', 0, 0)) : nullptr;
        auto content = dialog && dialog->inherits("QQuickAbstractDialog")
            ? qvariant_cast<QQuickItem *>(dialog->property("contentItem"))
            : nullptr;
        if (content && content->window() && content->window() != w) {
            QQuickWindow *own = content->window();
            QTRY_VERIFY_WITH_TIMEOUT(own->isExposed(), loadTimeout);
            const QPoint offset = own->geometry().center() - w->geometry().center();
            QVERIFY2(offset.manhattanLength() <= 4,
                qPrintable(QString("%1 at %2,%3 %4x%5 over the window at %6,%7 %8x%9")
                               .arg(shown)
                               .arg(own->x())
                               .arg(own->y())
                               .arg(own->width())
                               .arg(own->height())
                               .arg(w->x())
                               .arg(w->y())
                               .arg(w->width())
                               .arg(w->height())));
            look(own, name + "-dialog");
            if (QTest::currentTestFailed())
                return;
        }
    }
    if (shown.startsWith('#'))
        QMetaObject::invokeMethod(find(w, shown.mid(1).section(' ', 0, 0)), "close");
}

// The grab and the item tree of what the window shows now.
void tst_GuiLooks::look(QQuickWindow *w, const QString &name)
{
    // A frame drawn after the page opened, so the grab shows the page's own layout.
    QSignalSpy swapped(w, &QQuickWindow::frameSwapped);
    w->update();
    QVERIFY(swapped.wait(loadTimeout));
    const QImage image = w->grabWindow();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(m_grabs + "/" + name + ".png"));
    const qreal ratio = w->effectiveDevicePixelRatio();
    const QSizeF size = w->size();

    QList<QQuickItem *> items;
    QQuickItem *root = w->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    collect(root, items);

    QStringList faults;
    for (QQuickItem *item : items) {
        if (!item->isVisible() || effectiveOpacity(item) < 0.01 || item->width() <= 0 || item->height() <= 0)
            continue;
        // A field squeezed below a few characters' width cannot be used either.
        if ((isA(item, "QQuickTextField") || isA(item, "QQuickComboBox")) && item->width() < 40)
            faults << QString("squeezed %1 to %2 px").arg(describe(item)).arg(item->width());
        if (interactive(item) && enabledChain(item) && !reachable(item, sceneRect(item), size))
            faults << QString("unreachable %1 at %2,%3 %4x%5")
                          .arg(describe(item))
                          .arg(sceneRect(item).x())
                          .arg(sceneRect(item).y())
                          .arg(item->width())
                          .arg(item->height());

        const bool isText
            = isA(item, "QQuickText") || isA(item, "QQuickTextInput") || isA(item, "QQuickTextEdit");
        const QString text = item->property("text").toString().trimmed();
        if (!isText || text.isEmpty())
            continue;
        // A missing date reads as the start of 1970; the tools show none then.
        if (text.contains("1970"))
            faults << QString("date of a missing value: \"%1\" in %2").arg(text, describe(item));
        // An inactive control's text has no contrast to keep (WCAG 1.4.3).
        if (!item->isEnabled())
            continue;
        const QRectF shown = shownRect(item, sceneRect(item, paintedTextRect(item)), size);
        const QRect pixels
            = QRectF(shown.topLeft() * ratio, shown.size() * ratio).toAlignedRect() & image.rect();
        if (pixels.width() < 2 || pixels.height() < 2)
            continue;
        QColor color = item->property("color").value<QColor>();
        // Links: a rich text draws them in the document's own blue, other formats in linkColor.
        if (text.contains("<a ")) {
            const bool rich = item->property("textFormat").toInt() == Qt::RichText;
            color = rich ? QColor(Qt::blue) : item->property("linkColor").value<QColor>();
        }
        const QColor background = backgroundOf(image, pixels, color);
        const QColor seen = blended(color, color.alphaF() * effectiveOpacity(item), background);
        // Icon glyphs are pictures: 3:1 (WCAG 1.4.11).
        const QString family = item->property("font").value<QFont>().family();
        const double needed = family.startsWith("Pallora") ? 3.0 : 4.5;
        const double ratioSeen = contrast(seen, background);
        if (ratioSeen < needed && !namedPair(QColor(color.rgb()), background))
            faults << QString("contrast %1:1 of \"%2\" (%3 on %4) in %5")
                          .arg(ratioSeen, 0, 'f', 2)
                          .arg(text.left(40), seen.name(), background.name(), describe(item));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(name + ":\n  " + faults.join("\n  ")));
}

// The settings editor's device switches show what the app file holds when it opens and after every
// reload, also after a click the user did not apply, and Apply writes what they show.
void tst_GuiLooks::deviceSwitchesShowTheFile()
{
    QQuickWindow *w = window("settings");
    QVERIFY(w);
    w->resize(w->minimumSize());
    evaluate(w, "settingsView.select('devices')");
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(w, "settingsView.currentPage === 'devices'").toBool(), loadTimeout);
    auto switches = [&]() {
        QStringList states;
        for (const char *name : { "desktopSwitch", "tabletSwitch", "phoneSwitch" }) {
            QObject *control = find(w, name);
            states << (control ? control->property("checked").toString() : QString("missing"));
        }
        return states.join(',');
    };
    auto click = [&](const char *name) {
        auto control = qobject_cast<QQuickItem *>(find(w, name));
        QVERIFY(control);
        const QPointF centre = control->mapToScene(QPointF(control->height() / 2, control->height() / 2));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    };
    auto reload = [&](const QJsonArray &types) {
        QFile file(m_app + "/appinfo.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        json.insert("devicesTypes", types);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(json).toJson());
        file.close();
        evaluate(w, "appInfo.refresh(); settingsView.refresh()");
    };
    auto written = [&]() {
        QFile file(m_app + "/appinfo.json");
        return file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object().value("devicesTypes").toArray()
            : QJsonArray();
    };

    QCOMPARE(switches(), QString("false,false,true"));
    // A click not applied, then a reload of the same file: the file's state again.
    click("phoneSwitch");
    QTRY_COMPARE(switches(), QString("false,false,false"));
    reload(QJsonArray { "phone" });
    QCOMPARE(switches(), QString("false,false,true"));
    // What the user sees is what Apply writes, in the order desktop, tablet, phone.
    click("tabletSwitch");
    QTRY_COMPARE(switches(), QString("false,true,true"));
    evaluate(w, "settingsView.apply()");
    QCOMPARE(written(), (QJsonArray { "tablet", "phone" }));
    reload(QJsonArray { "desktop" });
    QCOMPARE(switches(), QString("true,false,false"));
    reload(QJsonArray {});
    QCOMPARE(switches(), QString("true,true,true"));
    reload(QJsonArray { "phone" });
    QCOMPARE(switches(), QString("false,false,true"));
}

int main(int argc, char **argv)
{
    // The tools as their users see them on a common screen: 96 dots per inch.
    qputenv("QT_FONT_DPI", "96");
    QtWebView::initialize();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // An application of the kind the tools run in (the test library's mouse events take it for one).
    QApplication app(argc, argv);
    tst_GuiLooks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gui_looks.moc"
