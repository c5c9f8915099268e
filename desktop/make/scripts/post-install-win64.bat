@echo off
rem Integrates the Pallora SDK into the local Qt kits below C:\Qt: replaces the old Terrik and Qelvo
rem modules and the geo-services plugin of each kit with the SDK's, and adds the SDK's qmake feature file.
chcp 65001 > nul
setlocal EnableDelayedExpansion
set PALLORA_SDK_DIR=%sdk%

for /d %%Q in ("C:\Qt\*") do (
    for %%K in (msvc2017_64 android_armv7 android_armv8 android_x86 winrt_x86_msvc2017 winrt_x64_msvc2017 winrt_armv7_msvc2017) do (
        set KIT_DIR=%%~fQ\%%K
        if exist "!KIT_DIR!" (
            set SDK_PLATFORM=windows\x64
            if "%%K"=="android_armv7" set SDK_PLATFORM=android\armv7
            if "%%K"=="android_armv8" set SDK_PLATFORM=android\armv8
            if "%%K"=="android_x86" set SDK_PLATFORM=android\x86
            if "%%K"=="winrt_x86_msvc2017" set SDK_PLATFORM=uwp\x86
            if "%%K"=="winrt_x64_msvc2017" set SDK_PLATFORM=uwp\x64
            if "%%K"=="winrt_armv7_msvc2017" set SDK_PLATFORM=uwp\arm
            echo Updating !KIT_DIR!
            if exist "!KIT_DIR!\qml\Terrik" rmdir /S /Q "!KIT_DIR!\qml\Terrik"
            if exist "!KIT_DIR!\qml\Qelvo" rmdir /S /Q "!KIT_DIR!\qml\Qelvo"
            del /Q "!KIT_DIR!\plugins\geoservices\*Pallora-GeoServices*" > nul 2>&1
            xcopy /E /I /Y "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\qml" "!KIT_DIR!\qml" > nul
            xcopy /I /Y "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\plugins\geoservices\*Pallora-GeoServices*" "!KIT_DIR!\plugins\geoservices" > nul
            if exist "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\plugins\position" xcopy /I /Y "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\plugins\position" "!KIT_DIR!\plugins\position" > nul
            if exist "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\jar" xcopy /I /Y "%PALLORA_SDK_DIR%\!SDK_PLATFORM!\jar" "!KIT_DIR!\jar" > nul
            if not exist "!KIT_DIR!\mkspecs\features" mkdir "!KIT_DIR!\mkspecs\features"
            copy /Y "%PALLORA_SDK_DIR%\ideintegration\terrik_pallora_qml.prf" "!KIT_DIR!\mkspecs\features" > nul
        )
    )
)
exit /B 0
