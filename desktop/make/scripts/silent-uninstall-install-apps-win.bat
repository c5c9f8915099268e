@echo off
rem Replaces an installed copy of the app by the installer given as the one argument, or only
rem uninstalls it with the argument "uninstall".
chcp 65001 > nul
setlocal

set INSTALL_NAME=@installName@
set INSTALL_DIR=%USERPROFILE%\Applications\Terrik\%INSTALL_NAME%
set SCRIPT_DIR=%~dp0

if "%~1"=="" (
    echo To uninstall and install, Please type the Installer file name. eg silent-uninstall-install-apps-win.bat PalloraPlayer_x64.exe
    echo To only uninstall, Please Type uninstall. eg silent-uninstall-install-apps-win.bat uninstall
    exit /B 0
)

if exist "%INSTALL_DIR%" (
    "%INSTALL_DIR%\Uninstall %INSTALL_NAME%.exe" --script "%SCRIPT_DIR%silent-uninstall-controller.qs"
    set /A WAITED=0
    goto :wait
) else (
    echo App is not installed. Installing App
    goto :install
)

:wait
if not exist "%INSTALL_DIR%" goto :install
if %WAITED% geq 20 (
    echo Application Uninstallation failed
    exit /B 1
)
set /A WAITED+=1
timeout /T 1 /NOBREAK > nul
goto :wait

:install
if /I "%~1"=="uninstall" exit /B 0
"%~1" --script "%SCRIPT_DIR%silent-install-controller.qs"
exit /B %ERRORLEVEL%
