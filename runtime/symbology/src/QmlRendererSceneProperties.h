/*
 * Declares the QML object for a renderer's 3D settings, which is a thin layer over a shared core
 * object. QmlRenderer takes the core object out of it when the settings are assigned, and builds a
 * new wrapper around the core object when they are read. The object can also be created on its own
 * and filled before it is assigned.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
// The declaration is enough for the pointers here; creating the object or converting it to its
// base needs the full class, which the source file includes.
class RendererScenePropertiesImpl;
} // namespace QGVImpl

// How a renderer draws in 3D ("RendererSceneProperties"): extrusion and the heading, pitch and roll
// expressions. Wrappers of one core object share its state; none registers itself on it.
class QmlRendererSceneProperties : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::ExtrusionMode extrusionMode READ extrusionMode WRITE setExtrusionMode NOTIFY
            extrusionModeChanged)
    Q_PROPERTY(QString extrusionExpression READ extrusionExpression WRITE setExtrusionExpression NOTIFY
            extrusionExpressionChanged)
    Q_PROPERTY(QString headingExpression READ headingExpression WRITE setHeadingExpression NOTIFY
            headingExpressionChanged)
    Q_PROPERTY(
        QString pitchExpression READ pitchExpression WRITE setPitchExpression NOTIFY pitchExpressionChanged)
    Q_PROPERTY(
        QString rollExpression READ rollExpression WRITE setRollExpression NOTIFY rollExpressionChanged)

public:
    explicit QmlRendererSceneProperties(QObject *parent = nullptr);
    // Wraps an existing core object and shares it, so changes made through this wrapper show in
    // the others over the same object.
    QmlRendererSceneProperties(
        const std::shared_ptr<QGVImpl::RendererScenePropertiesImpl> &impl, QObject *parent);
    ~QmlRendererSceneProperties() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    const QGVImpl::RendererScenePropertiesImpl *rtRendererScenePropertiesImpl() const { return m_impl.get(); }
    // Borrowed, and valid at least as long as this wrapper lives, because m_impl is not reassigned
    // after construction.
    QGVImpl::RendererScenePropertiesImpl *rtRendererScenePropertiesImpl() { return m_impl.get(); }
    std::shared_ptr<QGVImpl::RendererScenePropertiesImpl> rtRendererScenePropertiesImplSP() const
    {
        return m_impl;
    }
    // The const and non-const forms return the same pointer: a const wrapper still gives access to
    // a core object that can be changed.
    std::shared_ptr<QGVImpl::RendererScenePropertiesImpl> rtRendererScenePropertiesImplSP() { return m_impl; }

    QmlEnums::ExtrusionMode extrusionMode() const;
    void setExtrusionMode(QmlEnums::ExtrusionMode extrusionMode);
    QString extrusionExpression() const;
    void setExtrusionExpression(const QString &expression);
    QString headingExpression() const;
    void setHeadingExpression(const QString &expression);
    QString pitchExpression() const;
    void setPitchExpression(const QString &expression);
    QString rollExpression() const;
    void setRollExpression(const QString &expression);

signals:
    void extrusionModeChanged();
    void extrusionExpressionChanged();
    void headingExpressionChanged();
    void pitchExpressionChanged();
    void rollExpressionChanged();

private:
    // May be null if the second constructor was given null, so code using it must check first.
    std::shared_ptr<QGVImpl::RendererScenePropertiesImpl> m_impl;
};
