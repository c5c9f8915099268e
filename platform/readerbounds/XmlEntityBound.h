#pragma once

#include "ReaderBoundsExport.h"

#include <QByteArray>
#include <QString>

// A bound on what the entities a document declares in its internal subset expand to, in total. Qt's
// XML readers bound one expansion at a time, not how often an entity is referenced: one entity of
// 4,000 characters referenced 300,000 times is 900 KB of document and builds 1.2 billion characters,
// which aborts the process. Every reader of outside XML runs the document through check() first. The
// bound grows with a large document: its entities may expand to as many characters as it has bytes
// (or characters), so that a reader holds at most about three times what it read.
//
// The check reads the prolog and the internal subset (entity, attribute-list and parameter-entity
// declarations, parameter entities expanded as the readers expand them), works out what each entity
// expands to, and adds that up for every reference in the document and for every element that may take
// an attribute default holding references. It counts references wherever they stand, also inside
// comments and CDATA sections, so it may overstate, never understate. Predefined entities and
// character references stand for one character each and are not counted. Documents in UTF-8, Latin-1
// and other ASCII-compatible encodings are read as bytes; UTF-16 (by its byte order mark or its first
// '<') is decoded first.
class PALLORA_READERBOUNDS_EXPORT XmlEntityBound
{
public:
    // Abbreviations are what entities are for in a document: a few short texts used now and then. Four
    // million characters (8 MB of text) is far beyond that and far below what hurts; a larger document
    // may expand by its own size.
    static constexpr qint64 MaximumExpandedCharacters = 4 * 1024 * 1024;

    XmlEntityBound() = delete;

    // Empty when the document's entities expand to at most maximum characters in all (or the document's
    // size, when that is larger), else the error.
    static QString check(const QByteArray &document, qint64 maximum = MaximumExpandedCharacters);
    static QString check(const QString &document, qint64 maximum = MaximumExpandedCharacters);

    // "Entity references expand to more than <maximum> characters"
    static QString errorText(qint64 maximum = MaximumExpandedCharacters);
};
