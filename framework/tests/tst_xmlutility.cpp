#include "LogCapture.h"
#include "XmlUtility.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Expected results are written with single quotes to keep the table readable.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestXmlUtility : public QObject
{
    Q_OBJECT

private slots:
    void toVariantMap_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QByteArray>("expected");

        const QVariantMap none;
        QTest::newRow("repeated names are lists, order kept")
            << "<root><item>1</item><name>n</name><item>2</item></root>" << none
            << json("{'#nodes':['item[0]','name','item[1]'],'item':['1','2'],'name':'n'}");
        QTest::newRow("text only") << "<root><a>hello</a></root>" << none
                                   << json("{'#nodes':['a'],'a':'hello'}");
        QTest::newRow("attribute and text") << "<root><a id=\"7\">hello</a></root>" << none
                                            << json("{'#nodes':['a'],'a':{'#text':'hello','@id':'7'}}");
        QTest::newRow("empty element") << "<root><e/></root>" << none << json("{'#nodes':['e'],'e':null}");
        QTest::newRow("namespace prefix dropped") << "<r xmlns:x=\"u\"><x:a x:k=\"v\"/></r>" << none
                                                  << json("{'#nodes':['a'],'@xmlns:x':'u','a':{'@x:k':'v'}}");
        QTest::newRow("namespace prefix kept")
            << "<r xmlns:x=\"u\"><x:a x:k=\"v\"/></r>" << QVariantMap { { "preserveNamespaces", true } }
            << json("{'#nodes':['x:a'],'@xmlns:x':'u','x:a':{'@x:k':'v'}}");
        QTest::newRow("root property")
            << "<x:root><a>1</a></x:root>" << QVariantMap { { "rootProperty", true } }
            << json("{'root':{'#nodes':['a'],'a':'1'}}");
        QTest::newRow("root with text only") << "<r>text</r>" << none << QByteArray("{}");
        QTest::newRow("root with text only, wrapped")
            << "<r>text</r>" << QVariantMap { { "rootProperty", "true" } } << json("{'r':'text'}");
        QTest::newRow("text, comment and cdata in order")
            << "<r>t1<!--c--><![CDATA[<d>]]>t2</r>" << none
            << json("{'#cdata':'<d>','#comment':'c','#nodes':['#text[0]','#comment','#cdata','#text[1]'],"
                    "'#text':['t1','t2']}");
        QTest::newRow("custom names, order list off")
            << "<r a=\"1\"><i/><i>x</i>tail</r>"
            << QVariantMap { { "attributePrefix", "_" }, { "nodesProperty", "" }, { "textProperty", "$t" } }
            << json("{'$t':'tail','_a':'1','i':[null,'x']}");
        QTest::newRow("custom index format")
            << "<r><i/><i/><j/></r>" << QVariantMap { { "indexFormat", "#%1" }, { "nodesProperty", "order" } }
            << json("{'i':[null,null],'j':null,'order':['i#0','i#1','j']}");
        QTest::newRow("trailing text after an attribute-only child")
            << "<r><a k=\"v\"/>tail</r>" << none
            << json("{'#nodes':['a','#text'],'#text':'tail','a':{'@k':'v'}}");
    }

    void toVariantMap()
    {
        QFETCH(QString, xml);
        QFETCH(QVariantMap, options);
        QFETCH(QByteArray, expected);
        const QVariantMap result = XmlUtility::toVariantMap(xml, options);
        QCOMPARE(QJsonDocument::fromVariant(result).toJson(QJsonDocument::Compact), expected);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("message");

        QTest::newRow("empty") << QString() << "Line: 1";
        QTest::newRow("unclosed") << "<a><b></a>"
                                  << "Line: 1 Column:";
        QTest::newRow("not xml") << "{\"a\": 1}"
                                 << "Line: 1 Column: 1";
    }

    void badInput()
    {
        QFETCH(QString, xml);
        QFETCH(QString, message);
        LogCapture log;
        QCOMPARE(XmlUtility::toVariantMap(xml), QVariantMap());
        QVERIFY2(log.contains(QStringLiteral(
                     "Terrik.Corvala.Utility|debug|static QVariantMap XmlUtility::toVariantMap(")),
            qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(message));
    }

    // One entity of 4,000 characters referenced 300,000 times builds 1.2 billion characters, which
    // aborted; it is refused before it is read.
    void entitiesBeyondTheBound()
    {
        const QString xml = "<!DOCTYPE a [<!ENTITY e \"" + QString(4000, 'x') + "\">]><a b=\""
            + QStringLiteral("&e;").repeated(300000) + "\"/>";
        LogCapture log;
        QCOMPARE(XmlUtility::toVariantMap(xml), QVariantMap());
        QVERIFY2(log.contains(QStringLiteral("Terrik.Corvala.Utility|warning|static QVariantMap "
                                             "XmlUtility::toVariantMap(")),
            qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("Entity references expand to more than 4194304 characters")));
    }

    void unhandledNodeIsSkipped()
    {
        LogCapture log;
        const QVariantMap result = XmlUtility::toVariantMap(QStringLiteral("<r><?pi data?><a/></r>"));
        QCOMPARE(QJsonDocument::fromVariant(result).toJson(QJsonDocument::Compact),
            json("{'#nodes':['a'],'a':null}"));
        QVERIFY(log.contains(QStringLiteral("Unhandled node \"pi\"")));
    }
};

QTEST_GUILESS_MAIN(TestXmlUtility)
#include "tst_xmlutility.moc"
