/*
 * Joins two sublayer sources on a field from each side, with every value kept in the core join.
 * Sources go in as the core objects of their wrappers and come out through the factory as new
 * wrappers. Every setter is ignored once QML has finished creating the join. Names and join type
 * signal only a real change, while the two sources signal on every accepted write.
 */
#include "QmlTableJoinSublayerSource.h"

#include "SublayerSourceImpl.h"

#include <QPointer>

QmlTableJoinSublayerSource::QmlTableJoinSublayerSource(QObject *parent)
    : QmlTableJoinSublayerSource(std::make_shared<QGVImpl::TableJoinSublayerSourceImpl>(), parent)
{ }

// The factory comes in here with an existing core join; impl must be non-null and of the join
// kind.
QmlTableJoinSublayerSource::QmlTableJoinSublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlSublayerSource(impl, parent)
{ }

QmlTableJoinSublayerSource::~QmlTableJoinSublayerSource() = default;

QmlSublayerSource *QmlTableJoinSublayerSource::leftSublayerSource() const
{
    // The factory picks the wrapper by the core's kind, so a side that is itself a join comes back
    // as a QmlTableJoinSublayerSource. An unset side gives null.
    return QmlSublayerSourceFactory::create(
        kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->leftSublayerSource());
}

void QmlTableJoinSublayerSource::setLeftSublayerSource(QmlSublayerSource *source)
{
    if (!isInstantiating())
        return;
    // Only the core object is passed on, so the join does not depend on the wrapper given here. A
    // null source reaches the core as a null pointer.
    kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->setLeftSublayerSource(
        source ? source->rtSublayerSourceImplSP() : nullptr);
    // Not compared with the old value first: the getter makes a new wrapper each time, so
    // comparing wrappers would never find them equal.
    emit leftSublayerSourceChanged();
}

QmlSublayerSource *QmlTableJoinSublayerSource::rightSublayerSource() const
{
    return QmlSublayerSourceFactory::create(
        kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->rightSublayerSource());
}

void QmlTableJoinSublayerSource::setRightSublayerSource(QmlSublayerSource *source)
{
    if (!isInstantiating())
        return;
    kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->setRightSublayerSource(
        source ? source->rtSublayerSourceImplSP() : nullptr);
    emit rightSublayerSourceChanged();
}

QString QmlTableJoinSublayerSource::leftFieldName() const
{
    return kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->leftFieldName();
}

void QmlTableJoinSublayerSource::setLeftFieldName(const QString &value)
{
    if (!isInstantiating())
        return;
    // Compared as exact strings, so names that differ only in case count as a change.
    if (leftFieldName() == value)
        return;
    kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->setLeftFieldName(value);
    emit leftFieldNameChanged();
}

QString QmlTableJoinSublayerSource::rightFieldName() const
{
    return kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->rightFieldName();
}

void QmlTableJoinSublayerSource::setRightFieldName(const QString &value)
{
    if (!isInstantiating())
        return;
    if (rightFieldName() == value)
        return;
    kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->setRightFieldName(value);
    emit rightFieldNameChanged();
}

QmlEnums::JoinType QmlTableJoinSublayerSource::joinType() const
{
    return static_cast<QmlEnums::JoinType>(kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->joinType());
}

void QmlTableJoinSublayerSource::setJoinType(QmlEnums::JoinType value)
{
    if (!isInstantiating())
        return;
    if (joinType() == value)
        return;
    // Carries the number over unchanged, as the getter does in the other direction, so the two
    // JoinType enums must agree value by value.
    kindImpl<QGVImpl::TableJoinSublayerSourceImpl>()->setJoinType(
        static_cast<Qelvo::TerrikRuntime::JoinType>(value));
    emit joinTypeChanged();
}
