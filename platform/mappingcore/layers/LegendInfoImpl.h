#pragma once

#include "List.h"
#include "ObjectImpl.h"

#include <QString>

#include <memory>

namespace QGVImpl {

class SymbolImpl;

// One entry of a layer content's legend: a name and the symbol drawn beside it.
class LegendInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit LegendInfoImpl(
        const QString &name = QString(), const std::shared_ptr<SymbolImpl> &symbol = nullptr);
    ~LegendInfoImpl() override;

    QString name() const { return m_name; }
    // Null when the entry has none.
    std::shared_ptr<SymbolImpl> symbol() const { return m_symbol; }

private:
    QString m_name;
    std::shared_ptr<SymbolImpl> m_symbol;
};

// The legend entries of one layer content, in drawing order.
class LegendInfoListImpl : public ObjectImpl, public List<LegendInfoImpl>
{
    Q_OBJECT

public:
    LegendInfoListImpl();
    ~LegendInfoListImpl() override;

signals:
    void legendInfoAdded(int index);
    void legendInfoRemoved(int index);

protected:
    void elementAdded(int index) override { emit legendInfoAdded(index); }
    void elementRemoved(int index) override { emit legendInfoRemoved(index); }
};

} // namespace QGVImpl
