/*
 * Tests the query and table models against small in-memory SQLite databases. A Connection creates
 * and fills the table, a model is built on it, and the tests then check role names, cell values,
 * block-wise fetching, change signals and error reporting. Models live in an inner block so that
 * they are gone before the Connection removes its database. The last test needs no database and
 * checks only how a role table becomes a list of names.
 */
#include "ModelUtility.h"
#include "SqlQueryModel.h"
#include "SqlTableModel.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// A ":memory:" connection of its own with a table t (a INTEGER, b TEXT) of `rows` rows.
class Connection
{
public:
    // The random name keeps connections apart, since Qt registers them globally by name. Rows are
    // numbered from 0, and b is NULL where i % 3 is 2, so rows 2 and 5 have no text while row 3
    // holds "row 3". The inserts share one transaction to stay quick with hundreds of rows.
    explicit Connection(int rows)
        : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"));
        for (int i = 0; i < rows; ++i) {
            query.addBindValue(i);
            query.addBindValue(i % 3 == 2 ? QVariant() : QVariant(QStringLiteral("row %1").arg(i)));
            query.exec();
        }
        db.commit();
    }
    // Qt warns if a connection is removed while queries or handles still use it, so models built
    // on it have to be destroyed first.
    ~Connection() { QSqlDatabase::removeDatabase(m_name); }

    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }

