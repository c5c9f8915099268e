<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Open in </source>
        <translation>Открыть в </translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Select from options</source>
        <translation>Выберите один из вариантов</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Share Via</source>
        <translation>Поделиться через</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported data type</source>
        <translation>Неподдерживаемый тип данных</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported operation</source>
        <translation>Неподдерживаемая операция</translation>
    </message>
    <message>
        <location filename="../src/UIStrings.h"/>
        <source>Unsupported platform</source>
        <translation>Неподдерживаемая платформа</translation>
    </message>
</context>
</TS>
