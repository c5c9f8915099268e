/*
 * Declares the wrapper for a join, whose two sides may be any sublayer sources, including other
 * joins. Sides, field names and join type all live in the core object held by the base class, so
 * two wrappers of the same core join read the same values.
 */
#pragma once

#include "QmlSublayerSource.h"

#include <QStringList>

// The join of two sources ("TableJoinSublayerSource").
class QmlTableJoinSublayerSource : public QmlSublayerSource
{
    Q_OBJECT

    // A new wrapper on every read.
    Q_PROPERTY(QmlSublayerSource *leftSublayerSource READ leftSublayerSource WRITE setLeftSublayerSource
            NOTIFY leftSublayerSourceChanged)
    Q_PROPERTY(QmlSublayerSource *rightSublayerSource READ rightSublayerSource WRITE setRightSublayerSource
            NOTIFY rightSublayerSourceChanged)
    Q_PROPERTY(QString leftFieldName READ leftFieldName WRITE setLeftFieldName NOTIFY leftFieldNameChanged)
    Q_PROPERTY(
        QString rightFieldName READ rightFieldName WRITE setRightFieldName NOTIFY rightFieldNameChanged)
    Q_PROPERTY(QmlEnums::JoinType joinType READ joinType WRITE setJoinType NOTIFY joinTypeChanged)

public:
    // Starts from a fresh core join. Q_INVOKABLE also lets the meta-object system construct the
    // type.
    Q_INVOKABLE explicit QmlTableJoinSublayerSource(QObject *parent = nullptr);
    // The parameter has the general type so that the factory can pass it on as it is; it must hold
    // a TableJoinSublayerSourceImpl.
    QmlTableJoinSublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlTableJoinSublayerSource() override;

    QGVImpl::TableJoinSublayerSourceImpl *rtTableJoinSublayerSourceImpl()
    {
        return kindImpl<QGVImpl::TableJoinSublayerSourceImpl>();
    }
    const QGVImpl::TableJoinSublayerSourceImpl *rtTableJoinSublayerSourceImpl() const
    {
        return kindImpl<QGVImpl::TableJoinSublayerSourceImpl>();
    }
    std::shared_ptr<QGVImpl::TableJoinSublayerSourceImpl> rtTableJoinSublayerSourceImplSP() const
    {
        // Unchecked like kindImpl(), but the result shares ownership and may outlive the wrapper.
        return std::static_pointer_cast<QGVImpl::TableJoinSublayerSourceImpl>(rtSublayerSourceImplSP());
    }

    // The wrapper returned belongs to the script engine, so C++ code should not delete it or keep
    // it.
    QmlSublayerSource *leftSublayerSource() const;
    // Takes no ownership of the wrapper; null is allowed.
    void setLeftSublayerSource(QmlSublayerSource *source);
    QmlSublayerSource *rightSublayerSource() const;
    void setRightSublayerSource(QmlSublayerSource *source);
    QString leftFieldName() const;
    void setLeftFieldName(const QString &value);
    QString rightFieldName() const;
    void setRightFieldName(const QString &value);
    QmlEnums::JoinType joinType() const;
    void setJoinType(QmlEnums::JoinType value);

signals:
    void leftSublayerSourceChanged();
    void rightSublayerSourceChanged();
    void leftFieldNameChanged();
    void rightFieldNameChanged();
    void joinTypeChanged();
};
