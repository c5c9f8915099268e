<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QObject</name>
    <message>
        <source>Platform not supported</source>
        <translation>Платформа не поддерживается</translation>
    </message>
    <message>
        <source>No Error</source>
        <translation>Нет ошибок</translation>
    </message>
    <message>
        <source>Biometric permission is not enabled</source>
        <translation>Разрешение на биометрию не включено</translation>
    </message>
    <message>
        <source>Biometric not available</source>
        <translation>Биометрия недоступна</translation>
    </message>
    <message>
        <source>Biometric not activated</source>
        <translation>Биометрия не активирована</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Confirm fingerprint to continue</source>
        <translation>Подтвердите отпечаток пальца, чтобы продолжить</translation>
    </message>
    <message>
        <source>Touch Sensor</source>
        <translation>Коснитесь датчика</translation>
    </message>
    <message>
        <source>Fingerprint not recognized. Try again</source>
        <translation>Отпечаток пальца не распознан. Повторите попытку</translation>
    </message>
    <message>
        <source>Fingerprint Recognized</source>
        <translation>Отпечаток пальца распознан</translation>
    </message>
    <message>
        <source>Invalid Biometric setting</source>
        <translation>Недопустимая настройка биометрии</translation>
    </message>
    <message>
        <source>Biometric is not active</source>
        <translation>Биометрия не активна</translation>
    </message>
    <message>
        <source>Unauthroized user in domain</source>
        <translation>Неавторизованный пользователь в домене</translation>
    </message>
    <message>
        <source>Enumeration of Biometric units failed</source>
        <translation>Не удалось перечислить биометрические устройства</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Проверка подлинности</translation>
    </message>
    <message>
        <source>Select biometric unit and click OK &amp; swipe finger on the sensor</source>
        <translation>Выберите биометрическое устройство, нажмите ОК и проведите пальцем по датчику</translation>
    </message>
    <message>
        <source>Passcode not activated</source>
        <translation>Код доступа не активирован</translation>
    </message>
</context>
</TS>
