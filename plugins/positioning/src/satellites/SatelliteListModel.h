#pragma once

#include <QAbstractListModel>
#include <QGeoSatelliteInfo>
#include <QHash>
#include <QJSValue>
#include <QList>
#include <QPointer>
#include <QSet>

class QGeoSatelliteInfoSource;
class QQmlEngine;
class SatelliteInfo;

// Satellites as rows of SatelliteInfo objects. The in-view model follows a satellite source, sorted by
// identifier and rebuilt inside a model reset on each update; the in-use model is refreshed by its
// owner from what the in-view model reports. Rows belong to the QML engine, kept alive through the
// script values the model holds for them.
class SatelliteListModel : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Whether a source is attached.
    Q_PROPERTY(bool satelliteInfoAvailable READ satelliteInfoAvailable NOTIFY canProvideSatelliteInfoChanged)

public:
    enum SatelliteRoles {
        IdentifierRole = Qt::UserRole + 1,
        InUseRole,
        SignalStrengthRole,
        ElevationRole,
        AzimuthRole
    };
    Q_ENUM(SatelliteRoles)

    explicit SatelliteListModel(QObject *parent = nullptr);
    SatelliteListModel(QGeoSatelliteInfoSource *source, QObject *parent);
    ~SatelliteListModel() override;

    void setSource(QGeoSatelliteInfoSource *source);
    QGeoSatelliteInfoSource *source() const { return m_source; }
    bool satelliteInfoAvailable() const { return !m_source.isNull(); }
    // The engine in which rows get their script values; not owned.
    void setEngine(QQmlEngine *engine);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row's object, or null out of range.
    Q_INVOKABLE SatelliteInfo *get(int index) const;
    void clear();

    // Refreshes the satellites-in-use model from the satellites in use that the in-view model reports.
    void refreshInUse(const QList<QGeoSatelliteInfo> &inUseList);

signals:
    void countChanged();
    void canProvideSatelliteInfoChanged();
    void resetSatellitesInUse(const QList<QGeoSatelliteInfo> &inUseList);

private:
    void onSatellitesInViewUpdated(const QList<QGeoSatelliteInfo> &satellites);
    void onSatellitesInUseUpdated(const QList<QGeoSatelliteInfo> &satellites);
    SatelliteInfo *makeEntry(const QGeoSatelliteInfo &satellite, bool inUse);
    void releaseEntry(SatelliteInfo *entry);
    int indexOf(int identifier) const;

    QPointer<QGeoSatelliteInfoSource> m_source;
    QList<SatelliteInfo *> m_entries;
    QSet<int> m_knownIdentifiers;
    QSet<int> m_inUseIdentifiers;
    QPointer<QQmlEngine> m_engine;
    QHash<int, QJSValue> m_scriptValues;
    QMetaObject::Connection m_engineConnection;
};
