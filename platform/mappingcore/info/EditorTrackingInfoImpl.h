/*
 * Keeps the editor tracking switches of a feature service as independent booleans, along with the
 * JSON members that were not recognised. Each switch has a getter and a setter, and the JSON
 * functions read and write the same fields.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The editor tracking rules of a feature service. JSON: booleans named after the getters (false when
// missing); other members are kept.
class EditorTrackingInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EditorTrackingInfoImpl();
    ~EditorTrackingInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<EditorTrackingInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<EditorTrackingInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool allowAnonymousToDelete() const { return m_allowAnonymousToDelete; }
    // Setting one switch leaves the others as they are: nothing here ties, for example, the allow
    // switches to editorTrackingEnabled, so a caller that wants them to agree has to set each one.
    void setAllowAnonymousToDelete(bool value) { m_allowAnonymousToDelete = value; }
    bool allowAnonymousToUpdate() const { return m_allowAnonymousToUpdate; }
    void setAllowAnonymousToUpdate(bool value) { m_allowAnonymousToUpdate = value; }
    bool allowOthersToDelete() const { return m_allowOthersToDelete; }
    void setAllowOthersToDelete(bool value) { m_allowOthersToDelete = value; }
    bool allowOthersToUpdate() const { return m_allowOthersToUpdate; }
    void setAllowOthersToUpdate(bool value) { m_allowOthersToUpdate = value; }
    bool editorTrackingEnabled() const { return m_editorTrackingEnabled; }
    void setEditorTrackingEnabled(bool value) { m_editorTrackingEnabled = value; }
    bool ownershipBasedAccessControlEnabled() const { return m_ownershipBasedAccessControlEnabled; }
    void setOwnershipBasedAccessControlEnabled(bool value) { m_ownershipBasedAccessControlEnabled = value; }

private:
    // The initial values matter to objects made by the default constructor, which does not set
    // them itself; they equal what a missing JSON member reads as.
    bool m_allowAnonymousToDelete = false;
    bool m_allowAnonymousToUpdate = false;
    bool m_allowOthersToDelete = false;
    bool m_allowOthersToUpdate = false;
    bool m_editorTrackingEnabled = false;
    bool m_ownershipBasedAccessControlEnabled = false;
    // Filled by fromJsonObject alone and without a setter, so an object not read from JSON writes
    // just the six switches.
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

// Makes the shared pointer usable as a QVariant value. It has to stay at global scope, because the
// macro specialises a Qt template there.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::EditorTrackingInfoImpl>)
