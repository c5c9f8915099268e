#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// One allowed value of a coded value domain and the name shown for it.
class CodedValueImpl : public ObjectImpl
{
    Q_OBJECT

public:
    CodedValueImpl(const QVariant &code, const QString &name);
    ~CodedValueImpl() override;

    QVariant code() const { return m_code; }
    QString name() const { return m_name; }

private:
    QVariant m_code;
    QString m_name;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CodedValueImpl>)
