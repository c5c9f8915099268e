#pragma once

#include <QGeoCoordinate>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

// The QML singleton Coordinate: writes a coordinate in a named notation and reads one out of text by
// trying notations in turn. The notations themselves are static functions of their own classes.
class CoordinateSingleton : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList availableConvertFormats READ availableConvertFormats CONSTANT)
    Q_PROPERTY(QStringList availableParseFormats READ availableParseFormats CONSTANT)

public:
    explicit CoordinateSingleton(
        QQmlEngine *engine = nullptr, QJSEngine *scriptEngine = nullptr, QObject *parent = nullptr);

    QStringList availableConvertFormats() const { return m_ConvertFormats; }
    QStringList availableParseFormats() const { return m_ParseFormats; }

    Q_INVOKABLE QVariantMap convert(const QGeoCoordinate &coordinate, const QString &format,
        const QVariantMap &options = QVariantMap()) const;
    Q_INVOKABLE QVariantMap parse(const QString &text, const QVariantMap &options = QVariantMap()) const;

    // One instance for the process, made without parent on the first request and kept apart from any
    // engine, so that every engine, also after the first is gone, gets a live object.
    static QObject *provider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    static const QStringList m_ConvertFormats;
    static const QStringList m_ParseFormats;
    static CoordinateSingleton *m_Instance;
};
