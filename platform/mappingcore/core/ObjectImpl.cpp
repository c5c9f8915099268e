/*
 * Registers the argument types of core signals when the application object starts, and settles
 * which thread a new core object belongs to. The thread-local madeFor, set by a MadeFor guard, is
 * read by each ObjectImpl constructor on that thread.
 */
#include "ObjectImpl.h"

#include "CoreEnums.h"
#include "ErrorImpl.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace QGVImpl {

namespace {

// Core signals may reach their receivers queued; their argument types must be known by name.
void registerCoreMetaTypes()
{
    qRegisterMetaType<std::shared_ptr<QGVImpl::ErrorImpl>>("std::shared_ptr<QGVImpl::ErrorImpl>");
    qRegisterMetaType<Qelvo::TerrikRuntime::LoadStatus>("Qelvo::TerrikRuntime::LoadStatus");
    qRegisterMetaType<Qelvo::TerrikRuntime::ErrorDomainType>("Qelvo::TerrikRuntime::ErrorDomainType");
    qRegisterMetaType<Qelvo::TerrikRuntime::ExtendedErrorType>("Qelvo::TerrikRuntime::ExtendedErrorType");
}

thread_local QThread *madeFor = nullptr;

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerCoreMetaTypes)

ObjectImpl::ObjectImpl(QObject *parent)
    : QObject(parent)
{
    // Qt refuses to move an object that has a parent, so a child stays in its parent's thread.
    if (madeFor && !parent)
        moveToThread(madeFor);
}

ObjectImpl::MadeFor::MadeFor(QThread *home)
    : m_previous(std::exchange(madeFor, home == QThread::currentThread() ? nullptr : home))
{ }

ObjectImpl::MadeFor::~MadeFor()
{
    madeFor = m_previous;
}

ObjectImpl::~ObjectImpl() = default;

void ObjectImpl::setOuter(QObject *outer)
{
    m_outer = outer;
}

} // namespace QGVImpl
