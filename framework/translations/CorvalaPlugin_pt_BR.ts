<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Abrir em </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Selecionar entre as opções</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Compartilhar via</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tipo de dados não suportado</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operação não suportada</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Plataforma não suportada</translation>
    </message>
</context>
</TS>
