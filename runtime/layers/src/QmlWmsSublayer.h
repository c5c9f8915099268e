#pragma once

#include "CreateModeOneToOne.h"
#include "QmlLayerContent.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class WmsSublayerImpl;
} // namespace QGVImpl

class QmlWmsLayerInfo;

// One layer of a WMS inside a WMS layer ("WmsSublayer"): a node of the layer-contents tree with the
// service layer it stands for and its current style. One wrapper per core sublayer.
class QmlWmsSublayer : public QmlLayerContent, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QString currentStyle READ currentStyle WRITE setCurrentStyle NOTIFY currentStyleChanged)
    // A new description wrapper on every read.
    Q_PROPERTY(QmlWmsLayerInfo *sublayerInfo READ sublayerInfo CONSTANT)

public:
    QmlWmsSublayer(const std::shared_ptr<QGVImpl::WmsSublayerImpl> &impl, QObject *parent);
    ~QmlWmsSublayer() override;

    QString name() const override;
    bool visible() const override;
    void setVisible(bool visible) override;
    bool canChangeVisibility() const override;
    bool showInLegend() const override;
    void setShowInLegend(bool showInLegend) override;
    bool autoFetchLegendInfos() const override;
    QmlLegendInfoListModel *legendInfos() override;
    void setAutoFetchLegendInfos(bool autoFetch) override;
    QQmlListProperty<QmlLayerContent> subLayerContents() override;
    Q_INVOKABLE bool isVisibleAtScale(double scale) const override;
    const QGVImpl::LayerContentImpl *rtLayerContentImpl() const override;
    QGVImpl::LayerContentImpl *rtLayerContentImpl() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() override;
    std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() const override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    const QGVImpl::WmsSublayerImpl *rtWmsSublayerImpl() const { return m_impl.get(); }
    QGVImpl::WmsSublayerImpl *rtWmsSublayerImpl() { return m_impl.get(); }

    QString currentStyle() const;
    void setCurrentStyle(const QString &style);
    QmlWmsLayerInfo *sublayerInfo() const;

    // The count and at functions of a WMS layer's sublayers (a list of core sublayers): at gives the
    // registered wrapper, else a new one registered and owned by JavaScript; null out of range.
    static int listCount(QQmlListProperty<QmlWmsSublayer> *list);
    static QmlWmsSublayer *listAt(QQmlListProperty<QmlWmsSublayer> *list, int index);
    // The registered wrapper of a core sublayer, else a new one; null for null.
    static QmlWmsSublayer *wrap(const std::shared_ptr<QGVImpl::WmsSublayerImpl> &impl);

signals:
    Q_REVISION(3) void currentStyleChanged();

private:
    std::shared_ptr<QGVImpl::WmsSublayerImpl> m_impl;
};
