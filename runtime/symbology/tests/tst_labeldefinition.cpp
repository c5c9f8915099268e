/*
 * Tests the label definition on three levels: the core object read from JSON text, the QML wrapper
 * around it, and the list functions that hand wrappers out. A wrapper holds its core object as a
 * shared pointer, and the core object's outer() leads back to the wrapper. Setting json gives the
 * wrapper a new core object instead of changing the old one, so whoever still holds the old one,
 * such as a list, keeps its content. The last tests go through QML source, with an engine of their
 * own.
 */
#include "LabelDefinitionImpl.h"
#include "QmlLabelDefinition.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using DefinitionList = QList<std::shared_ptr<LabelDefinitionImpl>>;

namespace {

// The sample mixes a nested object, a zero, a null and an array of mixed types, so a reader that
// dropped or converted one of them would fail the comparison.
const QString SampleJson = QStringLiteral(
    "{\"labelExpressionInfo\":{\"expression\":\"$feature.NAME\"},\"labelPlacement\":\"above\","
    "\"symbol\":{\"type\":\"text\",\"size\":12},\"minScale\":0,\"where\":null,\"tags\":[1,\"a\",true]}");

QJsonObject parsed(const QString &json)
{
    // Comparing parsed objects instead of text makes member order and spacing irrelevant. Text
    // that isn't an object gives an empty one.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

std::unique_ptr<QObject> create(
    QQmlEngine &engine, const QByteArray &version, const QByteArray &source, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source, QUrl());
    // The object outlives the local component. On a compile error create() returns null and
    // errorString() tells why.
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

// The list functions over a list of core label definitions, as a layer's list property hands them out.
QQmlListProperty<QmlLabelDefinition> listOver(QObject *owner, DefinitionList *definitions)
{
    // The property only points at the definitions, so the list functions change the caller's list
    // itself, and it must outlive the property.
    return QQmlListProperty<QmlLabelDefinition>(owner, definitions, &QmlLabelDefinition::listAppend,
        &QmlLabelDefinition::listCount, &QmlLabelDefinition::listAt, &QmlLabelDefinition::listClear);
}

} // namespace

class tst_LabelDefinition : public QObject
{
    Q_OBJECT

private slots:
    void coreReadsOnlyObjects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("text") << "\"garbage\"";
        QTest::newRow("number") << "5";
        QTest::newRow("array") << "[{\"labelPlacement\":\"above\"}]";
        QTest::newRow("null") << "null";
        QTest::newRow("broken") << "{\"labelPlacement\":";
        QTest::newRow("empty") << "";
    }

    void coreReadsOnlyObjects()
    {
        QFETCH(QString, json);
        QVERIFY(!LabelDefinitionImpl::fromJson(json));
    }

    void coreKeepsEveryMember()
    {
        const auto definition = LabelDefinitionImpl::fromJson(SampleJson);
        QVERIFY(definition);
        QCOMPARE(definition->toJsonObject(), parsed(SampleJson));
        QCOMPARE(parsed(definition->toJson()), parsed(SampleJson));
        // No member of the sample, tags included, is reported as unknown or unsupported.
        QVERIFY(definition->unknownJson().isEmpty());
        QVERIFY(definition->unsupportedJson().isEmpty());
        QCOMPARE(LabelDefinitionImpl().toJson(), QStringLiteral("{}"));
    }

    void newJsonReplacesTheObject()
    {
        QmlLabelDefinition definition;
        // This copy of the shared pointer keeps the old core object alive, so it can still be
        // examined after the swap.
        const auto before = definition.rtLabelDefinitionImplSP();
        QCOMPARE(before->outer(), &definition);
        QSignalSpy changed(&definition, &QmlObject::objectChanged);

        QVERIFY(definition.setProperty("json", QVariant::fromValue(QJsonValue(parsed(SampleJson)))));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(definition.property("json").toJsonValue(), QJsonValue(parsed(SampleJson)));
        QCOMPARE(definition.property("unknownJson").toJsonValue(), QJsonValue(QJsonObject()));
        QCOMPARE(definition.property("unsupportedJson").toJsonValue(), QJsonValue(QJsonObject()));
        QVERIFY(definition.rtLabelDefinitionImplSP() != before);
        QCOMPARE(definition.rtLabelDefinitionImplSP()->outer(), &definition);
        // The object it stood for no longer leads to it.
        QCOMPARE(before->outer(), nullptr);
        QCOMPARE(before->toJson(), QStringLiteral("{}"));
    }

