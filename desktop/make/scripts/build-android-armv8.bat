@echo off
rem Builds the Android package of the project (ARMv8) with the kit's qmake, MinGW make and androiddeployqt.
rem Passwords come from the environment the build tool gives this script only; the kit is never written to.
setlocal

set INSTALL_NAME=@installName@
set PROJECT_PATH=@projectPath@
set QMAKE_PATH=@qmakePath@
set PALLORA_SDK_DIR=@sdkdir@
set TARGET_NAME=@androidTargetName@
set APK_NAME=@apkName@
set USES_WEBVIEW=@usesCorvalaWebView@
for %%I in ("%PROJECT_PATH%\..") do set ROOT_DIR=%%~fI
for %%I in ("%QMAKE_PATH%") do set KIT_BIN=%%~dpI
set BUILD_DIR=%ROOT_DIR%\Intermediate\android
set DEPLOY_DIR=%BUILD_DIR%\%TARGET_NAME%\android-build
set OUTPUT_DIR=%ROOT_DIR%\Output\android

if not exist "%QMAKE_PATH%" (
    echo ERROR: QMAKE execuatble "%QMAKE_PATH%" missing.
    exit /B 1
)
for /d %%D in ("%KIT_BIN%..\..\..\Tools\mingw*") do set MAKE_TOOL=%%~fD\bin\mingw32-make.exe

set ANDROID_NDK_ROOT=@androidndkPath@
set ANDROID_NDK_HOST=windows-x86_64
set ANDROID_NDK_PLATFORM=android-22
set ANDROID_NDK_TOOLCHAIN_VERSION=4.9
set ANDROID_NDK_TOOLCHAIN_PREFIX=aarch64-linux-android
set ANDROID_SDK_ROOT=@androidsdkPath@
set JAVA_HOME=@jdkPath@

if not exist "%BUILD_DIR%" mkdir "%BUILD_DIR%"
cd /d "%BUILD_DIR%"
"%QMAKE_PATH%" "%PROJECT_PATH%\PalloraApp.pro" -r -spec android-clang "CONFIG+=Release"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
"%MAKE_TOOL%" clean
"%MAKE_TOOL%"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
if not exist "%DEPLOY_DIR%" mkdir "%DEPLOY_DIR%"
"%MAKE_TOOL%" install INSTALL_ROOT="%DEPLOY_DIR%"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

if "%USES_WEBVIEW%"=="true" (
    if not exist "%DEPLOY_DIR%\libs" mkdir "%DEPLOY_DIR%\libs"
    copy /Y "%PALLORA_SDK_DIR%\android\armv8\jar\CorvalaWebView.jar" "%DEPLOY_DIR%\libs" > nul
)

"%KIT_BIN%androiddeployqt.exe" --input "%BUILD_DIR%\android-lib%TARGET_NAME%.so-deployment-settings.json" --output "%DEPLOY_DIR%" --gradle --deployment bundled --android-platform android-@androidCompileSdkVersion@ --jdk "%JAVA_HOME%" --verbose@androidSignOptions@
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

if not exist "%OUTPUT_DIR%" mkdir "%OUTPUT_DIR%"
copy /Y "%DEPLOY_DIR%\build\outputs\apk\%APK_NAME%" "%OUTPUT_DIR%\%INSTALL_NAME%.apk" > nul
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
rmdir /S /Q "%DEPLOY_DIR%"
exit /B 0
