/*
 * Checks the list model that shows a feature's attributes as rows of name and value. A test seeds
 * a core attribute list, edits it through the model or reads it as JSON, and compares the result
 * with the core list and with the order of the model's signals. Edits are immediate here, so
 * nothing waits for an event loop. The signal order matters because slots of the JSON signal run
 * before those of the reset.
 */
#include "ModelChecks.h"

#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// The signals of an attribute model in order: "json", "reset", "count", "names", "error". The model's own
// connections run first: its reset is told as attributesJsonChanged before the log sees it.
struct AttributesFixture
{
    // The attributes go in before the model exists, so the log starts empty. The slots hold a
    // pointer to the fixture, which therefore must not be moved or copied.
    explicit AttributesFixture(const QList<QPair<QString, QVariant>> &entries)
        : attributes(std::make_shared<AttributeListImpl>())
    {
        for (const auto &entry : entries)
            attributes->insertAttribute(entry.first, entry.second);
        model = new QmlAttributeListModel(attributes, &owner);
        ModelTesterLog::attach(model);
        const auto note = [this](const char *entry) { return [this, entry] { log.append(entry); }; };
        QObject::connect(model, &QAbstractItemModel::modelReset, model, note("reset"));
        QObject::connect(model, &QmlAttributeListModel::attributesJsonChanged, model, note("json"));
        QObject::connect(model, &QmlAttributeListModel::countChanged, model, note("count"));
        QObject::connect(model, &QmlAttributeListModel::attributeNamesChanged, model, note("names"));
        QObject::connect(model, &QmlAttributeListModel::errorChanged, model, note("error"));
    }

    QStringList take() { return std::exchange(log, {}); }

    // Destroyed last, as the first member, and takes the model with it; the model pointer owns
    // nothing.
    QObject owner;
    std::shared_ptr<AttributeListImpl> attributes;
    QmlAttributeListModel *model = nullptr;
    QStringList log;
};

} // namespace

class tst_AttributeListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    void cleanup()
    {
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void firstInsertion()
    {
        AttributesFixture f({});
        f.model->insertAttribute(QStringLiteral("name"), QStringLiteral("oak"));
        QCOMPARE(f.take(), QStringList({ "json", "reset", "count", "names" }));
        // Same number of attributes: no count, no names.
        f.model->replaceAttribute(QStringLiteral("NAME"), QStringLiteral("elm"));
        // "NAME" replaced the value of "name", so names are matched without regard to case and no
        // second attribute appears.
        QCOMPARE(f.take(), QStringList({ "json", "reset" }));
        QCOMPARE(f.model->attributeValue(QStringLiteral("name")), QVariant(QStringLiteral("elm")));
    }

    void namesNotThere()
    {
        AttributesFixture f({ { "a", 1 } });
        f.model->replaceAttribute(QStringLiteral("b"), 2);
        f.model->removeAttribute(QStringLiteral("b"));
        // Replacing does not insert and removing an unknown name does nothing, so neither is told.
        QCOMPARE(f.take(), QStringList());
        QVERIFY(!f.model->containsAttribute(QStringLiteral("b")));
        // A missing name gives a variant holding an undefined JSON value. A default QJsonValue
        // would be Null, so a script can tell "not there" from null.
        QCOMPARE(
            f.model->attributeValue(QStringLiteral("b")).value<QJsonValue>().type(), QJsonValue::Undefined);
        QVERIFY(!f.model->equals(nullptr));
    }

    void setDataAndRemoveRows()
    {
        AttributesFixture f({ { "a", 1 }, { "b", 2 }, { "c", 3 } });
        // A write to the name role is accepted with true but has no effect: the log stays empty
        // and the later checks still find "b" and "c". Writing the value 1 again is equally
        // silent.
        QVERIFY(f.model->setData(
            f.model->index(0), QStringLiteral("z"), QmlAttributeListModel::AttributeNameRole));
        QVERIFY(f.model->setData(f.model->index(0), 1, QmlAttributeListModel::AttributeValueRole));
        QCOMPARE(f.take(), QStringList());
        QVERIFY(f.model->setData(f.model->index(1), 7, QmlAttributeListModel::AttributeValueRole));
        QCOMPARE(f.attributes->attributeValue(QStringLiteral("b")), QVariant(7));
        QVERIFY(!f.model->setData(f.model->index(3), 7, QmlAttributeListModel::AttributeValueRole));
        // Rows 2 and 3 are asked for but the last row is 2, so nothing is removed, not even the
        // row that exists.
        QVERIFY(!f.model->removeRows(2, 2));
        QVERIFY(f.model->removeRows(0, 2));
        QCOMPARE(f.model->attributeNames(), QStringList({ "c" }));
        QCOMPARE(f.model->flags(QModelIndex()), Qt::NoItemFlags);
    }

    void attributesJson()
    {
        AttributesFixture f({ { "a", 1 } });
        QCOMPARE(f.model->attributesJson(), QJsonValue(QJsonObject({ { "a", 1 } })));
        // Anything assigned replaces the whole list. An array has no names to take, so the list
        // ends up empty; the object after it leaves "x" alone.
        f.model->setAttributesJson(QJsonArray({ 1, 2 }));
        QCOMPARE(f.attributes->size(), 0);
        f.model->setAttributesJson(QJsonObject({ { "x", "y" } }));
        QCOMPARE(f.model->attributeNames(), QStringList({ "x" }));
    }

    void errorIsScriptOwned()
    {
        AttributesFixture f({});
        emit f.attributes->errorOccurred(std::make_shared<QGVImpl::ErrorImpl>(QStringLiteral("bad"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        QCOMPARE(f.take(), QStringList({ "error" }));
        // Each reader gets a wrapper without a parent that the script engine would collect;
        // without an engine the test frees it.
        std::unique_ptr<QmlError> error(f.model->error());
        QVERIFY(error);
        QVERIFY(!error->parent());
        QCOMPARE(QQmlEngine::objectOwnership(error.get()), QQmlEngine::JavaScriptOwnership);
    }
};

QTEST_MAIN(tst_AttributeListModel)
#include "tst_attributelistmodel.moc"
