import QtQuick 2.12
import Terrik.Corvala 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0

// The least root of the tool until its own views land: its window, with no app required at start.
AppWindow {
    appTitle: qsTr("Pallora Console")
    appDisplayTitle: appTitle
    appRequired: false
}
