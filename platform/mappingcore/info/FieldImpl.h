/*
 * Holds the description of one table column as plain values that can be changed after
 * construction. The setters only store what they are given: they check nothing, emit no signal and
 * leave the other fields as they are. The domain is the one shared part.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class DomainImpl;

// One attribute column of a table: name, alias, type, length, and whether it may be edited or left null.
class FieldImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Gives an empty name and alias, an unknown type and length 0, editable and nullable.
    FieldImpl();
    FieldImpl(const QString &name, Qelvo::TerrikRuntime::FieldType fieldType, bool editable, bool nullable,
        int length = 0);
    ~FieldImpl() override;

    QString name() const { return m_name; }
    // Does not touch the alias: a field built as "A" and renamed "B" still has alias "A".
    void setName(const QString &name) { m_name = name; }
    QString alias() const { return m_alias; }
    void setAlias(const QString &alias) { m_alias = alias; }
    Qelvo::TerrikRuntime::FieldType fieldType() const { return m_fieldType; }
    void setFieldType(Qelvo::TerrikRuntime::FieldType fieldType) { m_fieldType = fieldType; }
    int length() const { return m_length; }
    void setLength(int length) { m_length = length; }
    bool editable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool nullable() const { return m_nullable; }
    void setNullable(bool nullable) { m_nullable = nullable; }
    // Null without one.
    std::shared_ptr<DomainImpl> domain() const { return m_domain; }
    // Shares the caller's object; null removes the domain.
    void setDomain(const std::shared_ptr<DomainImpl> &domain) { m_domain = domain; }

private:
    QString m_name;
    QString m_alias;
    Qelvo::TerrikRuntime::FieldType m_fieldType = Qelvo::TerrikRuntime::FieldType::FieldTypeUnknown;
    int m_length = 0;
    bool m_editable = true;
    bool m_nullable = true;
    std::shared_ptr<DomainImpl> m_domain;
};

} // namespace QGVImpl
