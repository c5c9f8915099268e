#pragma once

#include "CreateModeOneToOne.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class AnalysisOverlayImpl;
} // namespace QGVImpl

class QmlAnalysisListModel;

// A layer of analyses in a scene view ("AnalysisOverlay"). Declared analyses join its analyses in
// declaration order; clearing the declared objects takes none of them out.
class QmlAnalysisOverlay : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QmlAnalysisListModel *analyses READ analyses CONSTANT)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)
    Q_CLASSINFO("DefaultProperty", "objects")

public:
    Q_INVOKABLE explicit QmlAnalysisOverlay(QObject *parent = nullptr);
    QmlAnalysisOverlay(const std::shared_ptr<QGVImpl::AnalysisOverlayImpl> &impl, QObject *parent);
    ~QmlAnalysisOverlay() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::AnalysisOverlayImpl *rtAnalysisOverlayImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::AnalysisOverlayImpl> rtAnalysisOverlayImplSP() const { return m_impl; }

    bool visible() const;
    void setVisible(bool visible);
    QmlAnalysisListModel *analyses();
    QQmlListProperty<QObject> objects();

signals:
    void visibleChanged();

private:
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

    std::shared_ptr<QGVImpl::AnalysisOverlayImpl> m_impl;
    QmlAnalysisListModel *m_analyses = nullptr;
};
