// Encrypted OOXML packages: each encrypted fixture decrypts byte for byte to its decrypted twin
// with the right password only; a wrong password and damaged copies are refused with a reason.
#include "grid/excel/OfficeCrypto.h"
#include "ExcelTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <vector>

using namespace grid::excel;

namespace {

using exceltest::fixture;

struct Encrypted {
    const char *file, *password, *twin;
};
const Encrypted kEncrypted[] = {
    {"agile-sha512-Password1234_.xlsx", "Password1234_", "agile-sha512-decrypted.xlsx"},
    {"standard-encryption-tika.xlsx", "tika", "standard-encryption-decrypted.xlsx"},
};

} // namespace

TEST(OfficeCrypto, EncryptedPackagesDecryptToTheirTwinsWithTheRightPasswordOnly) {
    for (const Encrypted &e : kEncrypted) {
        SCOPED_TRACE(e.file);
        EXPECT_TRUE(isEncryptedOoxml(fixture(e.file)));
        QByteArray zip;
        QString reason;
        ASSERT_TRUE(decryptOoxml(fixture(e.file), QString::fromLatin1(e.password), zip, reason)) << reason.toStdString();
        EXPECT_EQ(zip, testsupport::readBytes(fixture(e.twin)));

        QByteArray untouched("before");
        EXPECT_FALSE(decryptOoxml(fixture(e.file), QStringLiteral("wrong"), untouched, reason));
        EXPECT_EQ(reason, QStringLiteral("Senha incorreta"));
        EXPECT_EQ(untouched, QByteArray("before"));
    }
}

TEST(OfficeCrypto, OnlyEncryptedOoxmlContainersAreRecognised) {
    for (const char *name : {"agile-sha512-decrypted.xlsx", "rc4-cryptoapi-Password1234_.xls", "libreoffice-duas-folhas.xls",
                             "no-such-file.xlsx"})
        EXPECT_FALSE(isEncryptedOoxml(fixture(QString::fromLatin1(name)))) << name;
}

// Truncated copies lose the container's sectors; a flipped byte inside an Agile package fails
// its HMAC. (Standard encryption carries no HMAC: there the zip's own checksums catch it.)
TEST(OfficeCrypto, DamagedPackagesAreRefused) {
    for (const Encrypted &e : kEncrypted) {
        SCOPED_TRACE(e.file);
        const QByteArray whole = testsupport::readBytes(fixture(e.file));
        std::vector<QByteArray> damaged{whole.left(whole.size() / 2), whole.left(600)};
        if (QByteArray(e.file).startsWith("agile")) {
            QByteArray flipped = whole;
            flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);
            damaged.push_back(flipped);
        }
        for (const QByteArray &copy : damaged) {
            QByteArray zip("before");
            QString reason;
            EXPECT_FALSE(decryptOoxmlBytes(copy, QString::fromLatin1(e.password), zip, reason)) << copy.size();
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(zip, QByteArray("before"));
        }
    }
}