    void unreadableJsonGivesADefaultObject_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::newRow("text") << QJsonValue(QStringLiteral("garbage"));
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("array") << QJsonValue(QJsonArray { parsed(SampleJson) });
        QTest::newRow("null") << QJsonValue();
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
    }

    void unreadableJsonGivesADefaultObject()
    {
        QFETCH(QJsonValue, json);
        QmlLabelDefinition definition;
        // Start from real content, or a reset to the default could not be told from no change at
        // all.
        definition.setJson(parsed(SampleJson));
        const auto before = definition.rtLabelDefinitionImplSP();
        QSignalSpy changed(&definition, &QmlObject::objectChanged);

        definition.setJson(json);
        QCOMPARE(changed.count(), 1);
        QVERIFY(definition.rtLabelDefinitionImplSP());
        QVERIFY(definition.rtLabelDefinitionImplSP() != before);
        QCOMPARE(definition.json(), QmlLabelDefinition().json());
        QCOMPARE(definition.rtLabelDefinitionImplSP()->outer(), &definition);
        // The old object keeps its members, so it was replaced and not emptied.
        QCOMPARE(before->toJsonObject(), parsed(SampleJson));
    }

    void listHandsOutOneWrapperPerEntry()
    {
        QObject owner;
        // The null entry stands third to show that it counts as an entry but has no wrapper.
        DefinitionList definitions { LabelDefinitionImpl::fromJson(SampleJson),
            std::make_shared<LabelDefinitionImpl>(), nullptr };
        auto list = listOver(&owner, &definitions);
        QCOMPARE(list.count(&list), 3);

        QPointer<QmlLabelDefinition> first = list.at(&list, 0);
        QVERIFY(first);
        QCOMPARE(first->rtLabelDefinitionImplSP(), definitions.at(0));
        // With JavaScript ownership and no parent, the garbage collector may delete a wrapper once
        // no script uses it; the entry must survive that, which the end of this test checks.
        QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(first->parent(), nullptr);
        QCOMPARE(list.at(&list, 0), first.data());
        QmlLabelDefinition *second = list.at(&list, 1);
        QVERIFY(second && second != first);
        QCOMPARE(second->rtLabelDefinitionImplSP(), definitions.at(1));

        QCOMPARE(list.at(&list, 2), nullptr); // a null entry
        QCOMPARE(list.at(&list, 3), nullptr); // the count
        QCOMPARE(list.at(&list, -1), nullptr);

        // Once the wrapper is gone the entry gets a new one.
        delete first;
        QVERIFY(!first);
        first = list.at(&list, 0);
        QVERIFY(first);
        QCOMPARE(first->rtLabelDefinitionImplSP(), definitions.at(0));
        delete first;
        delete second;
    }

    void listAppendAndClear()
    {
        QObject owner;
        DefinitionList definitions;
        auto list = listOver(&owner, &definitions);
        // This wrapper lives on the stack, so neither append nor clear may delete it.
        QmlLabelDefinition definition;
        list.append(&list, &definition);
        // A null append is ignored, so the count stays 1.
        list.append(&list, nullptr);
        QCOMPARE(list.count(&list), 1);
        QCOMPARE(definitions.at(0), definition.rtLabelDefinitionImplSP());
        // The wrapper that put the object into the list is the one the list hands out.
        QCOMPARE(list.at(&list, 0), &definition);
        list.clear(&list);
        QCOMPARE(list.count(&list), 0);
        QCOMPARE(list.at(&list, 0), nullptr);
    }

    void newJsonLeavesListEntriesAlone()
    {
        QObject owner;
        DefinitionList definitions;
        auto list = listOver(&owner, &definitions);
        QmlLabelDefinition definition;
        definition.setJson(parsed(SampleJson));
        list.append(&list, &definition);
        // Holds the core object with "above", which the next write takes away from the definition
        // but not from the list.
        const auto listed = definitions.at(0);

        definition.setJson(parsed(QStringLiteral("{\"labelPlacement\":\"below\"}")));
        QCOMPARE(definitions.at(0), listed);
        QmlLabelDefinition *entry = list.at(&list, 0);
        QVERIFY(entry);
        // The definition now stands for the "below" object, so it can't serve this entry, and the
        // list makes a wrapper of its own.
        QVERIFY(entry != &definition);
        QCOMPARE(entry->rtLabelDefinitionImplSP(), listed);
        QCOMPARE(entry->json(), QJsonValue(parsed(SampleJson)));
        QCOMPARE(list.at(&list, 0), entry);
        QCOMPARE(definition.json(), QJsonValue(parsed(QStringLiteral("{\"labelPlacement\":\"below\"}"))));
        delete entry;
    }

    void availableFrom100_1_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("available");
        QTest::newRow("100.0") << QByteArray("100.0") << false;
        QTest::newRow("100.1") << QByteArray("100.1") << true;
        // A later minor version still offers a type added in an earlier one.
        QTest::newRow("100.4") << QByteArray("100.4") << true;
    }

    void availableFrom100_1()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, available);
        QQmlEngine engine;
        QString errors;
        auto object = create(engine, version,
            "LabelDefinition { json: {\"labelPlacement\": \"above\", \"minScale\": 5} }", &errors);
        if (!available) {
            QVERIFY(!object);
            QVERIFY2(errors.contains(QStringLiteral("LabelDefinition is not a type")), qPrintable(errors));
            return;
        }
        QVERIFY2(object, qPrintable(errors));
        auto *definition = qobject_cast<QmlLabelDefinition *>(object.get());
        QVERIFY(definition);
        QCOMPARE(definition->rtLabelDefinitionImplSP()->outer(), definition);
        QCOMPARE(definition->json(),
            QJsonValue(parsed(QStringLiteral("{\"labelPlacement\":\"above\",\"minScale\":5}"))));
    }

    void scriptWritesAnnounceOnce()
    {
        QQmlEngine engine;
        QString errors;
        // The QML counts its own change signals and reads json back inside the same call, so the
        // result shows what a script sees straight after writing.
        auto object = create(engine, "100.1",
            "LabelDefinition { property int changes: 0; onObjectChanged: changes++\n"
            "    function write(value) { json = value; return JSON.stringify(json) } }",
            &errors);
        QVERIFY2(object, qPrintable(errors));
        QVariant result;
        // Functions declared in QML with untyped parameters take and return QVariant, so both the
        // argument and the result must be passed as one.
        QMetaObject::invokeMethod(object.get(), "write", Q_RETURN_ARG(QVariant, result),
            Q_ARG(QVariant, QVariant::fromValue(parsed(SampleJson).toVariantMap())));
        QCOMPARE(object->property("changes").toInt(), 1);
        QCOMPARE(parsed(result.toString()), parsed(SampleJson));
        QMetaObject::invokeMethod(object.get(), "write", Q_RETURN_ARG(QVariant, result),
            Q_ARG(QVariant, QStringLiteral("garbage")));
        // Unreadable JSON is a change too: the counter goes from 1 to 2 and the definition falls
        // back to the empty object.
        QCOMPARE(object->property("changes").toInt(), 2);
        QCOMPARE(result.toString(), QStringLiteral("{}"));
    }
};

QTEST_MAIN(tst_LabelDefinition)
#include "tst_labeldefinition.moc"
