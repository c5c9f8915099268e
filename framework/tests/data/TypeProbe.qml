import QtQuick 2.15

// A file-defined type for the type-name tests.
Item {
    property int extra: 1
}
