/*
 * Converts a labeling rule between JSON and its fields. The symbol needs more care than the rest:
 * it becomes a field only if it proves to be a text symbol, and otherwise stays as raw JSON in
 * m_unknownJson. Writing starts from m_unknownJson, so either form of the symbol gets back out.
 */
#include "LabelingInfoImpl.h"

#include "DescriptionJson.h"
#include "SymbolImpl.h"

#include <QJsonDocument>

#include <limits>

namespace QGVImpl {

LabelingInfoImpl::LabelingInfoImpl() = default;

LabelingInfoImpl::~LabelingInfoImpl() = default;

std::shared_ptr<LabelingInfoImpl> LabelingInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<LabelingInfoImpl>(json);
}

std::shared_ptr<LabelingInfoImpl> LabelingInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<LabelingInfoImpl>();
    info->m_labelExpression = takeString(object, QStringLiteral("labelExpression"));
    info->m_labelPlacement = takeInt(object, QStringLiteral("labelPlacement"), -1);
    info->m_maxScale = takeDouble(object, QStringLiteral("maxScale"), 0.0);
    info->m_minScale = takeDouble(object, QStringLiteral("minScale"), 0.0);
    // Looked up without removing it, because whether it can be used is known only after it has
    // been built.
    const QJsonValue symbol = object.value(QStringLiteral("symbol"));
    if (symbol.isObject()) {
        // SymbolImpl::fromJson wants text, so the nested object is serialized again first.
        auto made = SymbolImpl::fromJson(
            QString::fromUtf8(QJsonDocument(symbol.toObject()).toJson(QJsonDocument::Compact)));
        if (made && made->symbolType() == Qelvo::TerrikRuntime::SymbolType::SymbolTypeTextSymbol) {
            info->m_symbol = made;
            // Removed only once m_symbol holds it; on the other paths m_symbol stays null and the
            // member goes into the remainder below.
            object.remove(QStringLiteral("symbol"));
        }
    }
    info->m_useCodedValues = takeBool(object, QStringLiteral("useCodedValues"), false);
    info->m_where = takeString(object, QStringLiteral("where"));
    info->m_unknownJson = object;
    return info;
}

QString LabelingInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject LabelingInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("labelExpression"), m_labelExpression);
    object.insert(QStringLiteral("labelPlacement"), m_labelPlacement);
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    object.insert(QStringLiteral("minScale"), m_minScale);
    // Skipped when null, so that a symbol of another kind, already in object from m_unknownJson,
    // is not overwritten.
    if (m_symbol)
        object.insert(QStringLiteral("symbol"), m_symbol->toJsonObject());
    object.insert(QStringLiteral("useCodedValues"), m_useCodedValues);
    object.insert(QStringLiteral("where"), m_where);
    return object;
}

} // namespace QGVImpl
