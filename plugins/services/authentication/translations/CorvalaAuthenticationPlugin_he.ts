<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
