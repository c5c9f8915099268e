// A second desktop tool for the window tests: loads a QML file (an AppWindow) with the launcher's
// root-context properties, in the environment of the test that starts it (settings store, temporary
// folder and with it the shared segment, deployment file).
//     pallforge_tool <import path> <qml file> [<app folder>]
#include "PalloraVersion.h"
#include "QtWebView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>

class PeerCommandLine : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList positionalArguments MEMBER m_positionalArguments CONSTANT)
    Q_PROPERTY(QVariantMap options MEMBER m_options CONSTANT)

public:
    explicit PeerCommandLine(const QStringList &positional, QObject *parent = nullptr)
        : QObject(parent)
        , m_positionalArguments(positional)
    { }

private:
    QStringList m_positionalArguments;
    QVariantMap m_options;
};

int main(int argc, char **argv)
{
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Terrik"));
    QCoreApplication::setApplicationName(QStringLiteral("PalloraTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALLORA_VERSION));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: pallforge_tool <import path> <qml file> [<app folder>]\n");
        return 2;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(arguments.at(1));
    PeerCommandLine commandLine(arguments.mid(3));
    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("commandLine"), &commandLine);
    context->setContextProperty(QStringLiteral("productVersion"), QStringLiteral(PALLORA_VERSION));
    context->setContextProperty(QStringLiteral("toolsPath"), QString());
    context->setContextProperty(QStringLiteral("localeArg"), QStringLiteral("locale"));
    context->setContextProperty(QStringLiteral("enableHighDPIArg"), QStringLiteral("enablehighdpi"));
    context->setContextProperty(QStringLiteral("appsView"), nullptr);
    engine.load(QUrl::fromLocalFile(arguments.at(2)));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}

#include "pallforgetool.moc"
