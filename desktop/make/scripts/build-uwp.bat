@echo off
rem Builds the Universal Windows package of the project: nmake, windeployqt with the SDK's modules,
rem MakeAppx, and signtool when signing is on. The kit itself is never written to. The certificate
rem password comes from the environment the build tool gives this script.
chcp 65001 > nul
setlocal

set INSTALL_NAME=@installName@
set PROJECT_PATH=@projectPath@
set QMAKE_PATH=@qmakePath@
set PALLORA_SDK_DIR=@sdkdir@
set UWP_ARCH=@uwpArch@
set VCVARS_ARCH=@uwpVCvarsArch@
set COPY_RUNTIME=@copyVelmoraRuntimePlugin@
for %%I in ("%PROJECT_PATH%\..") do set ROOT_DIR=%%~fI
for %%I in ("%QMAKE_PATH%") do set KIT_BIN=%%~dpI
set OUTPUT_DIR=%ROOT_DIR%\output\uwp\%UWP_ARCH%
set BUILD_DIR=%ROOT_DIR%\Intermediate\uwp
set SPEC=winrt-%UWP_ARCH%-msvc2017
set SDK_QML=%PALLORA_SDK_DIR%\uwp\%UWP_ARCH%\qelvo\qml
set RUNTIME_MODULE=Qelvo\TerrikRuntime
set KITS_WINDOWS=%ProgramFiles(x86)%\Windows Kits\10\bin\x86

set VSWHERE=%ProgramFiles(x86)%\Microsoft Visual Studio\Installer\vswhere.exe
if not exist "%VSWHERE%" (
    echo ERROR: Visual Studio 2017 x64 Native Tools missing.
    exit /B 1
)
for /f "usebackq tokens=*" %%i in (`"%VSWHERE%" -latest -products * -requires Microsoft.Component.MSBuild -property installationPath`) do set VS_PATH=%%i
if not exist "%VS_PATH%\VC\Auxiliary\Build\vcvarsall.bat" (
    echo ERROR: "Could not find %VS_PATH%\VC\Auxiliary\Build\vcvarsall.bat"
    exit /B 1
)
set PATH=%KIT_BIN%;%PATH%
if not exist "%QMAKE_PATH%" (
    echo ERROR: QMAKE execuatble "%QMAKE_PATH%" missing.
    exit /B 1
)

call "%VS_PATH%\VC\Auxiliary\Build\vcvarsall.bat" %VCVARS_ARCH%
if not exist "%BUILD_DIR%" mkdir "%BUILD_DIR%"
cd /d "%BUILD_DIR%"
"%QMAKE_PATH%" "%PROJECT_PATH%\PalloraApp.pro" -r -spec %SPEC% "CONFIG+=windeployqt" "CONFIG+=release"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
nmake -f Makefile.Release clean
nmake -f Makefile.Release all
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
if exist "%OUTPUT_DIR%\Debug" rmdir /S /Q "%OUTPUT_DIR%\Debug"

set PACKAGE_DIR=%BUILD_DIR%\Package
if not exist "%PACKAGE_DIR%" mkdir "%PACKAGE_DIR%"
xcopy /E /I /Y "%OUTPUT_DIR%" "%PACKAGE_DIR%" > nul

rem The SDK's runtime module goes to the package; windeployqt reads modules from the SDK's folder.
if "%COPY_RUNTIME%"=="true" (
    xcopy /E /I /Y "%SDK_QML%\%RUNTIME_MODULE%" "%PACKAGE_DIR%\qml\%RUNTIME_MODULE%" > nul
    copy /Y "%PALLORA_SDK_DIR%\uwp\%UWP_ARCH%\qelvo\lib\QelvoCommonQt.dll" "%PACKAGE_DIR%" > nul
    copy /Y "%PALLORA_SDK_DIR%\uwp\%UWP_ARCH%\qelvo\lib\vantrel.dll" "%PACKAGE_DIR%" > nul
) else (
    echo App does not require Terrik Runtime
)

xcopy /E /I /Y "%PROJECT_PATH%\WinRT\assets" "%PACKAGE_DIR%\assets" > nul
"%KIT_BIN%windeployqt.exe" -qmldir "%PROJECT_PATH%" -qmlimport "%SDK_QML%" -list relative -dir "%PACKAGE_DIR%" "%OUTPUT_DIR%\PalloraApp.exe"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

set APP_PACKAGE_DIR=%BUILD_DIR%\AppPackage
if not exist "%APP_PACKAGE_DIR%" mkdir "%APP_PACKAGE_DIR%"
"%KITS_WINDOWS%\MakeAppx.exe" pack /l /v /o /d "%PACKAGE_DIR%" /p "%APP_PACKAGE_DIR%\%INSTALL_NAME%.appx"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

@signUWPApp@goto :signed
if not exist "%KITS_WINDOWS%\signtool.exe" (
    echo ERROR: %KITS_WINDOWS%\signtool.exe is missing.
    exit /B 1
)
"%KITS_WINDOWS%\signtool.exe" sign /fd SHA256 /a /f "@uwpCertPath@" /p "%PALLORA_UWP_CERT_PASSWORD%" "%APP_PACKAGE_DIR%\%INSTALL_NAME%.appx"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
:signed
move /Y "%APP_PACKAGE_DIR%\%INSTALL_NAME%.appx" "%OUTPUT_DIR%\%INSTALL_NAME%.appx" > nul
exit /B %ERRORLEVEL%
