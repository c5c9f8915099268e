<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Открыть в </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Выберите из вариантов</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Поделиться через</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Неподдерживаемый тип данных</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Неподдерживаемая операция</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Неподдерживаемая платформа</translation>
    </message>
</context>
</TS>
