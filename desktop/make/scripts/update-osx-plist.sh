#!/bin/bash
# Adds the app's custom URL scheme to the macOS property list; without one every command stays off.
# shellcheck disable=SC2034
PLIST="@osxPlistPath@"
echo "Updating the property list of @installName@"
@supportsPlistCustomURLScheme@/usr/libexec/PlistBuddy -c "Add CFBundleURLTypes array" "$PLIST"
@supportsPlistCustomURLScheme@/usr/libexec/PlistBuddy -c "Add CFBundleURLTypes:0:CFBundleURLName string '@macBundleId@'" "$PLIST"
@supportsPlistCustomURLScheme@/usr/libexec/PlistBuddy -c "Add CFBundleURLTypes:0:CFBundleURLSchemes array" "$PLIST"
@supportsPlistCustomURLScheme@/usr/libexec/PlistBuddy -c "Add CFBundleURLTypes:0:CFBundleURLSchemes:0 string '@customURLScheme@'" "$PLIST"
exit 0
