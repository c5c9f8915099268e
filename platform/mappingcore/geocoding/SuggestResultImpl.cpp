/*
 * Fills a suggestion once, at construction; the class has no setters to change it later.
 */
#include "SuggestResultImpl.h"

namespace QGVImpl {

SuggestResultImpl::SuggestResultImpl(const QString &label, const QString &key, bool collection)
    : m_label(label)
    , m_key(key)
    , m_collection(collection)
{ }

SuggestResultImpl::~SuggestResultImpl() = default;

} // namespace QGVImpl
