<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Buka di </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Pilih dari opsi</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Bagikan melalui</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Tipe data tidak didukung</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Operasi tidak didukung</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Platform tidak didukung</translation>
    </message>
</context>
</TS>
