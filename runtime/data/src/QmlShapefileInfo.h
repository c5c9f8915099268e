#pragma once

#include "QmlObject.h"

#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class ShapefileInfoImpl;
} // namespace QGVImpl

class QmlShapefileInfoThumbnailHelper;

// A shapefile's metadata ("ShapefileInfo"), made by the table on every read of its info.
class QmlShapefileInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString copyrightText READ copyrightText CONSTANT)
    Q_PROPERTY(QString credits READ credits CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString summary READ summary CONSTANT)
    Q_PROPERTY(QStringList tags READ tags CONSTANT)
    // The thumbnail's image URL from the mapping image provider; empty when the metadata names none.
    Q_PROPERTY(QUrl thumbnailUrl READ thumbnailUrl NOTIFY thumbnailUrlChanged)

public:
    QmlShapefileInfo(const std::shared_ptr<QGVImpl::ShapefileInfoImpl> &info, QObject *parent);
    ~QmlShapefileInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ShapefileInfoImpl *rtShapefileInfoImpl() { return m_info.get(); }
    const QGVImpl::ShapefileInfoImpl *rtShapefileInfoImpl() const { return m_info.get(); }
    std::shared_ptr<QGVImpl::ShapefileInfoImpl> rtShapefileInfoImplSP() { return m_info; }
    std::shared_ptr<QGVImpl::ShapefileInfoImpl> rtShapefileInfoImplSP() const { return m_info; }

    QString copyrightText() const;
    QString credits() const;
    QString description() const;
    QString summary() const;
    QStringList tags() const;
    QUrl thumbnailUrl();

signals:
    void thumbnailUrlChanged();

private:
    std::shared_ptr<QGVImpl::ShapefileInfoImpl> m_info;
    QmlShapefileInfoThumbnailHelper *m_thumbnailHelper = nullptr;
};
