ICON = $$PWD/AppIcon.icns
QMAKE_INFO_PLIST = $$PWD/Info.plist
