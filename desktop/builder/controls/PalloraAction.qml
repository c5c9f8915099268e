import QtQuick 2.12
import QtQuick.Controls 2.12

// The action behind the tools' buttons and menus.
Action {
    // An entry of PalloraTheme.icon, shown instead of the action's own icon.
    property string iconSource
    property string description
    property string tooltip
    property string displayName
    // The tool's display name, also the key of a user-defined tool.
    property string palloraToolName
    // The executable's base name.
    property string palloraToolCommand
    // The executable inside a macOS application bundle.
    property string palloraExecutableName
    property bool appContext: false
    property bool userContext: false

    checkable: false
    checked: false
    enabled: true
}
