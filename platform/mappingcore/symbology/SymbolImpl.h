#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace QGVImpl {

// Base of the core's symbols. The JSON form is the core's own: an object whose "type" member names the
// kind; members a kind does not read are kept as its unknown JSON and written back unchanged.
class SymbolImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Maker = std::function<std::shared_ptr<SymbolImpl>()>;

    SymbolImpl();
    ~SymbolImpl() override;

    virtual Qelvo::TerrikRuntime::SymbolType symbolType() const = 0;

    // Null for anything but a JSON object; an object of a kind the core does not know gives an
    // unsupported symbol that keeps it.
    static std::shared_ptr<SymbolImpl> fromJson(const QString &json);
    // Kinds make themselves known under their "type" name.
    static void registerKind(const QString &typeName, const Maker &maker);

    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    virtual QJsonObject unsupportedJson() const { return QJsonObject(); }

    // Same kind and same content.
    bool operator==(const std::shared_ptr<SymbolImpl> &other) const;
    // A deep copy: shares nothing with this symbol.
    std::shared_ptr<SymbolImpl> clone() const;

protected:
    // The kind's "type" name.
    virtual QString typeName() const = 0;
    // Takes the kind's members out of the object; what is left becomes the unknown JSON.
    virtual void readMembers(QJsonObject &json) = 0;
    virtual void writeMembers(QJsonObject &json) const = 0;

private:
    QJsonObject m_unknownJson;
};

// A symbol of a kind this core cannot draw; it keeps its JSON whole.
class UnsupportedSymbolImpl : public SymbolImpl
{
    Q_OBJECT

public:
    UnsupportedSymbolImpl();
    explicit UnsupportedSymbolImpl(const QJsonObject &json);
    ~UnsupportedSymbolImpl() override;

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return Qelvo::TerrikRuntime::SymbolType::SymbolTypeUnsupportedSymbol;
    }
    QJsonObject unsupportedJson() const override { return m_json; }

protected:
    QString typeName() const override;
    void readMembers(QJsonObject &json) override;
    void writeMembers(QJsonObject &json) const override;

private:
    QJsonObject m_json;
};

} // namespace QGVImpl
