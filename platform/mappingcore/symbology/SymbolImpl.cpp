#include "SymbolImpl.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>

namespace QGVImpl {

namespace {

const QString TypeKey = QStringLiteral("type");

QMutex &kindsMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, SymbolImpl::Maker> &kinds()
{
    static QHash<QString, SymbolImpl::Maker> makers;
    return makers;
}

} // namespace

SymbolImpl::SymbolImpl() = default;

SymbolImpl::~SymbolImpl() = default;

void SymbolImpl::registerKind(const QString &typeName, const Maker &maker)
{
    QMutexLocker lock(&kindsMutex());
    kinds().insert(typeName, maker);
}

std::shared_ptr<SymbolImpl> SymbolImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    QJsonObject object = document.object();
    Maker maker;
    {
        QMutexLocker lock(&kindsMutex());
        maker = kinds().value(object.value(TypeKey).toString());
    }
    if (!maker)
        return std::make_shared<UnsupportedSymbolImpl>(object);
    std::shared_ptr<SymbolImpl> symbol = maker();
    object.remove(TypeKey);
    symbol->readMembers(object);
    symbol->m_unknownJson = object;
    return symbol;
}

QJsonObject SymbolImpl::toJsonObject() const
{
    QJsonObject json = m_unknownJson;
    writeMembers(json);
    const QString type = typeName();
    if (!type.isEmpty())
        json.insert(TypeKey, type);
    return json;
}

QString SymbolImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

bool SymbolImpl::operator==(const std::shared_ptr<SymbolImpl> &other) const
{
    return other && other->symbolType() == symbolType() && other->toJsonObject() == toJsonObject();
}

std::shared_ptr<SymbolImpl> SymbolImpl::clone() const
{
    return fromJson(toJson());
}

UnsupportedSymbolImpl::UnsupportedSymbolImpl() = default;

UnsupportedSymbolImpl::UnsupportedSymbolImpl(const QJsonObject &json)
    : m_json(json)
{ }

UnsupportedSymbolImpl::~UnsupportedSymbolImpl() = default;

QString UnsupportedSymbolImpl::typeName() const
{
    // The kept object carries its own type member, if it had one.
    return QString();
}

void UnsupportedSymbolImpl::readMembers(QJsonObject &json)
{
    m_json = json;
    json = QJsonObject();
}

void UnsupportedSymbolImpl::writeMembers(QJsonObject &json) const
{
    for (auto it = m_json.begin(); it != m_json.end(); ++it)
        json.insert(it.key(), it.value());
}

} // namespace QGVImpl
