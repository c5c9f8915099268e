/*
 * Declares a tiling scheme that QML can create and fill in, or that C++ can wrap around an
 * existing implementation. Writable properties pair a setter with a change signal, while the
 * compression quality can only be read. The private static functions are the callbacks behind
 * levelsOfDetail, and m_levels is the list they work on.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LevelOfDetailImpl;
class TileInfoImpl;
} // namespace QGVImpl

class QmlLevelOfDetail;
class QmlPoint;
class QmlSpatialReference;

// A tiling scheme ("TileInfo"): fixed once created, but for appends to its levels of detail.
class QmlTileInfo : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(int dpi READ dpi WRITE setDpi NOTIFY dpiChanged REVISION 1)
    Q_PROPERTY(int tileHeight READ tileHeight WRITE setTileHeight NOTIFY tileHeightChanged REVISION 1)
    Q_PROPERTY(int tileWidth READ tileWidth WRITE setTileWidth NOTIFY tileWidthChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TileImageFormat format READ format WRITE setFormat NOTIFY formatChanged REVISION 1)
    Q_PROPERTY(float compressionQuality READ compressionQuality CONSTANT)
    // A new point on every read.
    Q_PROPERTY(QmlPoint *origin READ origin WRITE setOrigin NOTIFY originChanged REVISION 1)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QmlLevelOfDetail> levelsOfDetail READ levelsOfDetail NOTIFY
            levelsOfDetailChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Invokable, so it can also be called through the meta-object; it delegates to the constructor
    // below with a newly made implementation.
    Q_INVOKABLE explicit QmlTileInfo(QObject *parent = nullptr);
    QmlTileInfo(const std::shared_ptr<QGVImpl::TileInfoImpl> &impl, QObject *parent);
    ~QmlTileInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::TileInfoImpl *rtTileInfoImpl() { return m_impl.get(); }
    const QGVImpl::TileInfoImpl *rtTileInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TileInfoImpl> rtTileInfoImplSP() { return m_impl; }
    // Shares a mutable implementation even from a const wrapper.
    std::shared_ptr<QGVImpl::TileInfoImpl> rtTileInfoImplSP() const { return m_impl; }

    int dpi() const;
    void setDpi(int dpi);
    int tileHeight() const;
    void setTileHeight(int height);
    int tileWidth() const;
    void setTileWidth(int width);
    QmlEnums::TileImageFormat format() const;
    void setFormat(QmlEnums::TileImageFormat format);
    float compressionQuality() const;
    QmlPoint *origin() const;
    void setOrigin(QmlPoint *origin);
    QmlSpatialReference *spatialReference() const;
    void setSpatialReference(QmlSpatialReference *spatialReference);
    QQmlListProperty<QmlLevelOfDetail> levelsOfDetail();
    QQmlListProperty<QObject> objects();
    // Static because a list property stores plain function pointers; the owner is found through
    // list->object.
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

signals:
    void dpiChanged();
    void tileHeightChanged();
    void tileWidthChanged();
    void formatChanged();
    void spatialReferenceChanged();
    void originChanged();
    void levelsOfDetailChanged();

private slots:
    // Applies the value without touching the watch connection, which is why objectChanged leads
    // here and not to the public setter.
    void setSpatialReferenceInternal(QmlSpatialReference *spatialReference);
    void setOriginInternal(QmlPoint *origin);

private:
    // Has a side effect: a refused write sets the object's error.
    bool refuseWrite();
    static void levelAppend(QQmlListProperty<QmlLevelOfDetail> *list, QmlLevelOfDetail *level);
    static int levelCount(QQmlListProperty<QmlLevelOfDetail> *list);
    static QmlLevelOfDetail *levelAt(QQmlListProperty<QmlLevelOfDetail> *list, int index);
    static void levelClear(QQmlListProperty<QmlLevelOfDetail> *list);
    // Call it before using m_levels, which may be empty while m_impl already has levels.
    void fillLevels();

    // Getters and setters test it for null, so a missing implementation reads as zero, unknown or
    // null.
    std::shared_ptr<QGVImpl::TileInfoImpl> m_impl;
    QList<std::shared_ptr<QGVImpl::LevelOfDetailImpl>> m_levels;
    // Kept so that the setter can end the watch on the old object before starting the next.
    QMetaObject::Connection m_spatialReferenceConnection;
    QMetaObject::Connection m_originConnection;
};
