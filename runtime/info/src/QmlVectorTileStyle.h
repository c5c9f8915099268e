/*
 * Declares a small read-only wrapper that lets QML read a vector tile style while sharing its impl
 * with C++ code.
 */
#pragma once

#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class VectorTileStyleImpl;
} // namespace QGVImpl

// A style of vector tiles ("VectorTileStyle"), read-only.
class QmlVectorTileStyle : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    QmlVectorTileStyle(const std::shared_ptr<QGVImpl::VectorTileStyleImpl> &style, QObject *parent);
    ~QmlVectorTileStyle() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Does not extend the impl's life; use the shared pointer version to keep it beyond this
    // wrapper.
    QGVImpl::VectorTileStyleImpl *rtVectorTileStyleImpl() const { return m_style.get(); }
    std::shared_ptr<QGVImpl::VectorTileStyleImpl> rtVectorTileStyleImplSP() const { return m_style; }

    QUrl url() const;
    QString version() const;

private:
    // Set once in the constructor and not replaced, which fits the CONSTANT properties. May be
    // null.
    std::shared_ptr<QGVImpl::VectorTileStyleImpl> m_style;
};
