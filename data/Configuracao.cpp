#include "data/Configuracao.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString ArquivoConfiguracao() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Morvadel/Morvadel.conf");
}

Configuracao LeConfiguracao() {
    const QString path = ArquivoConfiguracao();
    const QSettings settings(path, QSettings::IniFormat);
    Configuracao c{
        settings.value(QStringLiteral("Connection/DriverID"), QStringLiteral("Ora")).toString(),
        settings.value(QStringLiteral("Connection/Password")).toString(),
        settings.value(QStringLiteral("Codificacao/Chave")).toString()};

    const auto exposed = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if ((!c.password.isEmpty() || !c.chave.isEmpty()) && (QFileInfo(path).permissions() & exposed))
        throw Exception(QStringLiteral("The settings file %1 holds a password but can be read by "
                                       "group or others; allow only its owner: chmod 600 %1")
                            .arg(path));
    return c;
}
