#!/usr/bin/env python3
"""Writes translations/CorvalaAuthenticationPlugin_<locale>.ts from the table below.
Run from the module folder: python3 tools/make_catalogues.py"""
import os
from xml.sax.saxutils import escape

LOCALES = ["ar", "bs", "ca", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "he", "hi", "hr", "hu",
           "id", "it", "ja", "ko", "lt", "lv", "nb_NO", "nl", "pl", "pt_BR", "pt_PT", "ro", "ru", "sl", "sr",
           "sv", "th", "tr", "vi", "zh_CN", "zh_HK", "zh_TW"]

SOURCES = ["Platform not supported", "No Error", "Biometric permission is not enabled",
           "Biometric not available", "Biometric not activated", "Sign in", "Cancel",
           "Confirm fingerprint to continue", "Touch Sensor", "Fingerprint not recognized. Try again",
           "Fingerprint Recognized", "Invalid Biometric setting", "Biometric is not active",
           "Unauthroized user in domain", "Enumeration of Biometric units failed", "OK", "Authentication",
           "Select biometric unit and click OK & swipe finger on the sensor", "Passcode not activated"]

# The en and hi catalogues stay empty.
T = {
    "de": ["Plattform nicht unterstützt", "Kein Fehler", "Biometrische Berechtigung ist nicht aktiviert",
           "Biometrie nicht verfügbar", "Biometrie nicht aktiviert", "Anmelden", "Abbrechen",
           "Fingerabdruck bestätigen, um fortzufahren", "Sensor berühren",
           "Fingerabdruck nicht erkannt. Erneut versuchen", "Fingerabdruck erkannt",
           "Ungültige biometrische Einstellung", "Biometrie ist nicht aktiv", "Nicht autorisierter Benutzer in der Domäne",
           "Auflistung der biometrischen Geräte fehlgeschlagen", "OK", "Authentifizierung",
           "Biometrisches Gerät auswählen, auf OK klicken und Finger über den Sensor ziehen", "Kennwort nicht aktiviert"],
    "fr": ["Plateforme non prise en charge", "Aucune erreur", "L'autorisation biométrique n'est pas activée",
           "Biométrie non disponible", "Biométrie non activée", "Se connecter", "Annuler",
           "Confirmez l'empreinte digitale pour continuer", "Touchez le capteur",
           "Empreinte digitale non reconnue. Réessayez", "Empreinte digitale reconnue",
           "Paramètre biométrique non valide", "La biométrie n'est pas active", "Utilisateur non autorisé dans le domaine",
           "Échec de l'énumération des unités biométriques", "OK", "Authentification",
           "Sélectionnez l'unité biométrique, cliquez sur OK et passez le doigt sur le capteur", "Code secret non activé"],
    "es": ["Plataforma no admitida", "Sin errores", "El permiso biométrico no está habilitado",
           "Biometría no disponible", "Biometría no activada", "Iniciar sesión", "Cancelar",
           "Confirme la huella digital para continuar", "Toque el sensor",
           "Huella digital no reconocida. Inténtelo de nuevo", "Huella digital reconocida",
           "Configuración biométrica no válida", "La biometría no está activa", "Usuario no autorizado en el dominio",
           "Error al enumerar las unidades biométricas", "Aceptar", "Autenticación",
           "Seleccione la unidad biométrica, haga clic en Aceptar y deslice el dedo por el sensor", "Código de acceso no activado"],
    "it": ["Piattaforma non supportata", "Nessun errore", "L'autorizzazione biometrica non è abilitata",
           "Biometria non disponibile", "Biometria non attivata", "Accedi", "Annulla",
           "Conferma l'impronta digitale per continuare", "Tocca il sensore",
           "Impronta digitale non riconosciuta. Riprova", "Impronta digitale riconosciuta",
           "Impostazione biometrica non valida", "La biometria non è attiva", "Utente non autorizzato nel dominio",
           "Enumerazione delle unità biometriche non riuscita", "OK", "Autenticazione",
           "Seleziona l'unità biometrica, fai clic su OK e passa il dito sul sensore", "Codice non attivato"],
    "pt_BR": ["Plataforma não suportada", "Nenhum erro", "A permissão biométrica não está habilitada",
              "Biometria não disponível", "Biometria não ativada", "Entrar", "Cancelar",
              "Confirme a impressão digital para continuar", "Toque no sensor",
              "Impressão digital não reconhecida. Tente novamente", "Impressão digital reconhecida",
              "Configuração biométrica inválida", "A biometria não está ativa", "Usuário não autorizado no domínio",
              "Falha ao enumerar as unidades biométricas", "OK", "Autenticação",
              "Selecione a unidade biométrica, clique em OK e passe o dedo no sensor", "Código de acesso não ativado"],
    "nl": ["Platform niet ondersteund", "Geen fout", "Biometrische toestemming is niet ingeschakeld",
           "Biometrie niet beschikbaar", "Biometrie niet geactiveerd", "Aanmelden", "Annuleren",
           "Bevestig vingerafdruk om door te gaan", "Raak de sensor aan",
           "Vingerafdruk niet herkend. Probeer het opnieuw", "Vingerafdruk herkend",
           "Ongeldige biometrische instelling", "Biometrie is niet actief", "Onbevoegde gebruiker in domein",
           "Opsommen van biometrische eenheden mislukt", "OK", "Verificatie",
           "Selecteer een biometrische eenheid, klik op OK en veeg met uw vinger over de sensor", "Toegangscode niet geactiveerd"],
    "pt_PT": ["Plataforma não suportada", "Nenhum erro", "A permissão biométrica não está ativada",
              "Biometria não disponível", "Biometria não ativada", "Iniciar sessão", "Cancelar",
              "Confirme a impressão digital para continuar", "Toque no sensor",
              "Impressão digital não reconhecida. Tente novamente", "Impressão digital reconhecida",
              "Definição biométrica inválida", "A biometria não está ativa", "Utilizador não autorizado no domínio",
              "Falha ao enumerar as unidades biométricas", "OK", "Autenticação",
              "Selecione a unidade biométrica, clique em OK e passe o dedo no sensor", "Código de acesso não ativado"],
    "sv": ["Plattformen stöds inte", "Inget fel", "Biometrisk behörighet är inte aktiverad",
           "Biometri är inte tillgänglig", "Biometri är inte aktiverad", "Logga in", "Avbryt",
           "Bekräfta fingeravtryck för att fortsätta", "Rör vid sensorn",
           "Fingeravtrycket kändes inte igen. Försök igen", "Fingeravtrycket känns igen",
           "Ogiltig biometrisk inställning", "Biometri är inte aktiv", "Obehörig användare i domänen",
           "Uppräkningen av biometriska enheter misslyckades", "OK", "Autentisering",
           "Välj biometrisk enhet, klicka på OK och dra fingret över sensorn", "Lösenkod inte aktiverad"],
    "da": ["Platformen understøttes ikke", "Ingen fejl", "Biometrisk tilladelse er ikke aktiveret",
           "Biometri er ikke tilgængelig", "Biometri er ikke aktiveret", "Log på", "Annuller",
           "Bekræft fingeraftryk for at fortsætte", "Rør ved sensoren",
           "Fingeraftrykket blev ikke genkendt. Prøv igen", "Fingeraftrykket er genkendt",
           "Ugyldig biometrisk indstilling", "Biometri er ikke aktiv", "Uautoriseret bruger i domænet",
           "Optælling af biometriske enheder mislykkedes", "OK", "Godkendelse",
           "Vælg biometrisk enhed, klik på OK, og stryg fingeren over sensoren", "Adgangskode er ikke aktiveret"],
    "nb_NO": ["Plattformen støttes ikke", "Ingen feil", "Biometrisk tillatelse er ikke aktivert",
              "Biometri er ikke tilgjengelig", "Biometri er ikke aktivert", "Logg på", "Avbryt",
              "Bekreft fingeravtrykk for å fortsette", "Berør sensoren",
              "Fingeravtrykket ble ikke gjenkjent. Prøv igjen", "Fingeravtrykket er gjenkjent",
              "Ugyldig biometrisk innstilling", "Biometri er ikke aktiv", "Uautorisert bruker i domenet",
              "Opplisting av biometriske enheter mislyktes", "OK", "Autentisering",
              "Velg biometrisk enhet, klikk OK og dra fingeren over sensoren", "Passkode er ikke aktivert"],
    "pl": ["Platforma nieobsługiwana", "Brak błędu", "Uprawnienie biometryczne nie jest włączone",
           "Biometria niedostępna", "Biometria nieaktywowana", "Zaloguj się", "Anuluj",
           "Potwierdź odcisk palca, aby kontynuować", "Dotknij czujnika",
           "Nie rozpoznano odcisku palca. Spróbuj ponownie", "Rozpoznano odcisk palca",
           "Nieprawidłowe ustawienie biometryczne", "Biometria nie jest aktywna", "Nieautoryzowany użytkownik w domenie",
           "Nie udało się wyliczyć urządzeń biometrycznych", "OK", "Uwierzytelnianie",
           "Wybierz urządzenie biometryczne, kliknij OK i przesuń palcem po czujniku", "Kod dostępu nie jest aktywny"],
    "ru": ["Платформа не поддерживается", "Нет ошибок", "Разрешение на биометрию не включено",
           "Биометрия недоступна", "Биометрия не активирована", "Вход", "Отмена",
           "Подтвердите отпечаток пальца, чтобы продолжить", "Коснитесь датчика",
           "Отпечаток пальца не распознан. Повторите попытку", "Отпечаток пальца распознан",
           "Недопустимая настройка биометрии", "Биометрия не активна", "Неавторизованный пользователь в домене",
           "Не удалось перечислить биометрические устройства", "ОК", "Проверка подлинности",
           "Выберите биометрическое устройство, нажмите ОК и проведите пальцем по датчику", "Код доступа не активирован"],
    "zh_CN": ["不支持该平台", "无错误", "未启用生物识别权限", "生物识别不可用", "生物识别未激活", "登录", "取消",
              "请确认指纹以继续", "触摸传感器", "无法识别指纹，请重试", "已识别指纹", "生物识别设置无效",
              "生物识别未处于活动状态", "域中的用户未经授权", "枚举生物识别设备失败", "确定", "身份验证",
              "请选择生物识别设备，单击“确定”，然后在传感器上滑动手指", "密码未激活"],
    "zh_TW": ["不支援此平台", "沒有錯誤", "未啟用生物辨識權限", "無法使用生物辨識", "未啟用生物辨識", "登入", "取消",
              "請確認指紋以繼續", "觸碰感應器", "無法辨識指紋，請再試一次", "已辨識指紋", "生物辨識設定無效",
              "生物辨識未啟用", "網域中的使用者未經授權", "列舉生物辨識裝置失敗", "確定", "驗證",
              "請選取生物辨識裝置，按一下「確定」，然後在感應器上滑動手指", "密碼未啟用"],
}


def write(locale):
    translations = T.get(locale)
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<!DOCTYPE TS>',
             f'<TS version="2.1" language="{locale}">', '<context>', '    <name>QObject</name>']
    for i, source in enumerate(SOURCES):
        lines.append('    <message>')
        lines.append(f'        <source>{escape(source)}</source>')
        if translations:
            lines.append(f'        <translation>{escape(translations[i])}</translation>')
        else:
            lines.append('        <translation type="unfinished"></translation>')
        lines.append('    </message>')
    lines += ['</context>', '</TS>', '']
    path = os.path.join("translations", f"CorvalaAuthenticationPlugin_{locale}.ts")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


for locale in LOCALES:
    write(locale)
