/*
 * Declares the QML face of a sublayer source that offers its map sublayer id in two forms, text
 * and double, with one stored value behind them.
 */
#pragma once

#include "QmlSublayerSource.h"

#include <QStringList>

// Another sublayer of the same service ("MapSublayerSource").
class QmlMapSublayerSource : public QmlSublayerSource
{
    Q_OBJECT

    Q_PROPERTY(QString mapSublayerId READ mapSublayerId WRITE setMapSublayerId NOTIFY mapSublayerIdChanged)
    Q_PROPERTY(double mapSublayerIdAsInt READ mapSublayerIdAsInt WRITE setMapSublayerIdAsInt NOTIFY
            mapSublayerIdChanged REVISION 3)
    Q_PROPERTY(QString geodatabaseVersion READ geodatabaseVersion WRITE setGeodatabaseVersion NOTIFY
            geodatabaseVersionChanged)

public:
    Q_INVOKABLE explicit QmlMapSublayerSource(QObject *parent = nullptr);
    // impl must be a MapSublayerSourceImpl, because the typed accessors below cast to it and the
    // shared one does so unchecked.
    QmlMapSublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlMapSublayerSource() override;

    QGVImpl::MapSublayerSourceImpl *rtMapSublayerSourceImpl()
    {
        return kindImpl<QGVImpl::MapSublayerSourceImpl>();
    }
    const QGVImpl::MapSublayerSourceImpl *rtMapSublayerSourceImpl() const
    {
        return kindImpl<QGVImpl::MapSublayerSourceImpl>();
    }
    std::shared_ptr<QGVImpl::MapSublayerSourceImpl> rtMapSublayerSourceImplSP() const
    {
        return std::static_pointer_cast<QGVImpl::MapSublayerSourceImpl>(rtSublayerSourceImplSP());
    }

    QString mapSublayerId() const;
    void setMapSublayerId(const QString &id);
    // A double holds whole numbers exactly up to 9007199254740992; 9007199254740993 already has no
    // double of its own, so large ids need the text form.
    double mapSublayerIdAsInt() const;
    void setMapSublayerIdAsInt(double id);
    QString geodatabaseVersion() const;
    void setGeodatabaseVersion(const QString &value);

signals:
    void mapSublayerIdChanged();
    // Raised by a connection to mapSublayerIdChanged, which is also the NOTIFY signal of both id
    // properties.
    Q_REVISION(3) void mapSublayerIdAsIntChanged();
    void geodatabaseVersionChanged();

private:
    void setId(qint64 id);
};
