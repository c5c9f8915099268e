<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>main</name>
    <message>
        <source>Initializing %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
