#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"
#include "QmlSymbol.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class LabelingInfoImpl;
} // namespace QGVImpl

// One labeling rule of a layer ("LabelingInfo"), read-only. symbol is the rule's text symbol (a new
// JavaScript-owned wrapper of the description's symbol at each read), null when there is none.
class QmlLabelingInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString labelExpression READ labelExpression CONSTANT)
    Q_PROPERTY(QmlEnums::LabelingPlacement labelPlacement READ labelPlacement CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QmlSymbol *symbol READ symbol CONSTANT)
    Q_PROPERTY(bool useCodedValues READ useCodedValues CONSTANT)
    Q_PROPERTY(QString where READ where CONSTANT)

public:
    QmlLabelingInfo(const std::shared_ptr<QGVImpl::LabelingInfoImpl> &impl, QObject *parent);
    ~QmlLabelingInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::LabelingInfoImpl *rtLabelingInfoImpl() { return m_impl.get(); }
    const QGVImpl::LabelingInfoImpl *rtLabelingInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::LabelingInfoImpl> rtLabelingInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::LabelingInfoImpl> rtLabelingInfoImplSP() const { return m_impl; }

    QString labelExpression() const;
    QmlEnums::LabelingPlacement labelPlacement() const;
    double maxScale() const;
    double minScale() const;
    QmlSymbol *symbol() const;
    bool useCodedValues() const;
    QString where() const;

private:
    std::shared_ptr<QGVImpl::LabelingInfoImpl> m_impl;
};
