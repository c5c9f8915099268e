#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

class SymbolImpl;

// One labeling rule of a layer. labelPlacement is numbered as the wrappers' LabelingPlacement (-1 when
// missing). JSON: members named after the getters; "symbol" in the core's symbol form. symbol() is the text
// symbol it gives, null when missing or of another kind (kept then as an unknown member).
class LabelingInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LabelingInfoImpl();
    ~LabelingInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<LabelingInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<LabelingInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString labelExpression() const { return m_labelExpression; }
    int labelPlacement() const { return m_labelPlacement; }
    double maxScale() const { return m_maxScale; }
    double minScale() const { return m_minScale; }
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }
    bool useCodedValues() const { return m_useCodedValues; }
    QString where() const { return m_where; }

private:
    QString m_labelExpression;
    int m_labelPlacement = -1;
    double m_maxScale = 0.0;
    double m_minScale = 0.0;
    std::shared_ptr<SymbolImpl> m_symbol;
    bool m_useCodedValues = false;
    QString m_where;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::LabelingInfoImpl>)
