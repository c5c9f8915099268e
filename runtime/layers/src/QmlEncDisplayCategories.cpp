/*
 * Forwards three on/off chart display switches between QML and one shared core object. Reads go
 * directly to the core, while writes go through a common helper that is told which getter, setter
 * and signal belong together. No switch is stored in the wrapper, so the core's value is the one
 * that counts.
 */
#include "QmlEncDisplayCategories.h"

#include "EncDisplayCategoriesImpl.h"
#include "QmlEncSettingSetter.h"

QmlEncDisplayCategories::QmlEncDisplayCategories(
    const std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl)
        m_impl->setOuter(this);
}

QmlEncDisplayCategories::~QmlEncDisplayCategories() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncDisplayCategories::rtObjectImplSP() const
{
    return m_impl;
}

QmlEncDisplayCategories *QmlEncDisplayCategories::wrap(
    const std::shared_ptr<QGVImpl::EncDisplayCategoriesImpl> &impl)
{
    return wrapperFor<QmlEncDisplayCategories>(impl);
}

bool QmlEncDisplayCategories::displayBase() const
{
    // Without a core object the switch reads as off, which looks the same as a switch that is
    // really off.
    return m_impl ? m_impl->displayBase() : false;
}

void QmlEncDisplayCategories::setDisplayBase(bool value)
{
    // The pointer may be null here, so handling that case is left to the helper. The getter,
    // setter and signal must all name the same setting; a mixed set would still compile, because
    // the three switches share one type.
    encSetSetting(this, m_impl.get(), &QGVImpl::EncDisplayCategoriesImpl::displayBase,
        &QGVImpl::EncDisplayCategoriesImpl::setDisplayBase, value,
        &QmlEncDisplayCategories::displayBaseChanged);
}

bool QmlEncDisplayCategories::otherDisplay() const
{
    return m_impl ? m_impl->otherDisplay() : false;
}

void QmlEncDisplayCategories::setOtherDisplay(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncDisplayCategoriesImpl::otherDisplay,
        &QGVImpl::EncDisplayCategoriesImpl::setOtherDisplay, value,
        &QmlEncDisplayCategories::otherDisplayChanged);
}

bool QmlEncDisplayCategories::standardDisplay() const
{
    return m_impl ? m_impl->standardDisplay() : false;
}

void QmlEncDisplayCategories::setStandardDisplay(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncDisplayCategoriesImpl::standardDisplay,
        &QGVImpl::EncDisplayCategoriesImpl::setStandardDisplay, value,
        &QmlEncDisplayCategories::standardDisplayChanged);
}
