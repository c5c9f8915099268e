/*
 * Declares the QML face of the chart display category switches. An instance is built around an
 * existing core object and shares its ownership; callers normally get one through the static wrap
 * function rather than the constructor, so that wrappers are not duplicated. Each switch pairs a
 * getter and setter with a change signal that bindings listen to.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class EncDisplayCategoriesImpl;
} // namespace QGVImpl

// Which display categories charts show ("EncDisplayCategories", not creatable).
class QmlEncDisplayCategories : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool displayBase READ displayBase WRITE setDisplayBase NOTIFY displayBaseChanged)
    Q_PROPERTY(bool otherDisplay READ otherDisplay WRITE setOtherDisplay NOTIFY otherDisplayChanged)
    Q_PROPERTY(
        bool standardDisplay READ standardDisplay WRITE setStandardDisplay NOTIFY standardDisplayChanged)

public:
    QmlEncDisplayCategories(const std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> &impl, QObject *parent);
    ~QmlEncDisplayCategories() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The raw pointer is borrowed: it can be null and is valid only while some shared owner
    // remains. Use the shared variant to keep the core object beyond this wrapper.
    QGVImpl::EncDisplayCategoriesImpl *rtEncDisplayCategoriesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> rtEncDisplayCategoriesImplSP() const { return m_impl; }

    // The registered wrapper of impl, else a new one owned by JavaScript; null for null.
    static QmlEncDisplayCategories *wrap(const std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> &impl);

    bool displayBase() const;
    void setDisplayBase(bool value);
    bool otherDisplay() const;
    void setOtherDisplay(bool value);
    bool standardDisplay() const;
    void setStandardDisplay(bool value);

signals:
    void displayBaseChanged();
    void otherDisplayChanged();
    void standardDisplayChanged();

private:
    // Shared, so the core object cannot vanish while this wrapper exists, even if its other owners
    // let go.
    std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> m_impl;
};
