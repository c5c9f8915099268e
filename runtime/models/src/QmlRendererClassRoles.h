#pragma once

#include "QmlListModel.h"

#include <QVariant>

// Class breaks and unique values begin their roles alike: a description and a label, read and written the
// same way by both models.
namespace RendererClassRoles {

enum Role { DescriptionRole = Qt::UserRole + 1, LabelRole };

// An invalid value for another role.
template<typename Wrapper>
QVariant read(const Wrapper *wrapper, int role)
{
    if (role == DescriptionRole)
        return wrapper->description();
    if (role == LabelRole)
        return wrapper->label();
    return QVariant();
}

// True when the role was written: another role, or the text it has already, writes nothing.
template<typename Wrapper>
bool write(Wrapper *wrapper, int role, const QVariant &value)
{
    if (role == DescriptionRole)
        return writeWhenChanged(wrapper, &Wrapper::description, &Wrapper::setDescription, value.toString());
    if (role == LabelRole)
        return writeWhenChanged(wrapper, &Wrapper::label, &Wrapper::setLabel, value.toString());
    return false;
}

} // namespace RendererClassRoles
