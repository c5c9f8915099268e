<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>No Error</source>
        <translation>Нет ошибок</translation>
    </message>
    <message>
        <source>Coarse/Fine location permission is not enabled</source>
        <translation>Разрешение на приблизительное/точное местоположение не включено</translation>
    </message>
    <message>
        <source>Bluetooth not available</source>
        <translation>Bluetooth недоступен</translation>
    </message>
    <message>
        <source>Bluetooth is turned off</source>
        <translation>Bluetooth выключен</translation>
    </message>
    <message>
        <source>Missing Location permission. Search is not possible</source>
        <translation>Нет разрешения на местоположение. Поиск невозможен</translation>
    </message>
    <message>
        <source> is not a valid UUID.</source>
        <translation> не является допустимым UUID.</translation>
    </message>
    <message>
        <source>Cannot start region monitoring</source>
        <translation>Не удается запустить мониторинг региона</translation>
    </message>
    <message>
        <source>Cannot stop region monitoring</source>
        <translation>Не удается остановить мониторинг региона</translation>
    </message>
    <message>
        <source>Cannot start region ranging</source>
        <translation>Не удается запустить измерение расстояния в регионе</translation>
    </message>
    <message>
        <source>Cannot stop region ranging</source>
        <translation>Не удается остановить измерение расстояния в регионе</translation>
    </message>
    <message>
        <source>Unsupported combination of major and minor parameters</source>
        <translation>Неподдерживаемое сочетание параметров major и minor</translation>
    </message>
    <message>
        <source>Creating session failed</source>
        <translation>Не удалось создать сеанс</translation>
    </message>
    <message>
        <source>This platform is currently unsupported for beacon monitoring and ranging</source>
        <translation>Эта платформа пока не поддерживает мониторинг маяков и измерение расстояния до них</translation>
    </message>
    <message>
        <source>LowEnergy controller disconnected</source>
        <translation>Контроллер LowEnergy отключен</translation>
    </message>
    <message>
        <source>Bluetooth unavailable or powered off</source>
        <translation>Bluetooth недоступен или выключен</translation>
    </message>
    <message>
        <source>Device discovery is currently running. Please try after it completes</source>
        <translation>Идет поиск устройств. Повторите попытку после его завершения</translation>
    </message>
    <message>
        <source>The Bluetooth adaptor is powered off, power it on before doing discovery</source>
        <translation>Адаптер Bluetooth выключен, включите его перед поиском устройств</translation>
    </message>
    <message>
        <source>Writing or reading from the device resulted in an error</source>
        <translation>При записи на устройство или чтении с него произошла ошибка</translation>
    </message>
    <message>
        <source>An unknown error has occurred</source>
        <translation>Произошла неизвестная ошибка</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Неподдерживаемая платформа</translation>
    </message>
</context>
</TS>
