@echo off
rem Builds the Windows program of the project (32 bit) with Visual Studio's nmake and signs it when
rem signing is on. The certificate password comes from the environment the build tool gives this script.
chcp 65001 > nul
setlocal

set INSTALL_NAME=@installName@
set PROJECT_PATH=@projectPath@
set QMAKE_PATH=@qmakePath@
set TARGET_NAME=@windowsTargetName@
set ARCH=x86
for %%I in ("%PROJECT_PATH%\..") do set ROOT_DIR=%%~fI
set BUILD_DIR=%ROOT_DIR%\Intermediate\Win32
set OUTPUT_DIR=%ROOT_DIR%\output\Windows\%ARCH%

set VSWHERE=%ProgramFiles(x86)%\Microsoft Visual Studio\Installer\vswhere.exe
if not exist "%VSWHERE%" (
    echo ERROR: Visual Studio 2017 %ARCH% Native Tools missing.
    exit /B 1
)
for /f "usebackq tokens=*" %%i in (`"%VSWHERE%" -latest -products * -requires Microsoft.Component.MSBuild -property installationPath`) do set VS_PATH=%%i
if not exist "%VS_PATH%\VC\Auxiliary\Build\vcvarsall.bat" (
    echo ERROR: "Could not find %VS_PATH%\VC\Auxiliary\Build\vcvarsall.bat"
    exit /B 1
)
if not exist "%QMAKE_PATH%" (
    echo ERROR: QMAKE execuatble "%QMAKE_PATH%" missing
    exit /B 1
)

call "%VS_PATH%\VC\Auxiliary\Build\vcvars32.bat" x86
if not exist "%BUILD_DIR%" mkdir "%BUILD_DIR%"
cd /d "%BUILD_DIR%"
"%QMAKE_PATH%" "%PROJECT_PATH%\PalloraApp.pro" -r -spec win32-msvc
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
nmake -f Makefile.Release clean
nmake -f Makefile.Release all
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

if exist "%OUTPUT_DIR%\%TARGET_NAME%.exe" (
    move /Y "%OUTPUT_DIR%\%TARGET_NAME%.exe" "%OUTPUT_DIR%\%INSTALL_NAME%.exe" > nul
)

@windowsSignApp@goto :signed
set SIGNTOOL=%ProgramFiles(x86)%\Windows Kits\8.1\bin\x86\signtool.exe
if not exist "%SIGNTOOL%" (
    echo ERROR: %SIGNTOOL% is missing.
    exit /B 1
)
"%SIGNTOOL%" sign /fd SHA1 /a /f "@windowsCertificate@" /p "%PALLORA_WINDOWS_CERT_PASSWORD%" /t http://timestamp.digicert.com "%OUTPUT_DIR%\%INSTALL_NAME%.exe"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
:signed
exit /B 0
