.pragma library

// The local targets, one row each in display order: the target value of the command line and of the
// radio buttons, the folder name the build uses (targetOS), the qmake settings key, the Pallbuild
// platform (an enum key), the host capability it needs, whether it is a mobile target (else a desktop
// one), the setting that shows it, and its signing popup.

function tr(text) {
    return typeof qsTr === "function" ? qsTr(text) : text;
}

var rows = [
    { group: "Android", label: tr("ARMv7"), value: "android", targetOS: "android", key: "Android", platform: "Android",
      qmakeLabel: tr("Android ARMv7 qmake executable"), needs: "android", mobile: true, shownBy: "", signing: "android" },
    { group: "Android", label: tr("ARMv8"), value: "androidarmv8", targetOS: "androidarmv8", key: "AndroidArmv8",
      platform: "AndroidArmv8", qmakeLabel: tr("Android ARMv8 qmake executable"), needs: "android", mobile: true,
      shownBy: "LocalMake/targetAndroidArmv8", signing: "android" },
    { group: "Android", label: tr("x86"), value: "androidx86", targetOS: "androidx86", key: "Androidx86",
      platform: "AndroidX86", qmakeLabel: tr("Android x86 qmake executable"), needs: "android", mobile: true,
      shownBy: "", signing: "android" },
    { group: "Apple", label: tr("iOS Device"), value: "ios", targetOS: "iOS", key: "IOS", platform: "IOS",
      qmakeLabel: tr("iOS qmake executable"), needs: "ios", mobile: true, shownBy: "", signing: "" },
    // The simulator builds with the device's settings key but shows no qmake of its own.
    { group: "Apple", label: tr("iOS Simulator"), value: "iossim", targetOS: "iOS", key: "IOS", platform: "IOS",
      qmakeLabel: "", needs: "iossim", mobile: true, shownBy: "LocalMake/targetiOSSim", signing: "" },
    { group: "Apple", label: tr("macOS"), value: "macos", targetOS: "OSX", key: "MacOS", platform: "MacOS",
      qmakeLabel: tr("macOS qmake executable"), needs: "macos", mobile: false, shownBy: "", signing: "" },
    { group: "Windows", label: tr("32 bit"), value: "win32", targetOS: "Win32", key: "Win32", platform: "Win32",
      qmakeLabel: tr("Windows 32 bit qmake executable"), needs: "win32", mobile: false, shownBy: "", signing: "windows" },
    { group: "Windows", label: tr("64 bit"), value: "win64", targetOS: "Win64", key: "Win64", platform: "Win64",
      qmakeLabel: tr("Windows 64 bit qmake executable"), needs: "win64", mobile: false, shownBy: "", signing: "windows" },
    { group: "Windows", label: tr("Universal 32 bit"), value: "uwp32", targetOS: "uwp32", key: "UWP32", platform: "UWP",
      qmakeLabel: tr("Universal Windows Platform 32 bit qmake executable"), needs: "uwp", mobile: false, shownBy: "",
      signing: "uwp" },
    { group: "Windows", label: tr("Universal 64 bit"), value: "uwp64", targetOS: "uwp64", key: "UWP64", platform: "UWP",
      qmakeLabel: tr("Universal Windows Platform 64 bit qmake executable"), needs: "uwp", mobile: false, shownBy: "",
      signing: "uwp" },
    { group: "Windows", label: tr("Universal ARM"), value: "uwparm", targetOS: "uwparm", key: "UWPArm", platform: "UWP",
      qmakeLabel: tr("Universal Windows Platform ARM qmake executable"), needs: "uwp", mobile: true, shownBy: "",
      signing: "uwp" },
    { group: "Linux", label: tr("Ubuntu (64 bit)"), value: "linux64", targetOS: "Linux", key: "Linux64", platform: "Linux",
      qmakeLabel: tr("Linux qmake executable"), needs: "linux", mobile: false, shownBy: "", signing: "" }
];

// The row of a target value; undefined for any other text.
function find(value) {
    for (var i = 0; i < rows.length; ++i) {
        if (rows[i].value === value)
            return rows[i];
    }
    return undefined;
}

function groupRows(group) {
    return rows.filter(function (row) { return row.group === group; });
}
