import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "StorageInfo"

    Component {
        id: storageComponent
        StorageInfo {}
    }

    function test_rootVolume() {
        const info = createTemporaryObject(storageComponent, this)
        verify(info.isRoot)
        verify(info.isValid)
        compare(info.folder.path, info.path)
        compare(info.folder, info.folder)
    }

    function test_mountedVolumesAreFreshObjects() {
        const info = createTemporaryObject(storageComponent, this)
        const first = info.mountedVolumes
        const second = info.mountedVolumes
        verify(first.length > 0)
        compare(first.length, second.length)
        verify(first[0] !== second[0])
        verify(first[0] !== first[0])
        compare(first[0].path, second[0].path)
        verify(first[0].isValid)
    }
}
