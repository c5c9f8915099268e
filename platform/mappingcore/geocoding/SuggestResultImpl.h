#pragma once

#include "ObjectImpl.h"

namespace QGVImpl {

// One suggestion: the text to show and the key the locator that made it reads back. A collection stands for
// many results (a category), not one place.
class SuggestResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SuggestResultImpl(const QString &label, const QString &key, bool collection);
    ~SuggestResultImpl() override;

    QString label() const { return m_label; }
    QString key() const { return m_key; }
    bool isCollection() const { return m_collection; }

private:
    QString m_label;
    QString m_key;
    bool m_collection = false;
};

} // namespace QGVImpl
