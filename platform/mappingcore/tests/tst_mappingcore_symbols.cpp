#include "SymbolImpl.h"
#include "TestHooks.h"

#include <QJsonDocument>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::SymbolType;

namespace {

QJsonObject parsed(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

class tst_MappingCoreSymbols : public QObject
{
    Q_OBJECT

private slots:
    void onlyObjectsMakeSymbols_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("text") << "\"garbage\"";
        QTest::newRow("number") << "5";
        QTest::newRow("array") << "[{\"type\":\"unheardOf\"}]";
        QTest::newRow("broken") << "{\"type\":";
        QTest::newRow("empty") << "";
    }

    void onlyObjectsMakeSymbols()
    {
        QFETCH(QString, json);
        QVERIFY(!SymbolImpl::fromJson(json));
    }

    void unknownKindIsKeptWhole()
    {
        const QString json = QStringLiteral("{\"type\":\"unheardOf\",\"size\":3,\"nested\":{\"a\":[1,2]}}");
        const auto symbol = SymbolImpl::fromJson(json);
        QVERIFY(symbol);
        QCOMPARE(symbol->symbolType(), SymbolType::SymbolTypeUnsupportedSymbol);
        QCOMPARE(symbol->unsupportedJson(), parsed(json));
        QCOMPARE(parsed(symbol->toJson()), parsed(json));

        const auto copy = symbol->clone();
        QVERIFY(copy && copy != symbol);
        QVERIFY(*symbol == copy);
        QVERIFY(!(*symbol == SymbolImpl::fromJson(QStringLiteral("{\"type\":\"unheardOf\",\"size\":4}"))));
        QVERIFY(!(*symbol == nullptr));
    }

    void testSymbolsReportTheirType_data()
    {
        QTest::addColumn<int>("symbolType");
        QTest::newRow("unsupported") << 8;
        QTest::newRow("picture fill") << 10;
        QTest::newRow("unknown") << -1;
    }

    void testSymbolsReportTheirType()
    {
        QFETCH(int, symbolType);
        const auto symbol = TestHooks::makeSymbol(symbolType);
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        QCOMPARE(bool(std::dynamic_pointer_cast<UnsupportedSymbolImpl>(symbol)), symbolType == 8);
    }
};

QTEST_MAIN(tst_MappingCoreSymbols)
#include "tst_mappingcore_symbols.moc"
