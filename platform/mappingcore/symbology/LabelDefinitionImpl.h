#pragma once

#include "List.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

// How the features of a layer or the graphics of an overlay are labelled. This core draws no labels: it
// keeps the JSON object it was given, every member as it came, and writes it back unchanged. A new one
// is the empty object.
class LabelDefinitionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LabelDefinitionImpl();
    ~LabelDefinitionImpl() override;

    // Null for unreadable text and for anything but a JSON object.
    static std::shared_ptr<LabelDefinitionImpl> fromJson(const QString &json);

    QString toJson() const;
    QJsonObject toJsonObject() const { return m_json; }
    // Nothing is read out of the object, so no member is unknown or unsupported to this core.
    QJsonObject unknownJson() const { return QJsonObject(); }
    QJsonObject unsupportedJson() const { return QJsonObject(); }

private:
    QJsonObject m_json;
};

// The label definitions of a layer, a sublayer or an overlay, in order.
class LabelDefinitionListImpl : public ObjectImpl, public List<LabelDefinitionImpl>
{
    Q_OBJECT

public:
    LabelDefinitionListImpl();
    ~LabelDefinitionListImpl() override;

signals:
    void labelDefinitionAdded(int index);
    void labelDefinitionRemoved(int index);

protected:
    void elementAdded(int index) override { emit labelDefinitionAdded(index); }
    void elementRemoved(int index) override { emit labelDefinitionRemoved(index); }
};

} // namespace QGVImpl
