/*
 * Holds five independent permission flags together with the JSON members that came with them but
 * have no field. An instance starts from the default constructor or a static reader, is changed
 * through plain setters and goes back to JSON through toJsonObject. The class stores the flags and
 * does not enforce them or derive one from another.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// Who may query, update and delete features that others created. JSON: booleans named after the
// getters (false when missing); other members are kept.
class OwnershipBasedAccessControlInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OwnershipBasedAccessControlInfoImpl();
    ~OwnershipBasedAccessControlInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<OwnershipBasedAccessControlInfoImpl> fromJson(const QString &json);
    // An empty object gives an info with all flags false, not a null pointer.
    static std::shared_ptr<OwnershipBasedAccessControlInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    // What reading left over; the setters do not touch it.
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool allowAnonymousToUpdate() const { return m_allowAnonymousToUpdate; }
    void setAllowAnonymousToUpdate(bool value) { m_allowAnonymousToUpdate = value; }
    bool allowAnonymousToDelete() const { return m_allowAnonymousToDelete; }
    void setAllowAnonymousToDelete(bool value) { m_allowAnonymousToDelete = value; }
    bool allowOthersToDelete() const { return m_allowOthersToDelete; }
    void setAllowOthersToDelete(bool value) { m_allowOthersToDelete = value; }
    bool allowOthersToQuery() const { return m_allowOthersToQuery; }
    void setAllowOthersToQuery(bool value) { m_allowOthersToQuery = value; }
    bool allowOthersToUpdate() const { return m_allowOthersToUpdate; }
    void setAllowOthersToUpdate(bool value) { m_allowOthersToUpdate = value; }

private:
    // Refused by default, matching what reading gives for a missing member.
    bool m_allowAnonymousToUpdate = false;
    bool m_allowAnonymousToDelete = false;
    bool m_allowOthersToDelete = false;
    bool m_allowOthersToQuery = false;
    bool m_allowOthersToUpdate = false;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

// Lets the shared pointer travel in a QVariant. The macro has to stand at global scope, hence the
// qualified name.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl>)
