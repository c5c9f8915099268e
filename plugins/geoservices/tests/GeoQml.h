#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>
#include <QtDebug>

#include <memory>

namespace GeoQml {

// A QML "Plugin" of the given provider with one "PluginParameter" per entry; values as JSON.
inline QString plugin(
    const QString &name, const QVariantMap &parameters, const QString &id = QStringLiteral("provider"))
{
    QString text = QStringLiteral("Plugin { id: %1; name: \"%2\"\n").arg(id, name);
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        const QByteArray value = QJsonDocument(QJsonArray { QJsonValue::fromVariant(it.value()) })
                                     .toJson(QJsonDocument::Compact);
        text += QStringLiteral("    PluginParameter { name: \"%1\"; value: %2[0] }\n")
                    .arg(it.key(), QString::fromUtf8(value));
    }
    return text + QStringLiteral("}\n");
}

inline QString imports()
{
    return QStringLiteral("import QtQuick 2.15\nimport QtLocation 5.15\nimport QtPositioning 5.15\n");
}

// Creates `qml`; null (with the errors logged) when it does not build.
inline std::unique_ptr<QObject> create(QQmlEngine &engine, const QString &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/geo-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning().noquote() << component.errorString() << qml;
    return object;
}

} // namespace GeoQml
