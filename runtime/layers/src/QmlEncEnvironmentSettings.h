#pragma once

#include "QmlObject.h"

#include <QUrl>

class QmlEncDisplaySettings;

// The process-wide chart environment ("EncEnvironmentSettings": a QML singleton, and the object every ENC
// layer hands out). Holds nothing of its own: every access goes to the core's one settings object, whose
// errors become this object's error.
class QmlEncEnvironmentSettings : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEncDisplaySettings *displaySettings READ displaySettings CONSTANT)
    Q_PROPERTY(QUrl resourcePath READ resourcePath WRITE setResourcePath NOTIFY resourcePathChanged)
    Q_PROPERTY(QUrl sencDataPath READ sencDataPath WRITE setSencDataPath NOTIFY sencDataPathChanged)

public:
    explicit QmlEncEnvironmentSettings(QObject *parent = nullptr);
    ~QmlEncEnvironmentSettings() override;

    QmlEncDisplaySettings *displaySettings() const;
    QUrl resourcePath() const;
    // Not compared: each call passes the path on and emits.
    void setResourcePath(const QUrl &path);
    QUrl sencDataPath() const;
    void setSencDataPath(const QUrl &path);

signals:
    void resourcePathChanged();
    void sencDataPathChanged();
};
