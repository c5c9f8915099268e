#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LegendInfoImpl;
} // namespace QGVImpl

class QmlSymbol;

// One entry of a legend ("LegendInfo"): a label and the symbol drawn beside it. A new wrapper at every
// hand-out.
class QmlLegendInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    // A new wrapper on every read; null when the entry has no symbol.
    Q_PROPERTY(QmlSymbol *symbol READ symbol CONSTANT)

public:
    QmlLegendInfo(const std::shared_ptr<QGVImpl::LegendInfoImpl> &impl, QObject *parent);
    ~QmlLegendInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::LegendInfoImpl *rtLegendInfoImpl() const { return m_impl.get(); }
    QGVImpl::LegendInfoImpl *rtLegendInfoImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LegendInfoImpl> rtLegendInfoImplSP() const { return m_impl; }

    QString name() const;
    QmlSymbol *symbol() const;

    static int listCount(QQmlListProperty<QmlLegendInfo> *list);
    static QmlLegendInfo *listAt(QQmlListProperty<QmlLegendInfo> *list, int index);
    static void listAppend(QQmlListProperty<QmlLegendInfo> *list, QmlLegendInfo *info);
    static void listClear(QQmlListProperty<QmlLegendInfo> *list);

private:
    std::shared_ptr<QGVImpl::LegendInfoImpl> m_impl;
};
