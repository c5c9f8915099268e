import QtQuick 2.15
import QtQuick.Controls 2.15

import "MakeRules.js" as Rules

// The "(beta)" mark of preview targets, linking to the page about preview features.
Label {
    textFormat: Text.StyledText
    text: Rules.link(Rules.previewPage, qsTr("(beta)"))
    onLinkActivated: Qt.openUrlExternally(link)
}
