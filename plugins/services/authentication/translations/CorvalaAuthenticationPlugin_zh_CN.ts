<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>不支持该平台</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>无错误</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>未启用生物识别权限</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>生物识别不可用</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>生物识别未激活</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>请确认指纹以继续</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>触摸传感器</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>无法识别指纹，请重试</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>已识别指纹</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>生物识别设置无效</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>生物识别未处于活动状态</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>域中的用户未经授权</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>枚举生物识别设备失败</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>身份验证</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>请选择生物识别设备，单击“确定”，然后在传感器上滑动手指</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>密码未激活</translation>
    </message>
</context>
</TS>
