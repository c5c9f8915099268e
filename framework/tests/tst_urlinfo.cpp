#include "LogCapture.h"
#include "UrlInfo.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestUrlInfo : public QObject
{
    Q_OBJECT

private slots:
    void components_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QVariantMap>("expected");

        QTest::newRow("full http url")
            << QUrl(QStringLiteral("http://user:secret@www.example.com:8080/a/b.txt?x=1&y=2#part"))
            << QVariantMap { { "scheme", "http" }, { "host", "www.example.com" },
                   { "topLevelDomain", ".com" }, { "userName", "user" }, { "password", "secret" },
                   { "userInfo", "user:secret" }, { "authority", "user:secret@www.example.com:8080" },
                   { "path", "/a/b.txt" }, { "fileName", "b.txt" }, { "hasFragment", true },
                   { "fragment", "part" }, { "port", 8080 }, { "isEmpty", false }, { "isValid", true },
                   { "isLocalFile", false }, { "localFile", "" }, { "hasQuery", true },
                   { "query", "x=1&y=2" },
                   { "queryParameters", QVariantMap { { "x", "1" }, { "y", "2" } } } };
        QTest::newRow("encoded components")
            << QUrl(QStringLiteral("https://a%20b@example.co.uk/dir/n%C3%A4me%20x.txt?q=caf%C3%A9#f%20g"))
            << QVariantMap { { "host", "example.co.uk" }, { "topLevelDomain", ".co.uk" },
                   { "userName", "a b" }, { "path", "/dir/näme x.txt" }, { "fileName", "näme x.txt" },
                   { "fragment", "f g" }, { "port", -1 },
                   { "queryParameters", QVariantMap { { "q", "café" } } } };
        QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt"))
                                    << QVariantMap { { "scheme", "file" }, { "isLocalFile", true },
                                           { "localFile", "/tmp/a b.txt" }, { "fileName", "a b.txt" },
                                           { "hasQuery", false }, { "hasFragment", false },
                                           { "queryParameters", QVariantMap() } };
        QTest::newRow("empty") << QUrl()
                               << QVariantMap { { "isEmpty", true }, { "isValid", false }, { "port", -1 },
                                      { "hasQuery", false }, { "queryParameters", QVariantMap() } };
        QTest::newRow("later key wins, values decoded")
            << QUrl(QStringLiteral("http://h/?k=1&k=2&p=a%2Bb&e="))
            << QVariantMap { { "queryParameters",
                   QVariantMap { { "k", "2" }, { "p", "a+b" }, { "e", "" } } } };
    }

    void components()
    {
        QFETCH(QUrl, url);
        QFETCH(QVariantMap, expected);

        const UrlInfo info(url);
        QCOMPARE(info.url(), url);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(info.property(qPrintable(it.key())), it.value());
    }

    void setters_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("url");

        QTest::newRow("url") << "url" << QVariant(QUrl(QStringLiteral("ftp://h/f")))
                             << QStringLiteral("ftp://h/f");
        QTest::newRow("scheme") << "scheme" << QVariant(QStringLiteral("https"))
                                << QStringLiteral("https://user:pw@example.com:81/a/b.txt?x=1#top");
        QTest::newRow("host") << "host" << QVariant(QStringLiteral("other.org"))
                              << QStringLiteral("http://user:pw@other.org:81/a/b.txt?x=1#top");
        QTest::newRow("user name decoded")
            << "userName" << QVariant(QStringLiteral("a b"))
            << QStringLiteral("http://a%20b:pw@example.com:81/a/b.txt?x=1#top");
        QTest::newRow("password decoded")
            << "password" << QVariant(QStringLiteral("p%w"))
            << QStringLiteral("http://user:p%25w@example.com:81/a/b.txt?x=1#top");
        QTest::newRow("user info tolerant")
            << "userInfo" << QVariant(QStringLiteral("me:x%20y"))
            << QStringLiteral("http://me:x%20y@example.com:81/a/b.txt?x=1#top");
        QTest::newRow("authority") << "authority" << QVariant(QStringLiteral("h.net:9"))
                                   << QStringLiteral("http://h.net:9/a/b.txt?x=1#top");
        QTest::newRow("path decoded") << "path" << QVariant(QStringLiteral("/c d/%e"))
                                      << QStringLiteral("http://user:pw@example.com:81/c%20d/%25e?x=1#top");
        QTest::newRow("fragment tolerant")
            << "fragment" << QVariant(QStringLiteral("a b"))
            << QStringLiteral("http://user:pw@example.com:81/a/b.txt?x=1#a%20b");
        QTest::newRow("port") << "port" << QVariant(8080)
                              << QStringLiteral("http://user:pw@example.com:8080/a/b.txt?x=1#top");
        QTest::newRow("port removed")
            << "port" << QVariant(-1) << QStringLiteral("http://user:pw@example.com/a/b.txt?x=1#top");
        QTest::newRow("query tolerant")
            << "query" << QVariant(QStringLiteral("q=a b&r"))
            << QStringLiteral("http://user:pw@example.com:81/a/b.txt?q=a%20b&r#top");
        QTest::newRow("local file replaces the url")
            << "localFile" << QVariant(QStringLiteral("/tmp/x y")) << QStringLiteral("file:///tmp/x%20y");
    }

    void setters()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, url);

        UrlInfo info(QUrl(QStringLiteral("http://user:pw@example.com:81/a/b.txt?x=1#top")));
        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        QVERIFY(info.setProperty(qPrintable(property), value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(info.url().toString(QUrl::FullyEncoded), url);

        // The same value again is no change.
        QVERIFY(info.setProperty(qPrintable(property), info.property(qPrintable(property))));
        QCOMPARE(spy.count(), 1);
    }

    void queryParametersWrite_data()
    {
        QTest::addColumn<QString>("pairDelimiter");
        QTest::addColumn<QString>("valueDelimiter");
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QString>("query");

        QTest::newRow("key order") << QString() << QString()
                                   << QVariantMap { { "b", "2" }, { "a", "1" }, { "c", 3 } }
                                   << QStringLiteral("a=1&b=2&c=3");
        QTest::newRow("delimiters in values encoded")
            << QString() << QString() << QVariantMap { { "a", "x y&z=w" } }
            << QStringLiteral("a=x%20y%26z%3Dw");
        QTest::newRow("own delimiters")
            << QStringLiteral(";") << QStringLiteral(":") << QVariantMap { { "a", "1" }, { "b", "2" } }
            << QStringLiteral("a:1;b:2");
    }

    void queryParametersWrite()
    {
        QFETCH(QString, pairDelimiter);
        QFETCH(QString, valueDelimiter);
        QFETCH(QVariantMap, parameters);
        QFETCH(QString, query);

        UrlInfo info(QUrl(QStringLiteral("http://h/p?old=1")));
        if (!pairDelimiter.isNull())
            info.setQueryPairDelimiter(pairDelimiter);
        if (!valueDelimiter.isNull())
            info.setQueryValueDelimiter(valueDelimiter);

        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        info.setQueryParameters(parameters);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(info.url().query(QUrl::FullyEncoded), query);

        QVariantMap asText;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            asText.insert(it.key(), it.value().toString());
        QCOMPARE(info.queryParameters(), asText);

        // Writing the map always counts as a change.
        info.setQueryParameters(parameters);
        QCOMPARE(spy.count(), 2);
    }

    void delimiters_data()
    {
        QTest::addColumn<QString>("pairDelimiter");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<int>("parameterCount");

        QTest::newRow("semicolon") << QStringLiteral(";") << 1 << QStringLiteral(";") << 2;
        QTest::newRow("first character only") << QStringLiteral(";,") << 1 << QStringLiteral(";") << 2;
        QTest::newRow("same as default") << QStringLiteral("&") << 0 << QStringLiteral("&") << 1;
        QTest::newRow("empty keeps default") << QString() << 0 << QStringLiteral("&") << 1;
    }

    void delimiters()
    {
        QFETCH(QString, pairDelimiter);
        QFETCH(int, emitted);
        QFETCH(QString, readBack);
        QFETCH(int, parameterCount);

        const QUrl url(QStringLiteral("http://h/?a=1;b=2"));
        UrlInfo info(url);
        QCOMPARE(info.queryPairDelimiter(), QStringLiteral("&"));
        QCOMPARE(info.queryValueDelimiter(), QStringLiteral("="));

        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        info.setQueryPairDelimiter(pairDelimiter);
        QCOMPARE(spy.count(), emitted);
        QCOMPARE(info.queryPairDelimiter(), readBack);
        QCOMPARE(info.queryParameters().size(), parameterCount);
        // Delimiters govern only the parameter map, never the URL.
        QCOMPARE(info.url(), url);
    }

    void refusedDelimiters_data()
    {
        QTest::addColumn<bool>("pair");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("query");

        const QString accented = QStringLiteral("\u00e9");
        QTest::newRow("accented pair delimiter")
            << true << accented << QStringLiteral("a=1%1b=2").arg(accented);
        QTest::newRow("accented value delimiter")
            << false << accented << QStringLiteral("a%11").arg(accented);
        QTest::newRow("emoji pair delimiter")
            << true << QStringLiteral("\U0001F600") << QStringLiteral("a=1\U0001F600b=2");
        QTest::newRow("tab pair delimiter") << true << QStringLiteral("\t") << QStringLiteral("a=1\tb=2");
        QTest::newRow("delete value delimiter") << false << QStringLiteral("\x7f")
                                                << QStringLiteral("a\x7f"
                                                                  "1");
    }

    // Qt's query parser takes only US-ASCII delimiters: anything else is refused and the old one kept.
    void refusedDelimiters()
    {
        QFETCH(bool, pair);
        QFETCH(QString, delimiter);
        QFETCH(QString, query);

        UrlInfo info;
        info.setUrl(QUrl(QStringLiteral("http://h/")));
        info.setQuery(query);
        info.setQueryPairDelimiter(QStringLiteral(";"));
        info.setQueryValueDelimiter(QStringLiteral(":"));
        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        LogCapture log;
        if (pair)
            info.setQueryPairDelimiter(delimiter);
        else
            info.setQueryValueDelimiter(delimiter);

        QCOMPARE(spy.count(), 0);
        QCOMPARE(info.queryPairDelimiter(), QStringLiteral(";"));
        QCOMPARE(info.queryValueDelimiter(), QStringLiteral(":"));
        const QStringList warnings = log.matching(QStringLiteral("Terrik.Corvala.Core|warning|"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(QLatin1String("printable ASCII")), qPrintable(warnings.first()));
        // Reading and writing the map still works with the delimiters kept.
        QCOMPARE(info.queryParameters().size(), 1);
        info.setQueryParameters({ { QStringLiteral("k"), delimiter } });
        QCOMPARE(info.queryParameters().value(QStringLiteral("k")).toString(), delimiter);
    }

    void emptyDelimiterRestoresDefault()
    {
        UrlInfo info(QUrl(QStringLiteral("http://h/?a=1;b=2")));
        info.setQueryPairDelimiter(QStringLiteral(";"));
        info.setQueryValueDelimiter(QStringLiteral(":"));
        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        info.setQueryPairDelimiter(QString());
        info.setQueryValueDelimiter(QStringLiteral(""));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(info.queryPairDelimiter(), QStringLiteral("&"));
        QCOMPARE(info.queryValueDelimiter(), QStringLiteral("="));
    }

    void conversions_data()
    {
        QTest::addColumn<int>("method"); // 0 fromUserInput, 1 fromString, 2 fromPercentEncoding
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("url");

        QTest::newRow("user input bare host")
            << 0 << QStringLiteral("example.com") << true << QStringLiteral("http://example.com");
        QTest::newRow("user input absolute path")
            << 0 << QStringLiteral("/tmp/x y") << true << QStringLiteral("file:///tmp/x%20y");
        QTest::newRow("user input empty") << 0 << QString() << false << QString();
        QTest::newRow("string") << 1 << QStringLiteral("https://h.org/a b?q=1") << true
                                << QStringLiteral("https://h.org/a%20b?q=1");
        QTest::newRow("string invalid") << 1 << QStringLiteral("http://[::1") << false << QString();
        QTest::newRow("percent encoded")
            << 2 << QStringLiteral("http%3A%2F%2Fexample.com%2Fa%20b%3Fq%3D%C3%A9") << true
            << QStringLiteral("http://example.com/a%20b?q=%C3%A9");
        QTest::newRow("percent encoded invalid")
            << 2 << QStringLiteral("http%3A%2F%2F%5B%3A%3A1") << false << QString();
    }

    void conversions()
    {
        QFETCH(int, method);
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(QString, url);

        UrlInfo info(QUrl(QStringLiteral("http://before/")));
        QSignalSpy spy(&info, &UrlInfo::urlChanged);
        const bool result = method == 0 ? info.fromUserInput(input)
            : method == 1               ? info.fromString(input)
                                        : info.fromPercentEncoding(input);
        QCOMPARE(result, valid);
        QCOMPARE(info.isValid(), valid);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(info.url().toString(QUrl::FullyEncoded), url);
    }

    void userInputInWorkingDirectory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("map.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        UrlInfo info;
        QVERIFY(info.fromUserInput(QStringLiteral("map.json"), dir.path()));
        QVERIFY(info.isLocalFile());
        QCOMPARE(info.localFile(), file.fileName());
    }

    void isParentOf_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<bool>("expected");

        QTest::newRow("below") << QStringLiteral("http://a.com/x/y") << true;
        QTest::newRow("same") << QStringLiteral("http://a.com/x") << false;
        QTest::newRow("other host") << QStringLiteral("http://b.com/x/y") << false;
        QTest::newRow("sibling prefix") << QStringLiteral("http://a.com/xy") << false;
    }

    void isParentOf()
    {
        QFETCH(QString, child);
        QFETCH(bool, expected);
        QCOMPARE(UrlInfo(QUrl(QStringLiteral("http://a.com/x"))).isParentOf(QUrl(child)), expected);
    }
};

QTEST_GUILESS_MAIN(TestUrlInfo)
#include "tst_urlinfo.moc"
