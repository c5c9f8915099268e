/*
 * Presents a table file to Qt views, with the row number used directly as the record number.
 * setPath() opens the file and rebuilds the roles inside one model reset; data() and get() then
 * load the wanted record into a temporary DbfRecord and convert its fields. Records marked as
 * deleted are not filtered out, so they count as rows here.
 */
#include "DbfModel.h"

#include "DbfRecord.h"
#include "ModelUtility.h"
#include "PermissionUtility.h"
#include "SqlLogging.h"
#include "SqlUtility.h"

DbfModel::DbfModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

QString DbfModel::path() const
{
    return m_DbfFile.m_File.fileName();
}

void DbfModel::setPath(const QString &path)
{
    // The same path again is ignored, so this does not reload a file that changed on disk.
    if (path == this->path())
        return;
    // Views must learn that every row and column changed.
    beginResetModel();
    // A failed open() has already closed the previous file, which leaves the model without fields
    // and rows.
    if (!m_DbfFile.open(path)) {
        SqlUtility::info(this, { QStringLiteral("Error opening:"), path });
        // Keeps the new path: it is the one asked for.
        m_DbfFile.m_File.setFileName(path);
    }
    // Must come before endResetModel(), so that a view asking for the roles during the reset
    // signal gets the new ones.
    generateRoleNames(true);
    endResetModel();
    emit pathChanged();
}

int DbfModel::count() const
{
    return m_DbfFile.availableRecordCount();
}

int DbfModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int DbfModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QVariant DbfModel::data(const QModelIndex &index, int role) const
{
    if (!PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path())) {
        SqlUtility::info(this,
            { QStringLiteral("virtual QVariant DbfModel::data(const QModelIndex&, int) const"),
                QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE"), QStringLiteral(" false") });
    }
    if (!index.isValid())
        return QVariant();
    // The display and edit roles read the first field; Qt's other roles (size hint, font ...) expect
    // values of their own types, which no field has.
    int field = role - Qt::UserRole;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        field = 0;
    else if (role < Qt::UserRole)
        return QVariant();
    // Roles map straight to field indexes: Qt::UserRole + 2 is field 2.
    if (field < 0 || field >= fieldCount())
        return QVariant();
    // The model reads like a view: a record at a time, on its own record buffer.
    DbfRecord record(const_cast<DbfFile &>(m_DbfFile));
    if (!record.read(index.row())) {
        qCWarning(SQL_DBF) << Q_FUNC_INFO << "Error reading record:" << index.row();
        return QVariant();
    }
    return record.value(field);
}

// Length and precision are set only where the type uses them: a numeric field of length 8 with 2
// decimals gives 8 and 2, a character field gives its length, and dates and logicals give neither.
SqlField DbfModel::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        return SqlField();
    const DbfField &dbf = m_DbfFile.field(index);
    SqlField result(dbf.m_Name, dbf.type());
    if (dbf.m_FieldType == DbfField::FieldNumeric) {
        result.setLength(dbf.m_Length);
        result.setPrecision(dbf.m_Decimals);
    } else if (dbf.m_FieldType == DbfField::FieldCharacter) {
        result.setLength(dbf.m_Length);
    }
    return result;
}

DbfField DbfModel::dbfField(int index) const
{
    return index >= 0 && index < fieldCount() ? m_DbfFile.field(index) : DbfField();
}

// Builds a map keyed by field name. If two fields share a name, the later one wins because
// insert() replaces the value.
QVariantMap DbfModel::get(int row)
{
    if (!PermissionUtility::requestPermission(PermissionUtility::WRITE_EXTERNAL_STORAGE, path())) {
        SqlUtility::info(this,
            { QStringLiteral("virtual QVariantMap DbfModel::get(int)"),
                QStringLiteral("PermissionUtility::WRITE_EXTERNAL_STORAGE"), QStringLiteral(" false") });
    }
    DbfRecord record(m_DbfFile);
    if (!record.read(row)) {
        qCWarning(SQL_DBF) << Q_FUNC_INFO << "Error reading record:" << row;
        return QVariantMap();
    }
    QVariantMap values;
    // Relies on the roles being numbered without gaps from Qt::UserRole. A role beyond the fields
    // gets a null value.
    for (int role = Qt::UserRole; role < Qt::UserRole + m_Roles.size(); ++role)
        values.insert(QString::fromUtf8(m_Roles.value(role)), record.value(role - Qt::UserRole));
    return values;
}

int DbfModel::fieldCount() const
{
    return m_DbfFile.m_Fields.size();
}

// data() and get() need field i to have role Qt::UserRole + i, which holds only when the roles are
// empty before the loop.
void DbfModel::generateRoleNames(bool clear)
{
    if (clear)
        m_Roles.clear();
    for (const DbfField &field : m_DbfFile.m_Fields)
        addRole(field.m_Name.toUtf8());
    emit roleNamesChanged();
}

// The next number comes from the size of the hash, so removing a single role would make this hand
// out a number already in use.
int DbfModel::addRole(const QByteArray &name)
{
    const int role = Qt::UserRole + m_Roles.size();
    m_Roles.insert(role, name);
    return role;
}

QStringList DbfModel::roleNamesList() const
{
    return ModelUtility::toStringList(m_Roles);
}
