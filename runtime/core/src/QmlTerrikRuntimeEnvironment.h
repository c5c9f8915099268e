#pragma once

#include "QmlObject.h"

#include <QPointer>
#include <QVariant>

class QJSEngine;
class QQmlEngine;
class QmlRequestConfiguration;

// The script side of the core's process-wide environment ("TerrikRuntimeEnvironment" singleton): version,
// install check and directory, the module's logging switch, the global request configuration, and the
// creation of mapping objects by type name. Made per engine, without parent.
class QmlTerrikRuntimeEnvironment : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool installOk READ isInstallOk CONSTANT)
    Q_PROPERTY(QString installDirectory READ installDirectory WRITE setInstallDirectory NOTIFY
            installDirectoryChanged)
    // Switches every logging category of the module; false for each new singleton.
    Q_PROPERTY(bool loggingEnabled READ loggingEnabled WRITE setloggingEnabled NOTIFY loggingEnabledChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    // A new wrapper over the core's global configuration on every read; null while there is none.
    Q_PROPERTY(QmlRequestConfiguration *globalRequestConfiguration READ globalRequestConfiguration WRITE
            setGlobalRequestConfiguration NOTIFY globalRequestConfigurationChanged REVISION 1)

public:
    QmlTerrikRuntimeEnvironment(QQmlEngine *engine, QJSEngine *scriptEngine, QObject *parent = nullptr);
    ~QmlTerrikRuntimeEnvironment() override;

    bool isInstallOk() const;
    QString installDirectory() const;
    void setInstallDirectory(const QString &installDirectory);
    bool loggingEnabled() const { return m_loggingEnabled; }
    void setloggingEnabled(bool loggingEnabled);
    QString version() const;
    QmlRequestConfiguration *globalRequestConfiguration() const;
    // Null is ignored; otherwise the core holds the configuration's own core object from now on.
    void setGlobalRequestConfiguration(QmlRequestConfiguration *configuration);

    Q_INVOKABLE bool initialize();
    Q_INVOKABLE QObject *createObject(
        const QString &typeName, const QVariant &parameters = QVariant(), QObject *parent = nullptr);
    // Qt's process-wide logging rules; replaces rules set by an earlier call.
    Q_INVOKABLE void setLoggingFilterRules(const QString &rules);

signals:
    void installDirectoryChanged();
    void loggingEnabledChanged();
    Q_REVISION(1) void globalRequestConfigurationChanged();

private:
    QPointer<QQmlEngine> m_engine;
    bool m_loggingEnabled = false;
};
