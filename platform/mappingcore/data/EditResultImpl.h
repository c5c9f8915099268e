#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class ErrorImpl;

// The outcome of one edit sent to a service: which object, which operation, and the service's error when
// it failed.
class EditResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EditResultImpl(Qelvo::TerrikRuntime::EditOperation operation, qint64 objectId, const QString &globalId,
        const std::shared_ptr<ErrorImpl> &error);
    ~EditResultImpl() override;

    virtual Qelvo::TerrikRuntime::EditResultType editResultType() const;
    bool completedWithErrors() const { return m_error != nullptr; }
    Qelvo::TerrikRuntime::EditOperation editOperation() const { return m_operation; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }
    QString globalId() const { return m_globalId; }
    qint64 objectId() const { return m_objectId; }

private:
    Qelvo::TerrikRuntime::EditOperation m_operation;
    qint64 m_objectId;
    QString m_globalId;
    std::shared_ptr<ErrorImpl> m_error;
};

// The outcome of the edit of one feature, with the outcomes of its attachments' edits.
class FeatureEditResultImpl : public EditResultImpl
{
    Q_OBJECT

public:
    using EditResultImpl::EditResultImpl;
    ~FeatureEditResultImpl() override;

    Qelvo::TerrikRuntime::EditResultType editResultType() const override;
    QList<std::shared_ptr<EditResultImpl>> attachmentResults() const { return m_attachmentResults; }
    void setAttachmentResults(const QList<std::shared_ptr<EditResultImpl>> &results)
    {
        m_attachmentResults = results;
    }

private:
    QList<std::shared_ptr<EditResultImpl>> m_attachmentResults;
};

} // namespace QGVImpl
