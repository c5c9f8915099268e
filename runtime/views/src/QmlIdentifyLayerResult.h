#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class GeoElementImpl;
class IdentifyLayerResultImpl;
class PopupImpl;
} // namespace QGVImpl

class QmlError;
class QmlLayerContent;
class QmlPopup;

// What a view's identify found in one layer ("IdentifyLayerResult"); read-only.
class QmlIdentifyLayerResult : public QmlObject
{
    Q_OBJECT

    // A new error on every read; null without one.
    Q_PROPERTY(QmlError *error READ error CONSTANT)
    // Each element as the wrapper of its kind (Feature, Graphic, ...).
    Q_PROPERTY(QQmlListProperty<QmlObject> geoElements READ geoElements CONSTANT)
    Q_PROPERTY(bool transferLimitExceeded READ transferLimitExceeded CONSTANT)
    Q_PROPERTY(QmlLayerContent *layerContent READ layerContent CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPopup> popups READ popups CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdentifyLayerResult> sublayerResults READ sublayerResults CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::IdentifyLayerResultImpl>>;

    QmlIdentifyLayerResult(const std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> &impl, QObject *parent);
    ~QmlIdentifyLayerResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> rtIdentifyLayerResultImplSP() const { return m_impl; }

    QmlError *error() const;
    QQmlListProperty<QmlObject> geoElements();
    bool transferLimitExceeded() const;
    QmlLayerContent *layerContent() const;
    QQmlListProperty<QmlPopup> popups();
    QQmlListProperty<QmlIdentifyLayerResult> sublayerResults();

    // A script list of results over an ImplList; each read makes a new wrapper.
    static int listCount(QQmlListProperty<QmlIdentifyLayerResult> *list);
    static QmlIdentifyLayerResult *listAt(QQmlListProperty<QmlIdentifyLayerResult> *list, int index);
    static void listAppend(QQmlListProperty<QmlIdentifyLayerResult> *list, QmlIdentifyLayerResult *result);
    static void listClear(QQmlListProperty<QmlIdentifyLayerResult> *list);

private:
    std::shared_ptr<QGVImpl::IdentifyLayerResultImpl> m_impl;
    // Filled on the first read that finds entries, then kept.
    QList<std::shared_ptr<QGVImpl::GeoElementImpl>> m_geoElements;
    QList<std::shared_ptr<QGVImpl::PopupImpl>> m_popups;
    ImplList m_sublayerResults;
};
