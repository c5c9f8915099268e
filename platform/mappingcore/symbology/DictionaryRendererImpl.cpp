/*
 * Picks a feature's symbol by handing its attributes, after renaming or removing some through
 * overrides, to a dictionary style. The style is loaded lazily: symbol() starts the load when
 * nobody has done so. The JSON holds the overrides, the text settings and the two strings that
 * name the style, not the style's contents, so reading creates a fresh style object that is still
 * to be loaded.
 */
#include "DictionaryRendererImpl.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "JsonMembers.h"
#include "SymbolStyleImpl.h"

namespace QGVImpl {

namespace {

const QString DictionarySymbologyOverridesKey = QStringLiteral("symbologyFieldOverrides");
const QString DictionaryTextOverridesKey = QStringLiteral("textFieldOverrides");
const QString DictionaryStyleKey = QStringLiteral("dictionaryStyle");
const QString DictionarySpecificationTypeKey = QStringLiteral("specificationType");
const QString DictionaryStyleLocationKey = QStringLiteral("styleLocation");

// Keeps only text values: {"a": "b", "c": 3} gives a single entry, a to b. The whole member is
// taken, so dropped values do not stay in json, and anything but an object gives an empty map.
QMap<QString, QString> takeDictionaryTextMap(QJsonObject &json, const QString &key)
{
    QMap<QString, QString> map;
    const QJsonObject object = json.take(key).toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            map.insert(it.key(), it.value().toString());
    }
    return map;
}

QJsonObject dictionaryTextMapObject(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

DictionaryRendererImpl::DictionaryRendererImpl() = default;

DictionaryRendererImpl::~DictionaryRendererImpl() = default;

QString DictionaryRendererImpl::kindName()
{
    return QStringLiteral("dictionary");
}

QString DictionaryRendererImpl::typeName() const
{
    return kindName();
}

std::shared_ptr<SymbolImpl> DictionaryRendererImpl::symbol(const std::shared_ptr<FeatureImpl> &feature) const
{
    if (!feature || !m_style)
        return nullptr;
    // Only a style in the not-loaded state is started, so repeated calls while drawing neither
    // restart a running load nor retry a failed one.
    if (m_style->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded)
        m_style->load();
    const auto list = feature->attributes();
    QMap<QString, QVariant> attributes = list ? list->attributesMap() : QVariantMap();
    // The key is the style's field and the value the feature's attribute. Values are read from the
    // feature's list, not from the map being changed, so overrides may swap fields: with a=1 and
    // b=2, a to "b" and b to "a" give a=2 and b=1. Without a list, the field gets an invalid
    // QVariant.
    for (auto it = m_symbologyFieldOverrides.cbegin(); it != m_symbologyFieldOverrides.cend(); ++it) {
        if (it.value().isEmpty())
            attributes.remove(it.key());
        else
            attributes.insert(it.key(), list ? list->attributeValue(it.value()) : QVariant());
    }
    return m_style->symbolFor(attributes);
}

void DictionaryRendererImpl::readMembers(QJsonObject &json)
{
    RendererImpl::readMembers(json);
    m_symbologyFieldOverrides = takeDictionaryTextMap(json, DictionarySymbologyOverridesKey);
    m_textFieldOverrides = takeDictionaryTextMap(json, DictionaryTextOverridesKey);
    m_textVisible = JsonMembers::takeBool(json, QStringLiteral("textVisible"), true);
    m_textVisibilityMinScale = JsonMembers::takeDouble(json, QStringLiteral("textVisibilityMinScale"), 0.0);
    m_textVisibilityMaxScale = JsonMembers::takeDouble(json, QStringLiteral("textVisibilityMaxScale"), 0.0);
    // Dropped first, so JSON without a style object leaves the renderer with none, not with the
    // previous one.
    m_style.reset();
    const QJsonValue style = json.take(DictionaryStyleKey);
    if (style.isObject()) {
        // A local copy, because the take functions remove what they read. Members other than the
        // two strings are lost with it.
        QJsonObject named = style.toObject();
        m_style = std::make_shared<DictionarySymbolStyleImpl>();
        m_style->setSpecificationType(JsonMembers::takeString(named, DictionarySpecificationTypeKey));
        m_style->setStyleLocation(JsonMembers::takeString(named, DictionaryStyleLocationKey));
    }
}

void DictionaryRendererImpl::writeMembers(QJsonObject &json) const
{
    RendererImpl::writeMembers(json);
    json.insert(DictionarySymbologyOverridesKey, dictionaryTextMapObject(m_symbologyFieldOverrides));
    json.insert(DictionaryTextOverridesKey, dictionaryTextMapObject(m_textFieldOverrides));
    JsonMembers::putBool(json, QStringLiteral("textVisible"), m_textVisible);
    JsonMembers::putDouble(json, QStringLiteral("textVisibilityMinScale"), m_textVisibilityMinScale);
    JsonMembers::putDouble(json, QStringLiteral("textVisibilityMaxScale"), m_textVisibilityMaxScale);
    // Without a style the key is left out, which readMembers() turns back into no style.
    if (m_style) {
        QJsonObject style;
        style.insert(DictionarySpecificationTypeKey, m_style->specificationType());
        style.insert(DictionaryStyleLocationKey, m_style->styleLocation());
        json.insert(DictionaryStyleKey, style);
    }
}

} // namespace QGVImpl
