#pragma once

#include <QMap>
#include <QMetaType>
#include <QSqlField>

// The module's own names of two value types; every other type goes by Qt's type name.
extern const QMap<int, QString> kTypeNames;

// A field of a record or table, handed to QML as a value.
class SqlField : public QSqlField
{
    Q_GADGET

    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(bool isAutoValue READ isAutoValue CONSTANT)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)
    Q_PROPERTY(bool isReadOnly READ isReadOnly CONSTANT)
    Q_PROPERTY(bool isGenerated READ isGenerated CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int length READ length CONSTANT)
    Q_PROPERTY(int precision READ precision CONSTANT)
    // The variant type id of the field's values.
    Q_PROPERTY(int type READ _type CONSTANT)
    Q_PROPERTY(QString typeName READ _typeName CONSTANT)
    Q_PROPERTY(QVariant defaultValue READ defaultValue CONSTANT)
    Q_PROPERTY(RequiredStatus requiredStatus READ _requiredStatus CONSTANT)

public:
    enum RequiredStatus { Unknown = -1, Optional = 0, Required = 1 };
    Q_ENUM(RequiredStatus)

    SqlField();
    SqlField(const QSqlField &field);
    SqlField(const QString &name, QVariant::Type type);
    SqlField(const SqlField &other) = default;
    SqlField &operator=(const SqlField &other) = default;

    Q_INVOKABLE virtual QString toString() const;
    virtual ~SqlField();

    int _type() const;
    QString _typeName() const;
    RequiredStatus _requiredStatus() const;

protected:
    // The text after the "<class>:" prefix of a valid field.
    QString describe(const QString &prefix) const;
};

Q_DECLARE_METATYPE(SqlField)
