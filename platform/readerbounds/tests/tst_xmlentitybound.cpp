/*
 * Checks XmlEntityBound against hand-built documents and, where Qt's stream reader can read them,
 * against the number of characters that reader really builds. Each row of documents_data() goes
 * through check() as bytes and, unless it is UTF-16, as a string too, and both must give the same
 * answer. readerCharacters() then confirms that a refused document does exceed the bound and an
 * accepted one stays within it. The last test uses the default bound and calls check() alone,
 * never the reader.
 */
#include "XmlEntityBound.h"

#include <QTest>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Small enough for short rows to cross it: with an entity of 4,000 characters, 24 references make
// 96,000 and pass, while 30 make 120,000 and are refused.
constexpr qint64 testBound = 100000;

// The XML declaration and the comment stand before the document type so that the check has to step
// over both to find the subset.
QByteArray document(const QByteArray &subset, const QByteArray &body)
{
    return "<?xml version=\"1.0\"?>\n<!-- a comment first -->\n<!DOCTYPE kml [" + subset + "]>\n<kml>" + body
        + "</kml>";
}

QByteArray repeated(const QByteArray &piece, int count)
{
    return piece.repeated(count);
}

// What Qt's stream reader builds from the document: text, and attribute values with their defaults.
qint64 readerCharacters(const QByteArray &xml, bool *wellFormed)
{
    // text() also returns comments and the document type itself, so the total includes some of the
    // document's own text besides what entities expand to. The loop also ends on an error, with a
    // total that is too low, which is why wellFormed has to be looked at.
    QXmlStreamReader reader(xml);
    qint64 characters = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        characters += reader.text().size();
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes)
            characters += attribute.value().size();
    }
    *wellFormed = !reader.hasError();
    return characters;
}

} // namespace

class tst_XmlEntityBound : public QObject
{
    Q_OBJECT

private slots:
    void documents_data();
    void documents();
    void quadraticBlowUpAtTheDefaultBound();
};

void tst_XmlEntityBound::documents_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("refused");
    // Whether Qt's reader can read the document to show what it really expands to.
    QTest::addColumn<bool>("readable");

    const QByteArray big(4000, 'x');
    const QByteArray entity = "<!ENTITY e \"" + big + "\">";
    QTest::newRow("no document type")
        << QByteArray("<kml><name>&amp;&lt;&#65;</name></kml>") << false << true;
    QTest::newRow("an external document type only")
        << QByteArray("<!DOCTYPE kml SYSTEM \"kml.dtd\"><kml>&amp;</kml>") << false << true;
    // e stands for 3 characters and f for 6, so ten rounds add 90. The predefined &amp; adds
    // nothing to the count.
    QTest::newRow("a few small entities")
        << document("<!ENTITY e \"abc\"><!ENTITY f '&e;&e;'>", repeated("&e;&f;&amp;", 10)) << false << true;
    QTest::newRow("just under the bound") << document(entity, repeated("&e;", 24)) << false << true;
    QTest::newRow("references in text") << document(entity, repeated("&e;", 30)) << true << true;
    QTest::newRow("references in an attribute")
        << document(entity, "<a b=\"" + repeated("&e;", 30) + "\"/>") << true << true;
    // Each level is ten times the one before: a0 has 3 characters, a4 30,000, and a9 would have 3
    // billion. The check stops at 100,001 from a5 on, so the sums cannot overflow.
    QTest::newRow("entities nested ten deep") << document(
        "<!ENTITY a0 \"lol\"><!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;\">"
        "<!ENTITY a2 \"&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;\"><!ENTITY a3 "
        "\"&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;&a2;\">"
        "<!ENTITY a4 \"&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;&a3;\"><!ENTITY a5 "
        "\"&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;&a4;\">"
        "<!ENTITY a6 \"&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;&a5;\"><!ENTITY a7 "
        "\"&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;&a6;\">"
        "<!ENTITY a8 \"&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;&a7;\"><!ENTITY a9 "
        "\"&a8;&a8;&a8;&a8;&a8;&a8;&a8;&a8;&a8;&a8;\">",
        "&a9;") << true << false;
    // The replacement text of e is "&f;&f;" once its character references are replaced, which
    // makes 4,000 characters. Counted as plain text, thirty references to e would stay far below
    // the bound.
    QTest::newRow("character references hiding references") << document(
        "<!ENTITY f \"" + big.left(2000) + "\"><!ENTITY e \"&#38;f;&#x26;f;\">", repeated("&e;", 30))
                                                            << true << true;
    QTest::newRow("declared through a parameter entity")
        << document("<!ENTITY % p \"<!ENTITY e '" + big + "'>\"> %p;", repeated("&e;", 30)) << true << true;
    QTest::newRow("declared through a parameter entity's character references")
        << document("<!ENTITY % p \"&#60;!ENTITY e '" + big + "'>\"> %p;", repeated("&e;", 30)) << true
        << true;
    // The text holds no reference to e at all. The check charges 4,000 characters for each '<'
    // after the subset, end tags included, and refuses at the 26th, with 104,000.
    QTest::newRow("an attribute default on every element")
        << document(entity + "<!ATTLIST a x CDATA \"&e;\">", repeated("<a/>", 30)) << true << true;
    QTest::newRow("an attribute default without references")
        << document("<!ATTLIST a x CDATA \"plain\">", repeated("<a/>", 30000)) << false << true;
    // The entity expands to a mere comment, but its 4,009 characters are counted each time it is
    // brought in. The 25th reference takes the sum to 100,225.
    QTest::newRow("a parameter entity referenced over and over")
        << document("<!ENTITY % p \"<!-- " + big + " -->\">" + repeated("%p;", 30), QByteArray()) << true
        << false;
    // The text of p9 is read at depth 1 and that of p2 at depth 8, where the reference to p1 is
    // one level too many. The refusal comes from the depth alone, as hardly any characters are
    // involved.
    QTest::newRow("parameter entities nested too deep") << document(
        "<!ENTITY % p0 \"<!ENTITY e 'x'>\"><!ENTITY % p1 \"%p0;\"><!ENTITY % p2 \"%p1;\">"
        "<!ENTITY % p3 \"%p2;\"><!ENTITY % p4 \"%p3;\"><!ENTITY % p5 \"%p4;\"><!ENTITY % p6 \"%p5;\">"
        "<!ENTITY % p7 \"%p6;\"><!ENTITY % p8 \"%p7;\"><!ENTITY % p9 \"%p8;\"> %p9;",
        "&e;") << true << false;
    // While a is being worked out it is marked as open, so meeting it again through b yields one
    // more than the limit instead of endless recursion.
    QTest::newRow("an entity that references itself")
        << document("<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">", "&a;") << true << false;
    // An external entity counts as nothing, so even 100,000 references leave the sum at zero.
    QTest::newRow("an external entity referenced often")
        << document("<!ENTITY e SYSTEM \"file:///etc/hostname\">", repeated("&e;", 100000)) << false << true;
    // A large document may expand by its own size: here 120,000 characters for 150 KB of it.
    QTest::newRow("a large document")
        << document(entity, QByteArray(150000, 'y') + repeated("&e;", 30)) << false << true;
    QTest::newRow("the first declaration of a name wins")
        << document("<!ENTITY e \"a\"><!ENTITY e \"" + big + "\">", repeated("&e;", 30)) << false << true;

    // Qt's codecs write a byte order mark unless told not to.
    const QString utf16 = QString::fromUtf8(document(entity, repeated("&e;", 30)));
    QTest::newRow("UTF-16 with a byte order mark")
        << QTextCodec::codecForName("UTF-16LE")->fromUnicode(utf16) << true << true;
    const std::unique_ptr<QTextEncoder> withoutMark(
        QTextCodec::codecForName("UTF-16BE")->makeEncoder(QTextCodec::IgnoreHeader));
    QTest::newRow("UTF-16 big-endian without one") << withoutMark->fromUnicode(utf16) << true << true;
}

