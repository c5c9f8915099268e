import QtQuick 2.12
import QtQuick.Controls 2.12
import QtQuick.Layouts 1.12
import Terrik.Corvala 1.0
import Terrik.Corvala.Networking 1.0
import Terrik.Pallforge 1.0
import Terrik.Pallforge.Controls 1.0
import Terrik.Pallforge.Private 1.0 as Private

import "gallery.js" as Gallery

// A new app from the content portal's templates, layouts, samples and starter apps: the chosen item is
// copied under the entered title (the item's own title when none is entered).
PalloraDialog {
    id: dialog

    property var toolConfig: null
    // The studio window's base query, ending with a blank.
    property string baseQuery
    // Starts the copy: called with the item and the title, returns the copy operation (CloneApp).
    property var createCopy: null
    property var cloneApp: null
    readonly property var newAppInfo: cloneApp ? cloneApp.newAppInfo : null
    property alias contentList: contentList
    property alias contentView: contentView
    property alias titleText: titleField.text
    property string category: ""
    property int sampleCategory: 0
    property bool searchMode: false
    readonly property var selectedItem: contentView.currentItem ? contentView.currentItem : null

    signal appStarted()
    signal appCreated()

    title: qsTr("New App")
    standardButtons: Dialog.NoButton

    onVisibleChanged: {
        if (!visible)
            return
        sampleCategory = 0
        if (Networking.isOnline) {
            contentList.signinRequired = false
            contentList.refresh(true)
            chooseCategory("starter")
        } else {
            contentList.refresh(false)
        }
    }

    // A category installs a match function of its tags; "all" shows every kind of content.
    function chooseCategory(name) {
        category = name
        if (name === "all") {
            contentList.filter.matchFunction = null
            contentList.filter.tags = Gallery.contentTags
            contentList.filter.filterChanged()
        } else {
            applyTags(name === "sample" ? Gallery.sampleCategories[sampleCategory].tags : [name])
        }
    }

    function applyTags(tags) {
        contentList.filter.tags = Gallery.contentTags
        contentList.filter.matchFunction = function(app) { return Gallery.categoryMatch(tags, app.tags) }
        contentList.filter.filterChanged()
    }

    function chooseSampleCategory(index) {
        sampleCategory = index
        if (category === "sample")
            applyTags(Gallery.sampleCategories[index].tags)
    }

    function enterSearch() {
        searchMode = true
        chooseCategory("all")
    }

    function leaveSearch() {
        searchField.text = ""
        searchMode = false
        chooseCategory("starter")
    }

    function create() {
        var item = selectedItem
        if (!item)
            return null
        var newTitle = titleField.text.trim() || item.title
        appStarted()
        close()
        if (typeof createCopy === "function")
            cloneApp = createCopy(item, newTitle)
        if (cloneApp)
            cloneApp.created.connect(dialog.appCreated)
        return cloneApp
    }

    Private.Portal {
        id: contentPortal

        url: dialog.toolConfig ? dialog.toolConfig.contentPortalUrl : ""
    }

    AppInfoList {
        id: contentList

        portal: contentPortal
        // Local apps turned off: the list reads its local apps from a folder that cannot exist (a resource
        // folder nothing provides), so the portal's items show as such, also those with a local copy.
        searchPaths: [":/no-local-apps"]
        searchQuery: dialog.baseQuery + "AND (group:" + (dialog.toolConfig ? dialog.toolConfig.proFormaGroupId : "")
                     + " OR group:" + (dialog.toolConfig ? dialog.toolConfig.samplesGroupId : "") + ")"
        Component.onCompleted: filter.tags = Gallery.contentTags
        onRefreshStart: contentView.currentIndex = -1
        onRefreshComplete: contentView.currentIndex = contentView.noFilteredApps ? -1 : 0
    }

    ColumnLayout {
        anchors.fill: parent
        RowLayout {
            Repeater {
                model: [
                    { name: "starter", label: qsTr("Starter") },
                    { name: "template", label: qsTr("Templates") },
                    { name: "layout", label: qsTr("Layouts") },
                    { name: "sample", label: qsTr("Samples") },
                    { name: "enterprise", label: qsTr("Enterprise") }
                ]

                delegate: Button {
                    text: modelData.label
                    visible: !dialog.searchMode
                    enabled: dialog.category !== modelData.name
                    onClicked: dialog.chooseCategory(modelData.name)
                }
            }
            ComboBox {
                objectName: "sampleCategories"
                visible: dialog.category === "sample" && !dialog.searchMode
                model: Gallery.sampleCategories.map(function(entry) { return entry.name })
                currentIndex: dialog.sampleCategory
                onActivated: dialog.chooseSampleCategory(index)
            }
            ThemeTextField {
                id: searchField

                visible: dialog.searchMode
                Layout.fillWidth: true
                placeholderText: qsTr("Search all resources")
                onTextChanged: contentList.filter.text = text
            }
            Button {
                text: dialog.searchMode ? qsTr("Close") : qsTr("Search All")
                onClicked: dialog.searchMode ? dialog.leaveSearch() : dialog.enterSearch()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Label {
                    text: qsTr("%1 Items").arg(contentList.filteredApps.length)
                }
                AppsGridView {
                    id: contentView

                    Layout.preferredWidth: 480
                    Layout.preferredHeight: 360
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    appInfoList: contentList
                    portal: contentPortal
                    newAppsGallery: true
                    onDoubleClicked: dialog.create()

                    ActivityOverlay {
                        visible: contentList.isRefreshing
                        titleText: qsTr("Finding apps for you to use. Please Wait.")
                    }
                }
            }

            ColumnLayout {
                Layout.preferredWidth: 260
                Layout.fillHeight: true

                Label { text: qsTr("TITLE") }
                ThemeTextField {
                    id: titleField

                    Layout.fillWidth: true
                    placeholderText: dialog.selectedItem ? dialog.selectedItem.title : ""
                    onAccepted: {
                        if (text.trim() !== "")
                            dialog.create()
                    }
                }
                Label { text: qsTr("SUMMARY") }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: dialog.selectedItem ? dialog.selectedItem.snippet : ""
                }
                Label { text: qsTr("DESCRIPTION") }
                Label {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText
                    text: dialog.selectedItem ? dialog.selectedItem.description : ""
                    onLinkActivated: {
                        if (Gallery.isWebLink(link))
                            Qt.openUrlExternally(link)
                    }
                }
                RowLayout {
                    Button {
                        text: qsTr("Create")
                        enabled: dialog.selectedItem !== null
                        onClicked: dialog.create()
                    }
                    Button {
                        text: qsTr("Cancel")
                        onClicked: dialog.close()
                    }
                }
            }
        }
    }
}
