#pragma once

#include "Brannox/Foundation/UserDefaults.h"
#include "Brannox/Weather/WeatherServiceAccount.h"
#include "tests/Support/Python.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace Tirvelle::Test {

/// A throw-away P-256 key (made by python3's cryptography module) in a 0600 file, and an
/// account that uses it; `publicKey` verifies what it signs.
class WeatherTestAccount
{
public:
    WeatherTestAccount()
    {
        const QJsonObject keys = QJsonDocument::fromJson(runPython(QStringLiteral(R"(
import json
from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import ec
key = ec.generate_private_key(ec.SECP256R1())
private = key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                            serialization.NoEncryption()).decode()
public = key.public_key().public_bytes(serialization.Encoding.PEM,
                                       serialization.PublicFormat.SubjectPublicKeyInfo).decode()
print(json.dumps({"private": private, "public": public}))
)"))
                                                             .toUtf8())
                                     .object();
        // Run together on one line, as the service hands keys out.
        privateKey = keys.value("private").toString().remove(u'\n').toUtf8();
        publicKey = keys.value("public").toString();
        account.teamId = QStringLiteral("TEAM012345");
        account.keyId = QStringLiteral("KEY0123456");
        account.keyFile = m_directory.filePath(QStringLiteral("weather.p8"));
        writeKey(privateKey, QFile::ReadOwner | QFile::WriteOwner);
    }

    void writeKey(const QByteArray& pem, QFile::Permissions permissions)
    {
        QFile file(account.keyFile);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(pem);
        file.close();
        file.setPermissions(permissions);
    }

    /// Writes the account into a settings store, as a user does.
    void store(Brannox::UserDefaults& settings) const
    {
        using Brannox::WeatherServiceAccount;
        settings.setObject(QString(WeatherServiceAccount::kHostKey), account.host);
        settings.setObject(QString(WeatherServiceAccount::kTeamIdKey), account.teamId);
        settings.setObject(QString(WeatherServiceAccount::kKeyIdKey), account.keyId);
        settings.setObject(QString(WeatherServiceAccount::kKeyFileKey), account.keyFile);
    }

    /// The token checked by PyJWT against the public key (expiry not checked): its header,
    /// claims, their JSON texts as sent, and the raw signature's length.
    QJsonObject verify(const QString& token) const
    {
        const QString output = runPython(QStringLiteral(R"(
import base64, json, sys, jwt
token, public = sys.argv[1], sys.argv[2]
def part(text):
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))
header, claims, signature = token.split(".")
decoded = jwt.decode(token, public, algorithms=["ES256"],
                     options={"verify_exp": False, "verify_iat": False, "verify_nbf": False})
print(json.dumps({"header": jwt.get_unverified_header(token), "claims": decoded,
                  "headerText": part(header).decode(), "claimsText": part(claims).decode(),
                  "signatureLength": len(part(signature)), "padded": "=" in token}))
)"),
                                         {token, publicKey});
        const QJsonObject result = QJsonDocument::fromJson(output.toUtf8()).object();
        if (result.isEmpty())
            qWarning().noquote() << output;
        return result;
    }

    Brannox::WeatherServiceAccount account;
    QByteArray privateKey;
    QString publicKey;

private:
    QTemporaryDir m_directory;
};

} // namespace Tirvelle::Test
