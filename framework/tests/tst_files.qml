import QtQuick 2.15
import QtTest 1.15
import Terrik.Corvala 1.0

TestCase {
    name: "Files"

    Component {
        id: folderComponent
        FileFolder {}
    }

    Component {
        id: fileComponent
        File {}
    }

    Component {
        id: infoComponent
        FileInfo {}
    }

    SignalSpy {
        id: spy
    }

    property var work: null

    function bytesToText(buffer) {
        const bytes = new Uint8Array(buffer)
        let text = ""
        for (let i = 0; i < bytes.length; ++i)
            text += String.fromCharCode(bytes[i])
        return text
    }

    function init() {
        const temp = createTemporaryObject(folderComponent, this)
        verify(temp.exists)
        work = temp.folder("pallora-qml-" + Date.now() + "-" + Math.floor(Math.random() * 1e6))
        verify(work.makeFolder())
    }

    function cleanup() {
        verify(work.removeFolder())
        work = null
    }

    function test_uncreatable_data() {
        return [
            { tag: "Environment", source: "Environment {}" },
            { tag: "StandardPaths", source: "StandardPaths {}" },
        ]
    }

    function test_uncreatable(data) {
        let message = ""
        try {
            Qt.createQmlObject("import Terrik.Corvala 1.0\n" + data.source, this)
        } catch (e) {
            message = e.qmlErrors[0].message
        }
        compare(message, "The Terrik type " + data.tag + " is not creatable")
    }

    function test_listing() {
        verify(work.writeTextFile("b.txt", "b"))
        verify(work.makePath("sub"))
        verify(work.writeTextFile("sub/c.txt", "c"))
        verify(work.writeTextFile("a.json", "{}"))
        compare(work.fileNames(), ["a.json", "b.txt"])
        compare(work.fileNames("*.TXT"), ["b.txt"])
        compare(work.fileNames("*", true), ["a.json", "b.txt", "sub/c.txt"])
        // Patterns also decide which folders are entered.
        compare(work.fileNames(["*.txt", "*.json"], true), ["a.json", "b.txt"])
        compare(work.folderNames(), ["sub"])
        compare(work.folder("sub").folderName, "sub")
    }

    function test_readAndWrite() {
        verify(work.writeFile("h.bin", "414243", { decode: "hex" }))
        compare(work.readTextFile("h.bin"), "ABC")
        compare(bytesToText(work.readFile("h.bin", { encode: "BASE64" })), "QUJD")
        compare(bytesToText(work.readFile("h.bin")), "ABC")
        verify(work.writeJsonFile("j.json", { a: 1, list: [1, 2] }))
        compare(work.readJsonFile("j.json").list, [1, 2])
        verify(work.copyFile("j.json", work.filePath("k.json")))
        verify(!work.copyFile("j.json", work.filePath("k.json")))
        verify(work.renameFile("k.json", "l.json"))
        verify(work.removeFile("l.json"))
        verify(!work.fileExists("l.json"))
        compare(work.fileUrl("j.json"), Qt.resolvedUrl("file://" + work.path + "/j.json"))
    }

    function test_fileLines() {
        const writer = work.file("lines.txt")
        verify(writer.open(File.OpenModeWriteOnly | File.OpenModeTruncate))
        compare(writer.isWritable, true)
        writer.writeLine("first")
        writer.write("second")
        compare(writer.position, 12)
        writer.close()
        compare(writer.openMode, File.NotOpen)

        const reader = createTemporaryObject(fileComponent, this, { path: work.filePath("lines.txt") })
        verify(reader.exists)
        verify(reader.open())
        compare(reader.readLine(), "first\n")
        compare(reader.readLine(), "second")
        verify(reader.atEnd)
        reader.close()

        const missing = createTemporaryObject(fileComponent, this, { path: work.filePath("missing.txt") })
        verify(!missing.open(File.OpenModeReadOnly))
        compare(missing.error, File.ErrorOpen)
    }

    function test_fileInfo() {
        verify(work.writeTextFile("a.tar.gz", "12345"))
        const info = createTemporaryObject(infoComponent, this)
        spy.target = info
        spy.signalName = "filePathChanged"
        spy.clear()
        info.filePath = work.filePath("a.tar.gz")
        compare(spy.count, 1)
        compare(info.size, 5)
        compare(info.baseName, "a")
        compare(info.suffix, "gz")
        verify(info.isFile)
        compare(info.folder.path, work.path)
        compare(info.folder, info.folder)
        compare(info.getExtendedProperty("x"), undefined)
        verify(info.setPermissions(FileInfo.ReadOwner | FileInfo.WriteOwner | FileInfo.ReadUser | FileInfo.WriteUser))

        const handedOut = work.fileInfo("a.tar.gz")
        compare(handedOut.fileName, "a.tar.gz")
    }

    function test_settingsFile() {
        const settings = work.settingsFile("")
        compare(settings.path, work.filePath("settings.ini"))
        settings.setValue("size", 10)
        settings.synchronize()
        compare(Number(work.settingsFile("").value("size")), 10)
        verify(work.readTextFile("settings.ini").indexOf("size=10") >= 0)
    }

    function test_folderPathSignals() {
        const folder = createTemporaryObject(folderComponent, this)
        spy.target = folder
        spy.signalName = "pathChanged"
        spy.clear()
        folder.path = work.path
        folder.path = work.path
        compare(spy.count, 1)
        compare(folder.size, 0)
        verify(folder.writeTextFile("x.txt", "abc"))
        compare(folder.size, 0)
        folder.refresh()
        compare(folder.size, 3)
    }
}
