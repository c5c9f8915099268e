/*
 * Holds the names of the fields that record edits as plain texts that can be read and replaced one
 * by one, next to the JSON members that were not recognised. An object comes either from the
 * default constructor, with nothing set, or from JSON.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The fields that record who edited what and when. JSON: texts named after the getters; other members
// are kept.
class EditFieldsInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EditFieldsInfoImpl();
    ~EditFieldsInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<EditFieldsInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<EditFieldsInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString creationDateField() const { return m_creationDateField; }
    // The setters store the text as given: they don't check that such a field exists, and they
    // emit no signal, so other holders of the same shared object see the change only when they
    // read again.
    void setCreationDateField(const QString &value) { m_creationDateField = value; }
    QString creatorField() const { return m_creatorField; }
    void setCreatorField(const QString &value) { m_creatorField = value; }
    QString editDateField() const { return m_editDateField; }
    void setEditDateField(const QString &value) { m_editDateField = value; }
    QString editorField() const { return m_editorField; }
    void setEditorField(const QString &value) { m_editorField = value; }
    QString realm() const { return m_realm; }
    void setRealm(const QString &value) { m_realm = value; }

private:
    QString m_creationDateField;
    QString m_creatorField;
    QString m_editDateField;
    QString m_editorField;
    QString m_realm;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

// Lets a QVariant carry the shared pointer. The macro specialises a Qt template, so it has to
// stand outside the namespace.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::EditFieldsInfoImpl>)
