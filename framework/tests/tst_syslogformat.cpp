/*
 * Tests the building and checking of syslog lines in the RFC 5424 and RFC 3164 formats. Small
 * rules such as priority, names, escaping and truncation have tables of their own, while lines()
 * assembles whole lines and passes each to the matching grammar check, so builder and checker have
 * to agree. grammar() then feeds hand-written lines to both checks, mostly at or just past a
 * limit.
 */
#include "SyslogFormat.h"

#include <QTest>

// The pieces of a syslog line and the grammar check, each rule a row.
class TestSyslogFormat : public QObject
{
    Q_OBJECT

private:
    // The fixed application name and process ID reappear in the expected lines, so a change here
    // must be made there too. lines() replaces the host name.
    static SyslogFormat::Header header(QtMsgType type, const QDateTime &time)
    {
        SyslogFormat::Header result;
        result.type = type;
        result.time = time;
        result.hostName = QStringLiteral("box");
        result.appName = QStringLiteral("My_App");
        result.processId = 4242;
        return result;
    }

private slots:
    void priority_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priority");
        // The priority is the facility times 8 plus the severity. With facility 1, debug gives 8 +
        // 7 = 15 and fatal gives 8 + 1 = 9.
        QTest::newRow("debug") << int(QtDebugMsg) << 15;
        QTest::newRow("info") << int(QtInfoMsg) << 14;
        QTest::newRow("warning") << int(QtWarningMsg) << 12;
        QTest::newRow("critical") << int(QtCriticalMsg) << 10;
        QTest::newRow("fatal") << int(QtFatalMsg) << 9;
    }

    void priority()
    {
        QFETCH(int, type);
        QFETCH(int, priority);
        QCOMPARE(SyslogFormat::priority(QtMsgType(type)), priority);
    }

    void names_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("host");
        QTest::newRow("plain") << "box"
                               << "box";
        QTest::newRow("cut at the first dot") << "box.example.org"
                                              << "box";
        // Cutting at the first dot would leave nothing here, so the name stays whole.
        QTest::newRow("leading dot kept") << ".hidden.example"
                                          << ".hidden.example";
        QTest::newRow("empty is the loopback address") << ""
                                                       << "127.0.0.1";
    }

    void names()
    {
        QFETCH(QString, machine);
        QFETCH(QString, host);
        QCOMPARE(SyslogFormat::hostName(machine), host);
        // Each blank becomes one underscore. Blanks are neither trimmed nor merged, so the two in
        // the middle give two underscores.
        QCOMPARE(SyslogFormat::appName(QStringLiteral(" My  App ")), QStringLiteral("_My__App_"));
    }

    void lines_data()
    {
        // Version 0 selects the RFC 3164 builder in lines(). A higher number selects RFC 5424 and
        // is written after the priority.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<QString>("structuredData");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");

        const QString sd = QStringLiteral("[a@1 b=\"c\"]");
        // The two dashes stand for the absent message ID and the absent structured data.
        QTest::newRow("5424 without structured data")
            << 1 << "box"
            << ""
            << "hello"
            << "<14>1 2026-01-05T09:03:07Z box My_App 4242 - - hello";
        QTest::newRow("5424 with an element and version 3")
            << 3 << "box" << sd << "hi"
            << "<14>3 2026-01-05T09:03:07Z box My_App 4242 - [a@1 b=\"c\"] hi";
        // A message is filled in last, so markers in it stay as they are.
        QTest::newRow("5424 message with markers")
            << 1 << "box"
            << ""
            << "%1 %9 100%"
            << "<14>1 2026-01-05T09:03:07Z box My_App 4242 - - %1 %9 100%";
        // The host name has 3 + 300 = 303 characters. Its blank becomes an underscore and the
        // result is cut to 255, which leaves 252 of the h characters.
        QTest::newRow("5424 blank and long host name")
            << 1 << (QStringLiteral("a b") + QString(300, QLatin1Char('h'))) << ""
            << "x"
            << QStringLiteral("<14>1 2026-01-05T09:03:07Z a_b%1 My_App 4242 - - x").arg(QString(252, 'h'));
        // An empty field is written as a dash, because the fields are separated by blanks and a
        // gap would shift the ones after it.
        QTest::newRow("5424 empty host name") << 1 << ""
                                              << ""
                                              << "x"
                                              << "<14>1 2026-01-05T09:03:07Z - My_App 4242 - - x";
        // The structured data is passed in but does not appear, since the RFC 3164 builder takes
        // none. The hour is 10 because lines() sets another time for this format.
        QTest::newRow("3164 with zero-padded day") << 0 << "box" << sd << "hello"
                                                   << "<14>Jan 05 10:03:07 box My_App: hello";
    }

    void lines()
    {
        QFETCH(int, version);
        QFETCH(QString, hostName);
        QFETCH(QString, structuredData);
        QFETCH(QString, message);
        QFETCH(QString, line);

        SyslogFormat::Header pieces
            = header(QtInfoMsg, QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7), Qt::UTC));
        pieces.hostName = hostName;
        QString result;
        if (version > 0) {
            result = SyslogFormat::rfc5424Line(version, pieces, structuredData, message);
            QVERIFY2(SyslogFormat::isRfc5424Line(result), qPrintable(result));
        } else {
            // This time is local, unlike the UTC one above. The old format carries no zone, and a
            // local value prints the same hour on any machine.
            pieces.time = QDateTime(QDate(2026, 1, 5), QTime(10, 3, 7));
            result = SyslogFormat::rfc3164Line(pieces, message);
            QVERIFY2(SyslogFormat::isRfc3164Line(result), qPrintable(result));
        }
        QCOMPARE(result, line);
    }

    void defaultElement_data()
    {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<QString>("element");

        QTest::newRow("no context") << QByteArray() << QByteArray() << QByteArray() << 0 << QString();
        QTest::newRow("category only")
            << QByteArray("a.b") << QByteArray() << QByteArray() << 0 << "[Pallora@32473 category=\"a.b\"]";
        // The directory part is dropped from the file name, and a line number of 0 leaves the line
        // parameter out.
        QTest::newRow("file without line") << QByteArray() << QByteArray() << QByteArray("/x/y.cpp") << 0
                                           << "[Pallora@32473 filename=\"y.cpp\"]";
        // Quotes, backslashes and closing brackets get a backslash inside a value, but opening
        // brackets do not, so operator[] becomes operator[\].
        QTest::newRow("everything, escaped")
            << QByteArray("c") << QByteArray("void F<\"x\\y\">::operator[](int)")
            << QByteArray("/s/odd\"name].cpp") << 42
            << "[Pallora@32473 category=\"c\" function=\"void F<\\\"x\\\\y\\\">::operator[\\](int)\" "
               "filename=\"odd\\\"name\\].cpp\" line=\"42\"]";
    }

    void defaultElement()
    {
        QFETCH(QByteArray, category);
        QFETCH(QByteArray, function);
        QFETCH(QByteArray, file);
        QFETCH(int, lineNumber);
        QFETCH(QString, element);
        // A null array becomes a null pointer, because constData() on it would give a pointer to
        // an empty string and the missing case would go untested.
        const auto text
            = [](const QByteArray &bytes) { return bytes.isNull() ? nullptr : bytes.constData(); };
        const QString result
            = SyslogFormat::defaultElement(text(category), text(function), text(file), lineNumber);
        QCOMPARE(result, element);
        // The row without context gives an empty string, which is no element to check.
        if (!result.isEmpty())
            QVERIFY(SyslogFormat::isStructuredData(result));
    }

    void userDataElement_data()
    {
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QString>("element");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "app@1 build=\"7\""
                               << "[app@1 build=\"7\"]";
        // The category and function passed in userDataElement() themselves contain markers. They
        // must come out unexpanded, so the function shows as f(%{line}) and only the marker from
        // the user data turns into 7. %{file} gives the full path and %{filename} its last part.
        QTest::newRow("variables once, escaped")
            << "app@1 f=\"%{file}\" n=\"%{filename}\" at=\"%{function}:%{line}\" c=\"%{category}\""
            << "[app@1 f=\"/s/a\\\"b\\].cpp\" n=\"a\\\"b\\].cpp\" at=\"f(%{line}):7\" c=\"%{file}\"]";
        QTest::newRow("no parameters") << "id@1"
                                       << "[id@1]";
        // An equals sign is not allowed in an element's ID, so the whole text is refused and the
        // result is empty.
        QTest::newRow("not an element") << "user=bob"
                                        << "";
        // The second quote ends the value early, and what is left over breaks the grammar.
        QTest::newRow("unescaped quote") << "app@1 a=\"x\"y\""
                                         << "";
        // Names may have at most 32 characters, so 33 is the first length refused.
        QTest::newRow("name too long") << QString(33, QLatin1Char('n')) << "";
        // One pair of brackets is put around the whole text, so an inner "][" yields two
        // well-formed elements, and this is accepted.
        QTest::newRow("two elements") << "a@1][b@2"
                                      << "[a@1][b@2]";
    }

    void userDataElement()
    {
        QFETCH(QString, userData);
        QFETCH(QString, element);
        QCOMPARE(
            SyslogFormat::userDataElement(userData, "%{file}", "f(%{line})", "/s/a\"b].cpp", 7), element);
    }

    void grammar_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("rfc5424");
        QTest::addColumn<bool>("rfc3164");

        // After the priority and version, the six dashes stand for time, host, application,
        // process ID, message ID and structured data. The message may be absent.
        QTest::newRow("5424 minimal") << "<0>1 - - - - - -" << true << false;
        // Holds the upper limits: 191 is 23 * 8 + 7, the highest priority, and 999 the highest
        // three-digit version. The escaped bracket must not end the element.
        QTest::newRow("5424 with message and fraction")
            << "<191>999 2026-01-05T09:03:07.123456+01:00 h a 1 m [x@1 k=\"v\\]\"] any thing" << true
            << false;
        QTest::newRow("5424 priority too large") << "<192>1 - - - - - -" << false << false;
        QTest::newRow("5424 leading zero") << "<014>1 - - - - - -" << false << false;
        QTest::newRow("5424 version of four digits") << "<14>1000 - - - - - -" << false << false;
        QTest::newRow("5424 version 0") << "<14>0 - - - - - -" << false << false;
        QTest::newRow("5424 bad month") << "<14>1 2026-13-05T09:03:07Z h a 1 m -" << false << false;
        // The limit is 48 characters, so 49 is one too many.
        QTest::newRow("5424 app name too long")
            << QStringLiteral("<14>1 - h %1 1 m -").arg(QString(49, QLatin1Char('a'))) << false << false;
        QTest::newRow("5424 bad element") << "<14>1 - h a 1 m [x k=v]" << false << false;
        // After the structured data the line must either end or go on with a blank.
        QTest::newRow("5424 no blank before the message") << "<14>1 - h a 1 m -text" << false << false;
        QTest::newRow("3164") << "<14>Jan 05 10:03:07 box My_App: hello" << false << true;
        // The check accepts the day only with two digits, the way rfc3164Line writes it.
        QTest::newRow("3164 day padded with a blank")
            << "<14>Jan  5 10:03:07 box My_App: hello" << false << false;
        QTest::newRow("3164 unknown month") << "<14>Foo 05 10:03:07 box app: x" << false << false;
    }

    void grammar()
    {
        QFETCH(QString, line);
        QFETCH(bool, rfc5424);
        QFETCH(bool, rfc3164);
        // Both checks run on every line, so a line of one format is also shown to fail the other.
        QCOMPARE(SyslogFormat::isRfc5424Line(line), rfc5424);
        QCOMPARE(SyslogFormat::isRfc3164Line(line), rfc3164);
    }

    void truncated_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("maxSize");
        QTest::addColumn<QByteArray>("result");

        QTest::newRow("fits") << QByteArray("abc") << 3 << QByteArray("abc");
        QTest::newRow("ascii cut") << QByteArray("abcdef") << 4 << QByteArray("abcd");
        // The last three bytes form one character. A cut at 4 would split it, so the result
        // shrinks to the 2 bytes before it.
        QTest::newRow("never inside a sequence") << QByteArray("ab\xe2\x82\xac") << 4 << QByteArray("ab");
        // The literal is split because c is a hex digit and would otherwise be read as part of the
        // \xac escape. The limit of 5 fits 2 + 3 bytes exactly.
        QTest::newRow("whole sequence kept") << QByteArray("ab\xe2\x82\xac"
                                                           "c")
                                             << 5 << QByteArray("ab\xe2\x82\xac");
    }

    void truncated()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, maxSize);
        QFETCH(QByteArray, result);
        QCOMPARE(SyslogFormat::truncated(line, maxSize), result);
    }
};

// Runs without an application object, so the functions tested here must not depend on one.
QTEST_APPLESS_MAIN(TestSyslogFormat)
#include "tst_syslogformat.moc"
