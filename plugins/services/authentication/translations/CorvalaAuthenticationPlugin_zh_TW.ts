<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>不支援此平台</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>沒有錯誤</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>未啟用生物辨識權限</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>無法使用生物辨識</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>未啟用生物辨識</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>請確認指紋以繼續</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>觸碰感應器</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>無法辨識指紋，請再試一次</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>已辨識指紋</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>生物辨識設定無效</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>生物辨識未啟用</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>網域中的使用者未經授權</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>列舉生物辨識裝置失敗</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>驗證</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>請選取生物辨識裝置，按一下「確定」，然後在感應器上滑動手指</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>密碼未啟用</translation>
    </message>
</context>
</TS>