private:
    QString m_name;
};

} // namespace

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void queryModelRoles()
    {
        Connection connection(5);
        {
            SqlQueryModel model(QSqlQuery(QStringLiteral("SELECT a, b FROM t ORDER BY a"), connection.db()));
            // Roles start at 256, which is Qt::UserRole, and follow the column order. The extra
            // parentheses keep the commas inside the braces from splitting the macro's arguments.
            QCOMPARE(model.roleNames(), (QHash<int, QByteArray> { { 256, "a" }, { 257, "b" } }));
            QCOMPARE(model.roleNameList(), (QStringList { "a", "b" }));
            // With a named role the column comes from the role and not from the index: column 0
            // with role 257 still yields b. Qt::DisplayRole below goes by the index.
            QCOMPARE(model.data(model.index(3, 0), 257).toString(), QStringLiteral("row 3"));
            QCOMPARE(model.data(model.index(3, 1), 256).toInt(), 3);
            QVERIFY(!model.data(model.index(3, 0), 258).isValid());
            QCOMPARE(model.data(model.index(4, 1), Qt::DisplayRole).toString(), QStringLiteral("row 4"));
            QVERIFY(!model.data(model.index(9, 0), 256).isValid());
            // Row 2 holds an SQL NULL, which get() passes on as a null pointer value and not as an
            // empty string.
            QCOMPARE(model.get(2).value(QStringLiteral("b")).userType(), int(QMetaType::Nullptr));
            QCOMPARE(model.get(1).value(QStringLiteral("b")).toString(), QStringLiteral("row 1"));
            // A row past the end still yields a map with the usual keys, each set to null.
            const QVariantMap outside = model.get(99);
            QCOMPARE(outside.keys(), (QStringList { "a", "b" }));
            QCOMPARE(outside.value(QStringLiteral("a")).userType(), int(QMetaType::Nullptr));
        }
    }

    // Over several fetch blocks, and again after a new statement and a failed one.
    void modelsPassTheTester_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("one block") << 10;
        // SQLite does not report the size of a result in advance, so the models load rows in
        // blocks. 600 rows need more than one.
        QTest::newRow("several blocks") << 600;
    }

    void modelsPassTheTester()
    {
        QFETCH(int, rows);
        Connection connection(rows);
        {
            SqlQueryModel model(QSqlQuery(QStringLiteral("SELECT a, b FROM t"), connection.db()));
            // The tester stays attached while the statement changes and fails below, so wrong
            // signals during those resets also count as test failures.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            while (model.canFetchMore())
                model.fetchMore();
            QCOMPARE(model.rowCount(), rows);
            QVERIFY(model.execute(QStringLiteral("SELECT b FROM t WHERE a < 300")));
            QCOMPARE(model.columnCount(), 1);
            // The expected warning has to be announced before the call that prints it. The test
            // also fails if the warning does not appear.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("execute.*false")));
            QVERIFY(!model.execute(QStringLiteral("SELEC")));

            SqlTableModel table(connection.db());
            QAbstractItemModelTester tableTester(
                &table, QAbstractItemModelTester::FailureReportingMode::QtTest);
            table.setTableName(QStringLiteral("t"));
            QVERIFY(table.select());
            while (table.canFetchMore())
                table.fetchMore();
            QCOMPARE(table.rowCount(), rows);
            QCOMPARE(table.roleNameList(), (QStringList { "a", "b" }));
        }
    }

    void fetchMoreAnnouncesTheCount()
    {
        Connection connection(300);
        {
            SqlQueryModel model(QSqlQuery(QStringLiteral("SELECT a FROM t"), connection.db()));
            QSignalSpy counted(&model, &SqlQueryModel::rowCountChanged);
            const int first = model.rowCount();
            model.fetchMore();
            // One call to fetchMore() must give one signal, even though it adds many rows at once.
            QCOMPARE(counted.count(), 1);
            QVERIFY(model.rowCount() > first);
            while (model.canFetchMore())
                model.fetchMore();
            counted.clear();
            // Everything is loaded by now, yet the call still emits the signal once while the
            // count stays at 300. Handlers must therefore not take the signal as proof of new
            // rows.
            model.fetchMore();
            QCOMPARE(counted.count(), 1);
            QCOMPARE(model.rowCount(), 300);
        }
    }

    void failedQueryIsReported()
    {
        Connection connection(1);
        {
            QSqlQuery failed(connection.db());
            failed.exec(QStringLiteral("SELECT nope FROM t"));
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("setQuery.*no such column")));
            // The query has already failed when the model receives it. The model has to take over
            // its error, print it and offer no roles.
            SqlQueryModel model(failed);
            QVERIFY(model.error().isValid());
            QCOMPARE(model.roleNameList(), QStringList());
        }
    }

    void tableModelSelect()
    {
        Connection connection(4);
        {
            SqlTableModel model(connection.db());
            model.setTableName(QStringLiteral("t"));
            // Setting the name does not load rows; that takes select(). The spies are created
            // after this point, so signals from the first setTableName() are not counted.
            QCOMPARE(model.rowCount(), 0);
            QSignalSpy fields(&model, &SqlTableModel::fieldsChanged);
            QSignalSpy roles(&model, &SqlTableModel::roleNamesChanged);
            QSignalSpy name(&model, &SqlTableModel::tableNameChanged);
            QSignalSpy error(&model, &SqlTableModel::errorChanged);
            QVERIFY(model.select());
            // Counts cannot be negative, so a sum of 0 proves that a successful select() emitted
            // none of the four signals.
            QCOMPARE(fields.count() + roles.count() + name.count() + error.count(), 0);
            QCOMPARE(model.rowCount(), 4);
            QCOMPARE(model.data(model.index(1, 0), 257).toString(), QStringLiteral("row 1"));

            model.setTableName(QStringLiteral("missing"));
            // The role names are already cleared by setting an unknown table, before select()
            // fails and reports the error.
            QCOMPARE(model.roleNameList(), QStringList());
            QVERIFY(!model.select());
            QCOMPARE(error.count(), 1);
            QVERIFY(model.error().isValid());
        }
    }

    void roleNamesFromTheTable_data()
    {
        QTest::addColumn<QHash<int, QByteArray>>("roles");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QHash<int, QByteArray>() << QStringList();
        QTest::newRow("in order") << QHash<int, QByteArray> { { 257, "b" }, { 256, "a" } }
                                  << QStringList { "a", "b" };
        // The list has as many entries as the table has roles, and position i stands for role 256
        // + i. Two roles give positions 256 and 257, so the missing 257 becomes an empty string
        // and 258 falls outside.
        QTest::newRow("gap") << QHash<int, QByteArray> { { 256, "a" }, { 258, "c" } }
                             << QStringList { "a", "" };
        // The explicit length of 5 keeps the zero byte in the array; the conversion then stops at
        // it and yields "na".
        QTest::newRow("up to a zero byte")
            << QHash<int, QByteArray> { { 256, QByteArray("na\0me", 5) } } << QStringList { "na" };
        QTest::newRow("utf-8") << QHash<int, QByteArray> { { 256, "h\xc3\xa9" } }
                               << QStringList { "h\u00e9" };
    }

    void roleNamesFromTheTable()
    {
        using Roles = QHash<int, QByteArray>;
        // The alias is needed because the comma in QHash<int, QByteArray> would split the macro's
        // arguments. It names the same type as the column, which QFETCH requires.
        QFETCH(Roles, roles);
        QFETCH(QStringList, names);
        QCOMPARE(ModelUtility::toStringList(roles), names);
    }
};

QTEST_GUILESS_MAIN(TestModels)
#include "tst_models.moc"
