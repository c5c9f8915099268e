#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QStringList>

#include <memory>

namespace QGVImpl {

// The document properties of a map service. The two modes are numbered as the wrappers' AntialiasingMode
// and TextAntialiasingMode. JSON: members named after the getters ("keywords" a list of texts, or one text
// split at commas); other members are kept.
class ServiceDocumentInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ServiceDocumentInfoImpl();
    ~ServiceDocumentInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<ServiceDocumentInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<ServiceDocumentInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    int antialiasingMode() const { return m_antialiasingMode; }
    QString author() const { return m_author; }
    QString category() const { return m_category; }
    QString comments() const { return m_comments; }
    QStringList keywords() const { return m_keywords; }
    QString subject() const { return m_subject; }
    int textAntialiasingMode() const { return m_textAntialiasingMode; }
    QString title() const { return m_title; }

private:
    int m_antialiasingMode = 0;
    QString m_author;
    QString m_category;
    QString m_comments;
    QStringList m_keywords;
    QString m_subject;
    int m_textAntialiasingMode = 0;
    QString m_title;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl
