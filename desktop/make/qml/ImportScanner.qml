import QtQuick 2.15
import Terrik.Pallforge 1.0

import "MakeRules.js" as Rules

// Qt's qmlimportscanner of the chosen kit over the app folder: which modules the app imports. Only a
// process error, an exit status or an unreadable answer fail; error output is log text.
Process {
    id: scanner

    property var make
    property string answerText: ""
    property var chunks: []
    property var flags: ({})

    signal startProcess()
    signal flagsReady()

    function fail(text, status) {
        make.logFile(text);
        make.saveLogFile();
        make.exitApp(status);
    }

    onStartProcess: {
        answerText = "";
        chunks = [];
        var platform = make.selectedPlatform();
        make.logFile("targetPlatform: " + platform);
        var qmake = make.qmakePathFor(make.qmakeKey);
        var program = qmake.length ? qmake.substring(0, qmake.lastIndexOf("/") + 1) + "qmlimportscanner"
                                     + (Qt.platform.os === "windows" ? ".exe" : "") : "";
        if (!program.length || !make.fileExists(program)) {
            make.logFile("QML import scanner error: could not find qmlimportscanner");
            make.saveLogFile();
            if (make.silentBuild)
                make.exitApp(1);
            else
                make.showResult(false, qsTr("Please select QMAKE path in Pallbuild settings."),
                                qsTr("Log has been saved to ") + make.logPath());
            return;
        }
        make.showLog();
        start(program, [ "-rootPath", make.appFolder.path ]);
    }

    onStandardOutput: {
        answerText += output;
        chunks.push(output);
    }

    onStandardError: make.logFile("QML import scanner onStandardError: " + error)

    onErrorChanged: fail("QML import scanner onErrorChanged: " + error, 1)

    onFinished: {
        if (exitStatus !== Process.NormalExit || exitCode !== 0) {
            fail("QML import scanner failed. ExitCode: " + exitCode, exitCode !== 0 ? exitCode : 1);
            return;
        }
        var entries;
        try {
            entries = JSON.parse(answerText);
        } catch (e) {
            make.logFile("QML import scanner failed. error: " + e.message);
            make.logFile("outputJson: " + answerText);
            for (var i = 0; i < chunks.length; ++i)
                make.logFile("outputArray index " + i + " : " + chunks[i]);
            make.saveLogFile();
            make.exitApp(1);
            return;
        }
        var hits = [];
        flags = Rules.importFlags(entries, hits);
        for (var h = 0; h < hits.length; ++h)
            make.logFile("App uses plugin: " + hits[h]);
        var labels = Rules.importFlagLabels();
        for (var l = 0; l < labels.length; ++l)
            make.logFile(labels[l] + ": " + flags[labels[l]]);
        flagsReady();
    }
}
