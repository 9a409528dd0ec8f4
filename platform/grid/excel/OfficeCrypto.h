// Office file encryption: ECMA-376 Agile and Standard encryption of OOXML packages, and the
// RC4 (plain and CryptoAPI) encryption and XOR obfuscation of XLS workbook streams. A password
// is checked through the file's verifier before anything is decrypted; a wrong one is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace grid::excel {

// True when path is an OLE2 container holding an encrypted OOXML package (EncryptionInfo and
// EncryptedPackage streams), as opposed to a plain OOXML zip, an XLS or any other file.
bool isEncryptedOoxml(const QString &path);

// Decrypts the package of an encrypted OOXML file into the bytes of its zip. False with a reason
// (wrong password, unsupported encryption, damaged or foreign file); zip is untouched then.
bool decryptOoxml(const QString &path, const QString &password, QByteArray &zip, QString &reason);
// The same over the bytes of the file.
bool decryptOoxmlBytes(const QByteArray &file, const QString &password, QByteArray &zip, QString &reason);

// The password Excel applies to a workbook that is protected against writing only; a reader
// tries it first, so such files open without asking.
inline constexpr const char *kXlsDefaultPassword = "VelvetSweatshop";

// The decryption an XLS workbook stream's FILEPASS record announces.
class XlsDecrypter {
public:
    enum class Failure { None, WrongPassword, Unsupported, Damaged };
    virtual ~XlsDecrypter() = default;
    // Null with a reason and the kind of failure when the password does not match the record's
    // verifier, the method is unknown or the record is short.
    static std::unique_ptr<XlsDecrypter> create(const QByteArray &filePass, const QString &password,
                                                QString &reason, Failure &failure);
    // Decrypts size bytes in place; pos is the stream offset of data[0], recordSize the size
    // of the record the bytes belong to (the XOR key position depends on it).
    virtual void decrypt(qint64 pos, int recordSize, char *data, int size) = 0;
};

} // namespace grid::excel
