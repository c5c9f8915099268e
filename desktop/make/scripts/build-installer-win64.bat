@echo off
rem Packs the built Windows program (64 bit) into an offline installer with the Qt installer framework
rem and signs it when signing is on. The certificate password comes from the environment.
chcp 65001 > nul
setlocal

set INSTALL_NAME=@installName@
set PALLORA_SDK_DIR=@sdkdir@
set PROJECT_PATH=@projectPath@
set IFW_PATH=@ifwInstallPath@
set ARCH=x64
for %%I in ("%PROJECT_PATH%\..") do set ROOT_DIR=%%~fI
set BUILD_DIR=%ROOT_DIR%\Intermediate\Win64
set OUTPUT_DIR=%ROOT_DIR%\Output\Windows\%ARCH%
set STAGING_DIR=%BUILD_DIR%\Installer-%ARCH%
set SETUPS_DIR=%ROOT_DIR%\Output\Setups
set INSTALLER=%SETUPS_DIR%\%INSTALL_NAME%-Setup-%ARCH%.exe
set DATA_DIR=%STAGING_DIR%\packages\com.terrik.pallbuild\data

if not exist "%OUTPUT_DIR%" (
    echo Error: output folder not found at %OUTPUT_DIR%.
    exit /B 1
)
if exist "%INSTALLER%" del /F /Q "%INSTALLER%"
if exist "%STAGING_DIR%" rmdir /S /Q "%STAGING_DIR%"
mkdir "%STAGING_DIR%"
xcopy /E /I /Y "%PROJECT_PATH%\Installer\packages" "%STAGING_DIR%\packages" > nul
if not exist "%DATA_DIR%" mkdir "%DATA_DIR%"
copy /Y "%ROOT_DIR%\Scripts\silent-uninstall-install-apps-win.bat" "%DATA_DIR%\silent-uninstall-install-%INSTALL_NAME%.bat" > nul

if not exist "%BUILD_DIR%" (
    echo Error: BUILDDIR build folder does not exist.
    echo Check "%BUILD_DIR%"
    exit /B 1
)
xcopy /E /I /Y "%OUTPUT_DIR%" "%DATA_DIR%" > nul
del /S /Q "%DATA_DIR%\*.pdb" "%DATA_DIR%\*.qmlc" "%DATA_DIR%\AdvancedConfiguration.exe" > nul 2>&1

if not exist "%SETUPS_DIR%" mkdir "%SETUPS_DIR%"
"%IFW_PATH%\bin\binarycreator.exe" -r "%PALLORA_SDK_DIR%\installer\translations\translations.qrc" --offline-only -t "%IFW_PATH%\bin\installerbase.exe" -p "%STAGING_DIR%\packages" -c "%PROJECT_PATH%\Installer\config\config.xml" -v "%INSTALLER%"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%

@windowsSignApp@goto :signed
set SIGNTOOL=%ProgramFiles(x86)%\Windows Kits\8.1\bin\x86\signtool.exe
if not exist "%SIGNTOOL%" (
    echo ERROR: %SIGNTOOL% is missing.
    exit /B 1
)
"%SIGNTOOL%" sign /fd SHA1 /a /f "@windowsCertificate@" /p "%PALLORA_WINDOWS_CERT_PASSWORD%" /t http://timestamp.digicert.com "%INSTALLER%"
if %ERRORLEVEL% neq 0 exit /B %ERRORLEVEL%
:signed
exit /B 0
