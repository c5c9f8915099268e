import QtQuick 2.12
import QtQuick.Controls 1.4

// A check box in the tools' earlier look.
CheckBox {
    style: CheckBoxStyleEx {}
}
