/*
 * Gives QML one abstract interface to name, visibility, legend and nested contents. Subclasses
 * answer the accessors and supply the implementation object through the rtLayerContentImpl()
 * family; the base calls back into it to wire signals and fill its two caches. Those accessors are
 * pure virtual, so connectSignals(), legendInfosModel() and subLayerContentsList() must not run
 * from this class's own constructor or destructor.
 */
#pragma once

#include "QmlCancelable.h"
#include "QmlObject.h"

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class LayerContentImpl;
} // namespace QGVImpl

class QmlLegendInfoListModel;

// Whatever stands in a map's layer tree ("LayerContent"): layers and sublayers. Subclasses hold the
// implementation object; the base keeps the legend model and the nested contents it hands out.
class QmlLayerContent : public QmlObject, public QmlCancelable
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool canChangeVisibility READ canChangeVisibility CONSTANT)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool showInLegend READ showInLegend WRITE setShowInLegend NOTIFY showInLegendChanged)
    Q_PROPERTY(QmlLegendInfoListModel *legendInfos READ legendInfos NOTIFY legendInfosChanged)
    Q_PROPERTY(bool autoFetchLegendInfos READ autoFetchLegendInfos WRITE setAutoFetchLegendInfos NOTIFY
            autoFetchLegendInfosChanged)
    Q_PROPERTY(QQmlListProperty<QmlLayerContent> subLayerContents READ subLayerContents NOTIFY
            subLayerContentsChanged)

public:
    explicit QmlLayerContent(QObject *parent = nullptr);
    ~QmlLayerContent() override;

    virtual QString name() const = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool canChangeVisibility() const = 0;
    virtual bool showInLegend() const = 0;
    virtual void setShowInLegend(bool showInLegend) = 0;
    virtual bool autoFetchLegendInfos() const = 0;
    // Not const, because legendInfosModel() may have to build and store the model during the read.
    virtual QmlLegendInfoListModel *legendInfos() = 0;
    virtual void setAutoFetchLegendInfos(bool autoFetch) = 0;
    virtual QQmlListProperty<QmlLayerContent> subLayerContents() = 0;
    Q_INVOKABLE bool cancelTask(const QString &taskId) override;
    Q_INVOKABLE virtual bool isVisibleAtScale(double scale) const = 0;
    virtual const QGVImpl::LayerContentImpl *rtLayerContentImpl() const = 0;
    // May be null; the base tests the result before each use.
    virtual QGVImpl::LayerContentImpl *rtLayerContentImpl() = 0;
    virtual std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() = 0;
    virtual std::shared_ptr<QGVImpl::LayerContentImpl> rtLayerContentImplSP() const = 0;
    virtual void emitAllChanged();
    QObject *qobject() override { return this; }

    // Wires the nested-content signal, then the errors; subclasses call it after their own wiring.
    void connectSignals();

    // The four list functions cast list->data unchecked to a QList of shared LayerContentImpl
    // pointers, so a property that uses them must be built over such a list.
    static int listCount(QQmlListProperty<QmlLayerContent> *list);
    static QmlLayerContent *listAt(QQmlListProperty<QmlLayerContent> *list, int index);
    static void listAppend(QQmlListProperty<QmlLayerContent> *list, QmlLayerContent *content);
    static void listClear(QQmlListProperty<QmlLayerContent> *list);

signals:
    void nameChanged();
    void visibleChanged();
    void showInLegendChanged();
    void legendInfosChanged();
    void autoFetchLegendInfosChanged();
    void subLayerContentsChanged();

protected:
    // The two shapes every subclass gives its legendInfos and subLayerContents.
    QmlLegendInfoListModel *legendInfosModel();
    // The property points at m_subLayerContents itself, so it must not outlive this object.
    QQmlListProperty<QmlLayerContent> subLayerContentsList();

private:
    // The model is a child of this object; if it is deleted earlier this turns null and the next
    // read builds another.
    QPointer<QmlLegendInfoListModel> m_legendInfos;
    QList<std::shared_ptr<QGVImpl::LayerContentImpl>> m_subLayerContents;
};
