// Run by the Qt installer framework. The build tool fills the "@" values; the installer's own
// (TargetDir, StartMenuDir, DesktopDir, homeDir, rootDir) are resolved at install time.
var supportsCustomURLScheme = @supportsCustomURLScheme@;
var customURLScheme = "@customURLScheme@";
var installName = "@installName@";
var appDisplayName = "@appDisplayName_js@";
var usesDevicesPlugin = @usesDevicesPluginBool@;
var windows7DevicesPluginExists = @windows7DevicesPluginExists@;
var windows10DevicesPluginExists = @windows10DevicesPluginExists@;

function Component()
{
    console.log("installName: " + installName + ", display name: " + appDisplayName
                + ", URL scheme: " + (supportsCustomURLScheme ? customURLScheme : "none"));
    var home = installer.value("HomeDir");
    if (systemInfo.productType === "windows") {
        installer.setValue("TargetDir", installer.value("TargetDir").replace("@homeDir@", home + "/Applications")
                           .replace(home, home + "/Applications"));
        installer.setValue("AdminTargetDir", installer.value("AdminTargetDir")
                           .replace("@rootDir@", installer.environmentVariable("ProgramFiles(x86)")));
    } else {
        installer.setValue("TargetDir", installer.value("TargetDir").replace("@homeDir@", home + "/Applications")
                           .replace(home, home + "/Applications"));
    }
    installer.setDefaultPageVisible(QInstaller.ComponentSelection, false);
    installer.setDefaultPageVisible(QInstaller.StartMenuSelection, true);
    installer.setDefaultPageVisible(QInstaller.TargetDirectory, true);
    component.setValue("Default", "true");
}

Component.prototype.createOperations = function()
{
    try {
        component.createOperations();
        if (systemInfo.productType === "windows")
            createWindowsOperations();
        else if (systemInfo.productType === "osx")
            createMacOperations();
        else
            createLinuxOperations();
    } catch (e) {
        console.log("Error: Component.prototype.createOperations " + e);
    }
}

function windowsUrlSchemeKeyExists()
{
    var result = installer.execute("reg.exe", ["query", "HKEY_CURRENT_USER\\Software\\Classes\\" + customURLScheme]);
    return result.length > 1 && result[1] === 0;
}

function createWindowsOperations()
{
    var program = "@TargetDir@\\" + installName + ".exe";
    if (supportsCustomURLScheme && !windowsUrlSchemeKeyExists()) {
        var key = "HKEY_CURRENT_USER\\Software\\Classes\\" + customURLScheme;
        component.addOperation("Execute", ["reg.exe", "add", key, "/ve", "/d", "URL:" + customURLScheme, "/f"],
                               "UNDOEXECUTE", ["reg.exe", "delete", key, "/f"]);
        component.addOperation("Execute", ["reg.exe", "add", key, "/v", "URL Protocol", "/d", "", "/f"]);
        component.addOperation("Execute", ["reg.exe", "add", key + "\\shell\\open\\command", "/ve", "/d",
                                           "\"" + program + "\" \"%1\"", "/f"]);
    }
    component.addOperation("CreateShortcut", program, "@StartMenuDir@/" + appDisplayName + ".lnk");
    component.addOperation("CreateShortcut", program, "@DesktopDir@/" + appDisplayName + ".lnk");

    if (usesDevicesPlugin) {
        var folder = "@TargetDir@\\qml\\Terrik\\Corvala\\Devices\\";
        var general = folder + "CorvalaDevicesPlugin.dll";
        var win7 = folder + "CorvalaDevicesPluginWin7.dll";
        var win10 = folder + "CorvalaDevicesPluginWin10.dll";
        var kernel = systemInfo.kernelVersion.split(".")[0];
        if (kernel === "6" && windows7DevicesPluginExists) {
            component.addOperation("Move", general, win10);
            component.addOperation("Move", win7, general);
        } else if (kernel === "10" && windows10DevicesPluginExists) {
            component.addOperation("Move", general, win7);
            component.addOperation("Move", win10, general);
        }
    }
}

function createMacOperations()
{
    var applications = installer.value("HomeDir") + "/Applications";
    component.addOperation("Mkdir", applications);
    component.addOperation("Execute", ["ln", "-s", "@TargetDir@/" + installName + ".app",
                                       applications + "/" + appDisplayName],
                           "UNDOEXECUTE", ["rm", applications + "/" + appDisplayName]);
    component.addOperation("Execute", ["ln", "-s", "@TargetDir@/" + installName + ".app",
                                       "@DesktopDir@/" + appDisplayName],
                           "UNDOEXECUTE", ["rm", "@DesktopDir@/" + appDisplayName]);
}

function createLinuxOperations()
{
    var script = "@TargetDir@/scripts/Application.sh";
    var desktopFile = "@TargetDir@/desktop/" + installName + ".desktop";
    var applications = installer.value("HomeDir") + "/.local/share/applications";
    component.addOperation("Replace", script, "%lib%", "@TargetDir@/lib");
    component.addOperation("Replace", script, "%path%", "@TargetDir@/bin/" + installName);
    component.addOperation("Execute", ["chmod", "+x", script]);
    component.addOperation("Replace", desktopFile, "%path%", script);
    component.addOperation("Replace", desktopFile, "%icon%", "@TargetDir@/desktop/.appicon.png");
    component.addOperation("Mkdir", applications);
    component.addOperation("Execute", ["ln", "-sf", desktopFile, applications + "/" + installName + ".desktop"],
                           "UNDOEXECUTE", ["rm", "-f", applications + "/" + installName + ".desktop"]);
    if (supportsCustomURLScheme)
        component.addOperation("Execute", ["update-desktop-database", applications],
                               "UNDOEXECUTE", ["update-desktop-database", applications]);
}