void tst_XmlEntityBound::documents()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, refused);
    QFETCH(bool, readable);

    const QString error = XmlEntityBound::check(xml, testBound);
    QCOMPARE(error.isEmpty(), !refused);
    // The message names the limit in force, which is the document's size when that is larger. It
    // reads 100000 here because every refused row is shorter than that.
    if (refused)
        QCOMPARE(error, QStringLiteral("Entity references expand to more than 100000 characters"));
    // UTF-16 rows begin with 0xff or a zero byte and would turn to garbage if read as UTF-8, so
    // they are checked as bytes only.
    if (!xml.startsWith('\xff') && xml.at(0) != 0)
        QCOMPARE(XmlEntityBound::check(QString::fromUtf8(xml), testBound), error);

    // What the reader really builds agrees: more than the bound when refused, within it (and the
    // document's own text) when not.
    if (readable) {
        bool wellFormed = false;
        const qint64 built = readerCharacters(xml, &wellFormed);
        QVERIFY(wellFormed);
        if (refused)
            QVERIFY2(built > testBound, qPrintable(QString::number(built)));
        else
            QVERIFY2(built <= qMax<qint64>(testBound, xml.size()) + xml.size(),
                qPrintable(QString::number(built)));
    }
}

void tst_XmlEntityBound::quadraticBlowUpAtTheDefaultBound()
{
    // 900 KB that Qt's readers expand to 1.2 billion characters, aborting the process.
    const QByteArray xml = document("<!ENTITY e \"" + QByteArray(4000, 'x') + "\">", repeated("&e;", 300000));
    // The document is smaller than the default bound of 4,194,304, so its size does not raise the
    // limit. Counting ends at the 1,049th reference, with 4,196,000 characters.
    QCOMPARE(XmlEntityBound::check(xml), XmlEntityBound::errorText());
    QCOMPARE(XmlEntityBound::errorText(),
        QStringLiteral("Entity references expand to more than 4194304 characters"));
}

QTEST_GUILESS_MAIN(tst_XmlEntityBound)
#include "tst_xmlentitybound.moc"
