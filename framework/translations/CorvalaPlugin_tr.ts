<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Şurada aç: </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Seçeneklerden seçin</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Şununla paylaş</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Desteklenmeyen veri türü</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Desteklenmeyen işlem</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Desteklenmeyen platform</translation>
    </message>
</context>
</TS>
