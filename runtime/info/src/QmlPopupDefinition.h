#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class PopupDefinitionImpl;
class PopupSourceImpl;
} // namespace QGVImpl

// How a popup shows an element ("PopupDefinition"). Only the object itself so far.
class QmlPopupDefinition : public QmlObject
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit QmlPopupDefinition(QObject *parent = nullptr);
    QmlPopupDefinition(const std::shared_ptr<QGVImpl::PopupDefinitionImpl> &definition, QObject *parent);
    ~QmlPopupDefinition() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::PopupDefinitionImpl> rtPopupDefinitionImplSP() const { return m_definition; }

private:
    std::shared_ptr<QGVImpl::PopupDefinitionImpl> m_definition;
};

// Mixin of the wrappers whose elements show popups: tables and layers. The combining QML class declares
// popupEnabled and popupDefinition with their change signals.
class QmlPopupSource
{
public:
    virtual ~QmlPopupSource();

    virtual QGVImpl::PopupSourceImpl *rtPopupSourceImpl() = 0;
    virtual const QGVImpl::PopupSourceImpl *rtPopupSourceImpl() const = 0;
    virtual bool popupEnabled() const = 0;
    virtual void setPopupEnabled(bool enabled) = 0;
    virtual QmlPopupDefinition *popupDefinition() const = 0;
    virtual void setPopupDefinition(QmlPopupDefinition *definition) = 0;
};
