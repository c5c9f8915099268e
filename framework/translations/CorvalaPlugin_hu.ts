<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Cancel</source>
        <translation>Mégse</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Open in </source>
        <translation>Megnyitás ebben: </translation>
    </message>
    <message>
        <source>Select from options</source>
        <translation>Válasszon a lehetőségek közül</translation>
    </message>
    <message>
        <source>Share Via</source>
        <translation>Megosztás módja</translation>
    </message>
    <message>
        <source>Unsupported data type</source>
        <translation>Nem támogatott adattípus</translation>
    </message>
    <message>
        <source>Unsupported operation</source>
        <translation>Nem támogatott művelet</translation>
    </message>
    <message>
        <source>Unsupported platform</source>
        <translation>Nem támogatott platform</translation>
    </message>
</context>
</TS>
