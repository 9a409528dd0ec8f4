// Key derivation and verifier checks are ours (ECMA-376 / the binary-format RC4 and XOR rules);
// the hashes, AES, HMAC and RC4 come from OpenSSL. Sizes read from the files are checked before
// they are used to slice or allocate anything.
#define OPENSSL_SUPPRESS_DEPRECATED // the RC4 block cipher of old XLS files has only the low-level API
#include "grid/excel/OfficeCrypto.h"
#include "grid/excel/ByteReader.h"
#include "grid/excel/Ole2.h"

#include <QXmlStreamReader>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rc4.h>
#include <openssl/sha.h>
#include <array>
#include <cstring>
#include <initializer_list>

namespace grid::excel {

namespace {

// ECMA-376 bounds the spin count; a larger one is a hostile file, not a slower password.
constexpr quint32 kMaxSpinCount = 10'000'000;
// The package is decrypted in pieces of this size, each with its own IV. It is a multiple of the
// 16-byte AES block, so only the last piece of a package can be shorter.
constexpr int kSegmentSize = 4096;

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01. The
// key derivations hash these bytes, so the order is part of the result.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The password enters the hashes as bare UTF-16 code units, low byte first, with no byte order
// mark and no terminator: U+00E9 gives E9 00. A character outside the basic plane contributes its
// two surrogates, four bytes in all.
QByteArray utf16le(const QString &s) {
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// Truncates to n bytes or pads with pad up to n.
QByteArray fitTo(QByteArray b, int n, char pad) {
    // Keeps the leading bytes: a 64-byte SHA-512 digest cut to a 32-byte key keeps bytes 0 to 31,
    // while a 20-byte SHA-1 digest stretched to 32 gets 12 pad bytes at its end.
    if (b.size() > n) b.truncate(n);
    else if (b.size() < n) b.append(QByteArray(n - b.size(), pad));
    return b;
}

// Dashes and case are dropped first, so "SHA-512" and "sha512" find the same hash. An unknown name
// gives null, which parseAgile must refuse before the pointer reaches digest or EVP_MD_get_size.
const EVP_MD *hashByName(const QString &name) {
    const QString n = name.toUpper().remove(QLatin1Char('-'));
    if (n == QLatin1String("SHA1")) return EVP_sha1();
    if (n == QLatin1String("SHA256")) return EVP_sha256();
    if (n == QLatin1String("SHA384")) return EVP_sha384();
    if (n == QLatin1String("SHA512")) return EVP_sha512();
    if (n == QLatin1String("MD5")) return EVP_md5();
    return nullptr;
}

// Hashes the parts one after the other, which gives the same digest as hashing them joined but
// without building the joined buffer. md must not be null.
QByteArray digest(const EVP_MD *md, std::initializer_list<QByteArrayView> parts) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md, nullptr);
    for (QByteArrayView p : parts) EVP_DigestUpdate(ctx, p.data(), size_t(p.size()));
    EVP_DigestFinal_ex(ctx, out, &len);
    EVP_MD_CTX_free(ctx);
    return QByteArray(reinterpret_cast<const char *>(out), int(len));
}

// H(n) = hash(le32(n) + H(n-1)), count times: the password key's stretching. A file may ask for
// ten million rounds, so the common hashes run through OpenSSL's plain functions on buffers of
// our own: the EVP interface allocates a context on every initialisation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
template <class Ctx, int (*Init)(Ctx *), int (*Update)(Ctx *, const void *, size_t), int (*Final)(unsigned char *, Ctx *)>
void stretchRounds(unsigned char *buf, int len, quint32 count) {
    // One context on the stack serves all rounds, because Init resets it each time. buf holds the
    // 4-byte counter followed by the len bytes of the running digest, so it needs room for 4 + len
    // bytes, and len must be the digest size of the hash given by the template arguments.
    Ctx c;
    for (quint32 i = 0; i < count; ++i) {
        for (int b = 0; b < 4; ++b) buf[b] = static_cast<unsigned char>(i >> (8 * b));
        Init(&c);
        Update(&c, buf, size_t(4 + len));
        // The new digest lands on top of the previous one, right behind the counter, so the next
        // round finds its input already in place and nothing is copied between rounds.
        Final(buf + 4, &c);
    }
}

// Runs the rounds for both ECMA-376 schemes: decryptAgile passes the file's spin count,
// decryptStandard a fixed 50000. h must be a digest made by the same md. With a count of 0 it
// comes back unchanged.
QByteArray stretch(const EVP_MD *md, QByteArray h, quint32 count) {
    unsigned char buf[4 + EVP_MAX_MD_SIZE];
    const int len = int(h.size());
    // The buffer and the rounds rely on h having exactly the digest size. Any other length is
    // returned untouched instead of being copied into buf.
    if (len != EVP_MD_get_size(md) || len > EVP_MAX_MD_SIZE) return h;
    std::memcpy(buf + 4, h.constData(), size_t(len));
    switch (EVP_MD_get_type(md)) {
    case NID_sha1: stretchRounds<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final>(buf, len, count); break;
    case NID_sha256: stretchRounds<SHA256_CTX, SHA256_Init, SHA256_Update, SHA256_Final>(buf, len, count); break;
    // SHA-384 is SHA-512 with other starting values and a shorter output, so OpenSSL gives both
    // the same context type. Only the 48 bytes of its digest are fed back in each round.
    case NID_sha384: stretchRounds<SHA512_CTX, SHA384_Init, SHA384_Update, SHA384_Final>(buf, len, count); break;
    case NID_sha512: stretchRounds<SHA512_CTX, SHA512_Init, SHA512_Update, SHA512_Final>(buf, len, count); break;
    default:
        // MD5 comes through here, with the same formula as stretchRounds but a new EVP context for
        // each round.
        for (quint32 i = 0; i < count; ++i) h = digest(md, {le32(i), h});
        return h;
    }
    return QByteArray(reinterpret_cast<const char *>(buf + 4), len);
}
#pragma GCC diagnostic pop

// The key length alone picks the AES variant. Null for any length other than 16, 24 or 32 bytes,
// which aesDecrypt turns into an empty result.
const EVP_CIPHER *aesCipher(int keyBytes, bool cbc) {
    switch (keyBytes) {
    case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: return nullptr;
    }
}

// AES decryption without padding; data must be whole blocks. Empty on failure.
QByteArray aesDecrypt(const QByteArray &key, const QByteArray &iv, QByteArrayView data, bool cbc) {
    const EVP_CIPHER *cipher = aesCipher(int(key.size()), cbc);
    // With padding switched off OpenSSL cannot finish on a partial block, so a length that is not
    // a multiple of 16 is refused before anything is allocated.
    if (!cipher || data.size() % 16 != 0) return {};
    QByteArray out(data.size(), Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    // In CBC mode OpenSSL reads a full 16-byte block from iv whatever the array's size, so callers
    // must pass at least that much; decryptAgile does so by fitting each IV to the checked block
    // size. ECB has no IV and gets null.
    bool ok = EVP_DecryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                 cbc ? reinterpret_cast<const unsigned char *>(iv.constData()) : nullptr) == 1;
    // These formats carry the true length elsewhere and do not use PKCS padding. With padding left
    // on, OpenSSL would read the last block as padding and normally fail in the final call.
    ok = ok && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &len,
                                 reinterpret_cast<const unsigned char *>(data.data()), int(data.size())) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // An empty result also comes from empty input, so callers compare the size of what they get
    // with the size they expect rather than testing for emptiness.
    if (!ok) return {};
    return out;
}

// CRYPTO_memcmp takes the same time wherever the first difference lies. It needs equal lengths, so
// the sizes are compared first.
bool sameBytes(QByteArrayView a, QByteArrayView b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// ---- ECMA-376 Agile ----

struct AgileParams {
    // keyData: the package's own cipher
    QByteArray dataSalt;
    // The numbers stay 0 and the hashes null until the XML supplies them. Neither passes the
    // checks at the end of parseAgile, so a missing keyData element ends as unsupported encryption
    // and not as a division by zero in decryptAgile.
    int dataBlockSize = 0, dataKeyBits = 0;
    const EVP_MD *dataHash = nullptr;
    QString dataCipher, dataChaining;
    // dataIntegrity (optional)
    QByteArray hmacKey, hmacValue;
    // the password key encryptor
    bool havePassword = false;
    // Taken from the file, so parseAgile holds it to kMaxSpinCount before stretch runs; it decides
    // how long a single password attempt takes.
    quint32 spinCount = 0;
    QByteArray salt, verifierInput, verifierHash, encryptedKey;
    int blockSize = 0, keyBits = 0;
    const EVP_MD *hash = nullptr;
    QString cipher, chaining;
};

// Collects the attributes in one pass over the XML and judges them only afterwards, so the order
// of the elements does not matter except that an encryptedKey must follow the keyEncryptor it
// belongs to. On false, reason is set and p may be partly filled.
bool parseAgile(QByteArrayView xml, AgileParams &p, QString &reason) {
    QXmlStreamReader r(xml.toByteArray());
    auto b64 = [](const QXmlStreamAttributes &a, const char *name) {
        return QByteArray::fromBase64(a.value(QLatin1String(name)).toLatin1());
    };
    // A missing or malformed number reads as 0. For block size and key bits that value is then
    // refused by aesCbcOk.
    auto num = [](const QXmlStreamAttributes &a, const char *name) {
        return a.value(QLatin1String(name)).toInt();
    };
    bool inPasswordEncryptor = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = r.attributes();
        const auto name = r.name();
        if (name == QLatin1String("keyData")) {
            p.dataSalt = b64(a, "saltValue");
            p.dataBlockSize = num(a, "blockSize");
            p.dataKeyBits = num(a, "keyBits");
            p.dataHash = hashByName(a.value(QLatin1String("hashAlgorithm")).toString());
            p.dataCipher = a.value(QLatin1String("cipherAlgorithm")).toString();
            p.dataChaining = a.value(QLatin1String("cipherChaining")).toString();
        } else if (name == QLatin1String("dataIntegrity")) {
            p.hmacKey = b64(a, "encryptedHmacKey");
            p.hmacValue = b64(a, "encryptedHmacValue");
        } else if (name == QLatin1String("keyEncryptor")) {
            // An encryptedKey element can also sit under a certificate encryptor, where its
            // attributes mean something else. The flag is set anew at each keyEncryptor, so only a
            // key below a password encryptor is read.
            inPasswordEncryptor = a.value(QLatin1String("uri")).endsWith(QLatin1String("/password"));
        } else if (name == QLatin1String("encryptedKey") && inPasswordEncryptor && !p.havePassword) {
            p.havePassword = true;
            p.spinCount = a.value(QLatin1String("spinCount")).toUInt();
            p.salt = b64(a, "saltValue");
            p.blockSize = num(a, "blockSize");
            p.keyBits = num(a, "keyBits");
            p.hash = hashByName(a.value(QLatin1String("hashAlgorithm")).toString());
            p.cipher = a.value(QLatin1String("cipherAlgorithm")).toString();
            p.chaining = a.value(QLatin1String("cipherChaining")).toString();
            p.verifierInput = b64(a, "encryptedVerifierHashInput");
            p.verifierHash = b64(a, "encryptedVerifierHashValue");
            p.encryptedKey = b64(a, "encryptedKeyValue");
        }
    }
    if (r.hasError()) {
        reason = QStringLiteral("Descrição da criptografia danificada");
        return false;
    }
    // Tested before the cipher checks: without a password key those fields are empty, and the user
    // would be told of an unsupported cipher instead of the real reason.
    if (!p.havePassword) {
        reason = QStringLiteral("O arquivo não é protegido por senha (só por certificado), não suportado");
        return false;
    }
    // Both ciphers must pass, the one that wraps the key and the one of the package, since they
    // are described separately and may differ in key size. These limits are what make the key
    // lengths and 16-byte IVs in decryptAgile valid.
    auto aesCbcOk = [](const QString &c, const QString &ch, int bits, int block) {
        return c == QLatin1String("AES") && ch == QLatin1String("ChainingModeCBC") &&
               (bits == 128 || bits == 192 || bits == 256) && block == 16;
    };
    if (!aesCbcOk(p.cipher, p.chaining, p.keyBits, p.blockSize) ||
        !aesCbcOk(p.dataCipher, p.dataChaining, p.dataKeyBits, p.dataBlockSize) || !p.hash || !p.dataHash) {
        reason = QStringLiteral("Criptografia não suportada (só AES-CBC com SHA-1/SHA-2)");
        return false;
    }
    // The password salt also serves as the IV and gives the length of the verifier input, so an
    // empty one would reduce the password check to the hash of nothing.
    if (p.spinCount > kMaxSpinCount || p.salt.isEmpty() || p.dataSalt.isEmpty()) {
        reason = QStringLiteral("Descrição da criptografia inválida");
        return false;
    }
    return true;
}

bool decryptAgile(const QByteArray &info, const QByteArray &package, const QString &password, QByteArray &zip,
                  QString &reason) {
    AgileParams p;
    // The XML begins after 8 bytes, the version and a flags field. decryptOoxmlBytes has made sure
    // that info is at least that long, which sliced requires.
    if (!parseAgile(QByteArrayView(info).sliced(8), p, reason)) return false;

    // The salt goes in before the password. This hash and its stretching are the slow part and are
    // done once; the three keys below each cost only one more digest.
    QByteArray h = digest(p.hash, {p.salt, utf16le(password)});
    h = stretch(p.hash, h, p.spinCount);
    // Each purpose has its own 8-byte constant, so one stretched hash gives unrelated keys for
    // verifier input, verifier hash and file key. With SHA-512 and 256 bits, the 64-byte digest is
    // cut to 32 bytes; with SHA-1, 20 bytes are filled up with twelve 0x36.
    auto keyFor = [&](const char *block) {
        return fitTo(digest(p.hash, {h, QByteArrayView(block, 8)}), p.keyBits / 8, '\x36');
    };
    static const char kVerifierInputBlock[8] = {'\xfe', '\xa7', '\xd2', '\x76', '\x3b', '\x4b', '\x9e', '\x79'};
    static const char kVerifierHashBlock[8] = {'\xd7', '\xaa', '\x0f', '\x6d', '\x30', '\x61', '\x34', '\x4e'};
    static const char kKeyValueBlock[8] = {'\x14', '\x6e', '\x0b', '\xe7', '\xab', '\xac', '\xd0', '\xd6'};
    // The password side uses the salt itself as IV for all three values, unlike the package, whose
    // IVs are hashed from dataSalt.
    const QByteArray iv = fitTo(p.salt, p.blockSize, '\x36');
    const QByteArray input = aesDecrypt(keyFor(kVerifierInputBlock), iv, p.verifierInput, true);
    const QByteArray hashValue = aesDecrypt(keyFor(kVerifierHashBlock), iv, p.verifierHash, true);
    const int hashSize = EVP_MD_get_size(p.hash);
    // The verifier input is as long as the salt, and the stored hash may be followed by filling up
    // to a whole AES block: a 20-byte SHA-1 value takes 32 bytes. Both are cut to their true
    // lengths before comparing. A failed decryption gives an empty array and is reported here as a
    // wrong password too.
    if (input.size() < p.salt.size() || hashValue.size() < hashSize ||
        !sameBytes(digest(p.hash, {input.first(p.salt.size())}), hashValue.first(hashSize))) {
        reason = QStringLiteral("Senha incorreta");
        return false;
    }
    const QByteArray keyValue = aesDecrypt(keyFor(kKeyValueBlock), iv, p.encryptedKey, true);
    if (keyValue.size() < p.dataKeyBits / 8) {
        reason = QStringLiteral("Chave do arquivo danificada");
        return false;
    }
    // From here on the password plays no part: this random file key opens the HMAC fields and the
    // package. It may be followed by block filling, as with a 24-byte key stored in 32 bytes.
    const QByteArray secret = keyValue.first(p.dataKeyBits / 8);
    const int dataHashSize = EVP_MD_get_size(p.dataHash);

    // The package's HMAC (when present) tells a damaged package from a wrong password.
    if (!p.hmacKey.isEmpty() && !p.hmacValue.isEmpty()) {
        static const char kHmacKeyBlock[8] = {'\x5f', '\xb2', '\xad', '\x01', '\x0c', '\xb9', '\xe1', '\xf6'};
        static const char kHmacValueBlock[8] = {'\xa0', '\x67', '\x7f', '\x02', '\xb2', '\x2c', '\x84', '\x33'};
        // The HMAC key and value are encrypted with the file key, but each with its own IV, hashed
        // from the package's salt and a constant of its own.
        auto ivFor = [&](const char *block) {
            return fitTo(digest(p.dataHash, {p.dataSalt, QByteArrayView(block, 8)}), p.dataBlockSize, '\x36');
        };
        const QByteArray hmacKey = aesDecrypt(secret, ivFor(kHmacKeyBlock), p.hmacKey, true);
        const QByteArray hmacValue = aesDecrypt(secret, ivFor(kHmacValueBlock), p.hmacValue, true);
        if (hmacKey.size() < dataHashSize || hmacValue.size() < dataHashSize) {
            reason = QStringLiteral("Verificação de integridade danificada");
            return false;
        }
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macLen = 0;
        // The HMAC runs over the whole stream as stored, the 8-byte length in front included, so
        // it is checked on the encrypted bytes before any of them are decrypted. A change to the
        // length field is found as well.
        HMAC(p.dataHash, hmacKey.constData(), dataHashSize, reinterpret_cast<const unsigned char *>(package.constData()),
             size_t(package.size()), mac, &macLen);
        if (!sameBytes(QByteArrayView(reinterpret_cast<const char *>(mac), macLen), hmacValue.first(dataHashSize))) {
            reason = QStringLiteral("Conteúdo criptografado danificado (verificação de integridade falhou)");
            return false;
        }
    }

    ByteReader pr(package);
    // The stream starts with the length of the plain file; the cipher blocks follow. The length
    // can be smaller than the body because the last block is filled up.
    const quint64 size = pr.u64();
    const qsizetype body = package.size() - 8;
    // The stated length may not exceed the bytes present, and the body must be whole blocks. A
    // body of 10016 bytes is 626 blocks and passes; 10005 is refused.
    if (!pr.ok() || size > quint64(body) || body % p.dataBlockSize != 0) {
        reason = QStringLiteral("Conteúdo criptografado truncado ou danificado");
        return false;
    }
    QByteArray out;
    out.reserve(body);
    // A body of 10016 bytes is read as segments 0, 1 and 2 with 4096, 4096 and 1824 bytes.
    // Chaining starts afresh in each, so one IV for the whole body would garble the first block of
    // every later segment.
    for (qsizetype off = 0, seg = 0; off < body; off += kSegmentSize, ++seg) {
        const qsizetype n = std::min<qsizetype>(kSegmentSize, body - off);
        // The segment number is hashed as four little-endian bytes, counting from 0; the digest is
        // then fitted to the 16-byte block.
        const QByteArray segIv =
            fitTo(digest(p.dataHash, {p.dataSalt, le32(quint32(seg))}), p.dataBlockSize, '\x36');
        const QByteArray plain = aesDecrypt(secret, segIv, QByteArrayView(package).sliced(8 + off, n), true);
        if (plain.size() != n) {
            reason = QStringLiteral("Conteúdo criptografado danificado");
            return false;
        }
        out.append(plain);
    }
    // Drops the filling: with a stated length of 10005 the last 11 of the 10016 bytes go. zip is
    // assigned only now, so a failure above leaves the caller's array as it was.
    out.truncate(qsizetype(size));
    zip = std::move(out);
    return true;
}

// ---- ECMA-376 Standard ----

bool decryptStandard(const QByteArray &info, const QByteArray &package, const QString &password, QByteArray &zip,
                     QString &reason) {
    ByteReader r(info);
    r.skip(4); // version
    const quint32 flags = r.u32();
    const quint32 headerSize = r.u32();
    // The header size counts from here, not from the start of the stream, so this position is kept
    // to find the verifier that follows the header.
    const qsizetype headerStart = r.pos();
    r.skip(8); // flags again, size extra
    const quint32 algId = r.u32();
    r.u32(); // hash algorithm: SHA-1 is the only one defined
    quint32 keyBits = r.u32();
    // Five fields, 20 bytes, of the header have been read by now, and the rest must also lie in
    // the stream. A header size of 140 asks for 120 more bytes.
    if (!r.ok() || !r.has(qsizetype(headerSize) - (r.pos() - headerStart))) {
        reason = QStringLiteral("Descrição da criptografia danificada");
        return false;
    }
    // Jumps over the rest of the header, which is of variable length, by its stated size rather
    // than by reading it.
    r.seek(headerStart + qsizetype(headerSize));
    const quint32 saltSize = r.u32();
    const QByteArray salt = r.bytes(saltSize == 16 ? 16 : -1);
    const QByteArray encVerifier = r.bytes(16);
    r.u32(); // verifier hash size (20)
    // The SHA-1 hash has 20 bytes, but AES stores whole blocks, hence 32 here. The last 12 are
    // ignored in the comparison.
    const QByteArray encVerifierHash = r.bytes(32);
    constexpr quint32 fAES = 0x20;
    if (!r.ok()) {
        reason = QStringLiteral("Descrição da criptografia danificada");
        return false;
    }
    // The algorithm id only has to be one of three; the key length used below comes from keyBits,
    // not from the id.
    if (!(flags & fAES) || algId < 0x660E || algId > 0x6610) {
        reason = QStringLiteral("Criptografia não suportada (só AES)");
        return false;
    }
    if (keyBits == 0) keyBits = 128;
    if (keyBits != 128 && keyBits != 192 && keyBits != 256) {
        reason = QStringLiteral("Tamanho de chave não suportado");
        return false;
    }
    const EVP_MD *sha1 = EVP_sha1();
    QByteArray h = digest(sha1, {salt, utf16le(password)});
    // This scheme has no spin count in the file: the number of rounds is fixed, and changing it
    // would make correct passwords fail.
    h = stretch(sha1, h, 50000);
    // Block number 0 is hashed in once after the rounds. The whole package uses this one key, so
    // no other block number occurs.
    h = digest(sha1, {h, le32(0)});
    // The 20 hash bytes are mixed into the front of two 64-byte blocks; the remaining 44 bytes
    // keep their constant. The two digests joined give 40 bytes, enough for the longest key: 256
    // bits take 20 bytes from the first and 12 from the second.
    QByteArray b1(64, '\x36'), b2(64, '\x5c');
    for (int i = 0; i < h.size(); ++i) {
        b1[i] = char(b1[i] ^ h[i]);
        b2[i] = char(b2[i] ^ h[i]);
    }
    const QByteArray key = (digest(sha1, {b1}) + digest(sha1, {b2})).first(int(keyBits / 8));
    const QByteArray verifier = aesDecrypt(key, {}, encVerifier, false);
    const QByteArray verifierHash = aesDecrypt(key, {}, encVerifierHash, false);
    // The verifier is hashed whole, all 16 bytes. Both sizes are checked first, as first(20) needs
    // a successful decryption.
    if (verifier.size() != 16 || verifierHash.size() != 32 ||
        !sameBytes(digest(sha1, {verifier}), verifierHash.first(20))) {
        reason = QStringLiteral("Senha incorreta");
        return false;
    }
    ByteReader pr(package);
    const quint64 size = pr.u64();
    // Trailing bytes that do not fill a block are left out instead of refused: 1000 bytes after
    // the length give a body of 992. A stated length above 992 then counts as truncated.
    const qsizetype body = (package.size() - 8) / 16 * 16;
    if (!pr.ok() || size > quint64(body)) {
        reason = QStringLiteral("Conteúdo criptografado truncado ou danificado");
        return false;
    }
    // ECB blocks do not depend on each other, so the body is decrypted in one call without
    // segments or IVs.
    QByteArray plain = aesDecrypt(key, {}, QByteArrayView(package).sliced(8, body), false);
    if (plain.size() != body) {
        reason = QStringLiteral("Conteúdo criptografado danificado");
        return false;
    }
    plain.truncate(qsizetype(size));
    zip = std::move(plain);
    return true;
}

// info and package receive the names of the two streams, not their contents; the caller reads them
// through ole, which stays open for that. An OLE2 file without both streams, such as an ordinary
// XLS, fails here.
bool openEncryptedPackage(const QByteArray &file, Ole2File &ole, QString &info, QString &package, QString &reason) {
    if (!ole.open(file, reason)) return false;
    info = ole.findStream(QStringLiteral("EncryptionInfo"));
    package = ole.findStream(QStringLiteral("EncryptedPackage"));
    if (info.isEmpty() || package.isEmpty()) {
        reason = QStringLiteral("O arquivo não é uma pasta Excel 2007 protegida por senha");
        return false;
    }
    return true;
}

// ---- XLS: RC4 (1.1), RC4 CryptoAPI and XOR obfuscation ----

constexpr int kRc4BlockSize = 1024;

// RC4 re-keyed every 1024 bytes of the stream; the block key comes from the subclass.
class Rc4Decrypter : public XlsDecrypter {
public:
    // The keystream belongs to positions in the stream, not to calls: pos must be the true stream
    // position of data, and bytes the caller leaves plain still use up keystream. Ten bytes at
    // position 1020 take four from block 0, then a new key and six from block 1.
    void decrypt(qint64 pos, int, char *data, int size) override {
        auto *p = reinterpret_cast<unsigned char *>(data);
        while (size > 0) {
            const qint64 block = pos / kRc4BlockSize;
            const int offset = int(pos % kRc4BlockSize);
            // RC4 can only run forward, so stepping back within a block means starting that block
            // again from its key. Reading on in the same block keeps the state and avoids a new
            // key setup.
            if (block != block_ || offset < offset_) {
                const QByteArray k = blockKey(quint32(block));
                RC4_set_key(&rc4_, int(k.size()), reinterpret_cast<const unsigned char *>(k.constData()));
                block_ = block;
                offset_ = 0;
            }
            unsigned char skip[kRc4BlockSize];
            // Advances the keystream over the bytes between the last call and this one; the output
            // is thrown away. After a call that ended at offset 40, data at offset 100 skips 60
            // bytes.
            if (offset > offset_) RC4(&rc4_, size_t(offset - offset_), skip, skip);
            const int n = std::min(size, kRc4BlockSize - offset);
            RC4(&rc4_, size_t(n), p, p);
            // May reach 1024 at the end of a block. The next byte then lies in another block, so
            // the test above sets a new key.
            offset_ = offset + n;
            p += n;
            pos += n;
            size -= n;
        }
    }
    virtual QByteArray blockKey(quint32 block) const = 0;

protected:
    // Decrypts verifier and hash with block 0's key (one keystream over both) and compares.
    bool verify(const QByteArray &encVerifier, const QByteArray &encHash, const EVP_MD *md, int hashSize) const {
        const QByteArray k = blockKey(0);
        RC4_KEY key;
        RC4_set_key(&key, int(k.size()), reinterpret_cast<const unsigned char *>(k.constData()));
        QByteArray v = encVerifier, h = encHash;
        RC4(&key, size_t(v.size()), reinterpret_cast<unsigned char *>(v.data()), reinterpret_cast<unsigned char *>(v.data()));
        RC4(&key, size_t(h.size()), reinterpret_cast<unsigned char *>(h.data()), reinterpret_cast<unsigned char *>(h.data()));
        return h.size() >= hashSize && sameBytes(digest(md, {v}), h.first(hashSize));
    }

private:
    RC4_KEY rc4_{};
    // No block is keyed yet. Stream positions are not negative, so the first decrypt call differs
    // from -1 and sets the key.
    qint64 block_ = -1;
    int offset_ = 0;
};

class Rc4Md5Decrypter : public Rc4Decrypter {
public:
    Rc4Md5Decrypter(const QString &password, const QByteArray &salt) {
        // Only 5 bytes of the password's digest are kept. They are joined with the 16-byte salt,
        // 21 bytes, and repeated 16 times to 336 bytes, whose digest is cut to 5 bytes again.
        const QByteArray h0 = digest(EVP_md5(), {utf16le(password)}).first(5);
        QByteArray buf;
        for (int i = 0; i < 16; ++i) buf += h0 + salt;
        base_ = digest(EVP_md5(), {buf}).first(5);
    }
    bool check(const QByteArray &v, const QByteArray &h) const { return verify(v, h, EVP_md5(), 16); }
    // Hashes the 5 base bytes and the 4-byte block number; all 16 bytes of the digest are the RC4
    // key, although it varies only with those 5 bytes and the block.
    QByteArray blockKey(quint32 block) const override { return digest(EVP_md5(), {base_, le32(block)}); }

private:
    QByteArray base_;
};

// Here the salted hash is made once, without stretching, and the block number is hashed in for
// each block. keyBits must be a multiple of 8 no greater than 160, the size of a SHA-1 digest;
// create allows 40 to 128.
class Rc4CryptoApiDecrypter : public Rc4Decrypter {
public:
    Rc4CryptoApiDecrypter(const QString &password, const QByteArray &salt, int keyBits)
        : h0_(digest(EVP_sha1(), {salt, utf16le(password)})), keyBits_(keyBits) {}
    bool check(const QByteArray &v, const QByteArray &h) const { return verify(v, h, EVP_sha1(), 20); }
    QByteArray blockKey(quint32 block) const override {
        const QByteArray h = digest(EVP_sha1(), {h0_, le32(block)});
        // A 40-bit key is used as a 128-bit key of five bytes and eleven zeros.
        if (keyBits_ == 40) return h.first(5) + QByteArray(11, '\0');
        return h.first(keyBits_ / 8);
    }

private:
    QByteArray h0_;
    int keyBits_;
};

// XOR obfuscation: a 16-byte array derived from a password of at most 15 single-byte characters.
class XorDecrypter : public XlsDecrypter {
public:
    // Takes the low byte of each character, or the high byte when the low one is zero: U+00E9
    // gives E9, U+0100 gives 01. Characters past the fifteenth are ignored, which keeps the result
    // within the tables of key and the padding of the constructor.
    static QByteArray passwordBytes(const QString &password) {
        QByteArray b;
        for (QChar c : password.left(15)) {
            const ushort u = c.unicode();
            b.append(char((u & 0xFF) ? (u & 0xFF) : (u >> 8)));
        }
        return b;
    }
    static quint16 key(const QByteArray &pw) {
        static const quint16 initial[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                            0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
        static const quint16 matrix[105] = {
            0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09, 0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF,
            0x2BBF, 0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0, 0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750,
            0x6EA0, 0xDD40, 0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5, 0x6F45, 0xDE8A, 0xAD35, 0x4A4B,
            0x9496, 0x390D, 0x721A, 0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9, 0x47D3, 0x8FA6, 0x0F6D,
            0x1EDA, 0x3DB4, 0x7B68, 0xF6D0, 0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC, 0x45A0, 0x8B40,
            0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10, 0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, 0x76B4,
            0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C, 0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD,
            0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC, 0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462,
            0x48C4};
        if (pw.isEmpty()) return 0;
        // The start value depends on the length, so pw must have 1 to 15 bytes here.
        quint16 k = initial[pw.size() - 1];
        // Starts at the last matrix entry, 104, and goes backwards with the password, seven
        // entries per character; 15 characters use exactly all 105. For the single byte 0x41, bits
        // 6 and 0 pick entries 104 and 98: 0xE1F0 ^ 0x48C4 ^ 0x1021 = 0xB915.
        int element = 0x68;
        for (int i = int(pw.size()) - 1; i >= 0; --i) {
            unsigned ch = quint8(pw[i]);
            for (int j = 0; j < 7; ++j) {
                // Tests bits 6 down to 0, so the top bit of a password byte has no effect on the
                // key. The entry is stepped past whether the bit is set or not.
                if (ch & 0x40) k ^= matrix[element];
                ch <<= 1;
                --element;
            }
        }
        return k;
    }
    static quint16 verifier(const QByteArray &pw) {
        quint16 v = 0;
        // The length goes in front and, as the loop runs from the end, is mixed in last.
        QByteArray all = char(pw.size()) + pw;
        for (int i = int(all.size()) - 1; i >= 0; --i) {
            const quint16 high = (v & 0x4000) ? 1 : 0;
            // Turns v left by one within 15 bits, bit 14 coming back as bit 0. For the byte 0x41:
            // v is 0x41, then turned to 0x82 and mixed with the length 1 to 0x83, and the final
            // constant gives 0xCEC8.
            v = quint16(((v << 1) & 0x7FFF) | high);
            v ^= quint8(all[i]);
        }
        return v ^ 0xCE4B;
    }
    // The password padded to 16 bytes, each byte mixed with one byte of the key and turned.
    XorDecrypter(const QByteArray &pw, quint16 k) {
        static const quint8 pad[15] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                       0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
        for (int i = 0; i < 16; ++i) {
            quint8 b = i < pw.size() ? quint8(pw[i]) : pad[i - pw.size()];
            // Even positions take the low byte of the key, odd ones the high byte. With key 0xB915
            // the first byte 0x41 becomes 0x54, and turning it left by two bits gives 0x51.
            b ^= (i & 1) ? quint8(k >> 8) : quint8(k & 0xFF);
            array_[std::size_t(i)] = quint8((b << 2) | (b >> 6));
        }
    }
    void decrypt(qint64 pos, int recordSize, char *data, int size) override {
        // The array position of a record's bytes counts from the end of its data.
        qint64 index = pos + recordSize;
        for (int i = 0; i < size; ++i, ++index) {
            const quint8 b = quint8(data[i]);
            // Each byte is turned left by three bits before the XOR, 0x81 becoming 0x0C; the other
            // way round gives different bytes. No state is kept between calls, so records can be
            // decrypted in any order.
            const quint8 rotated = quint8((b << 3) | (b >> 5));
            data[i] = char(rotated ^ array_[std::size_t(index % 16)]);
        }
    }

private:
    std::array<quint8, 16> array_{};
};

} // namespace

// Needs no password and looks only for the two streams. True does not promise that decryptOoxml
// can open the file, as the encryption version is not read here, and the reason for a false is
// dropped.
bool isEncryptedOoxml(const QString &path) {
    QByteArray file;
    QString reason, info, package;
    if (!readWholeFile(path, file, reason) || !hasOle2Signature(file)) return false;
    Ole2File ole;
    return openEncryptedPackage(file, ole, info, package, reason);
}

bool decryptOoxml(const QString &path, const QString &password, QByteArray &zip, QString &reason) {
    QByteArray file;
    if (!readWholeFile(path, file, reason)) return false;
    return decryptOoxmlBytes(file, password, zip, reason);
}

bool decryptOoxmlBytes(const QByteArray &file, const QString &password, QByteArray &zip, QString &reason) {
    Ole2File ole;
    QString infoName, packageName;
    if (!openEncryptedPackage(file, ole, infoName, packageName, reason)) return false;
    QByteArray info, package;
    if (!ole.readStream(infoName, info, reason) || !ole.readStream(packageName, package, reason)) return false;
    ByteReader r(info);
    const quint16 major = r.u16(), minor = r.u16();
    // decryptAgile slices off the first 8 bytes without a check of its own, so the length is made
    // sure of here.
    if (!r.ok() || info.size() < 8) {
        reason = QStringLiteral("Descrição da criptografia danificada");
        return false;
    }
    // The version pair picks the scheme: 4.4 is the XML description, 3.2 and 4.2 the binary one.
    // Others are refused with their numbers in the message.
    if (major == 4 && minor == 4) return decryptAgile(info, package, password, zip, reason);
    if ((major == 3 || major == 4) && minor == 2) return decryptStandard(info, package, password, zip, reason);
    reason = QStringLiteral("Versão de criptografia %1.%2 não suportada").arg(major).arg(minor);
    return false;
}

std::unique_ptr<XlsDecrypter> XlsDecrypter::create(const QByteArray &filePass, const QString &password,
                                                   QString &reason, Failure &failure) {
    ByteReader r(filePass);
    const quint16 type = r.u16();
    // Damaged is the outcome until something else is known, so the returns for a short record need
    // not set it. Each other exit sets failure itself, and None goes only with a decrypter that
    // has passed its password check.
    failure = Failure::Damaged;
    if (!r.ok()) {
        reason = QStringLiteral("Registro de senha danificado");
        return nullptr;
    }
    auto wrong = [&] {
        failure = Failure::WrongPassword;
        reason = QStringLiteral("Senha incorreta");
        return nullptr;
    };
    if (type == 0) {
        const quint16 key = r.u16(), verifier = r.u16();
        if (!r.ok()) {
            reason = QStringLiteral("Registro de senha danificado");
            return nullptr;
        }
        const QByteArray pw = XorDecrypter::passwordBytes(password);
        // The record stores both values, and both must match. The verifier has only 16 bits, so
        // other passwords can share it; the key comparison rules out more of them and confirms the
        // value the XOR array is built from.
        if (pw.isEmpty() || XorDecrypter::verifier(pw) != verifier || XorDecrypter::key(pw) != key) return wrong();
        failure = Failure::None;
        return std::make_unique<XorDecrypter>(pw, key);
    }
    if (type != 1) {
        failure = Failure::Unsupported;
        reason = QStringLiteral("Criptografia de planilha XLS não suportada");
        return nullptr;
    }
    const quint16 major = r.u16(), minor = r.u16();
    if (major == 1 && minor == 1) {
        const QByteArray salt = r.bytes(16), v = r.bytes(16), h = r.bytes(16);
        if (!r.ok()) {
            reason = QStringLiteral("Registro de senha danificado");
            return nullptr;
        }
        // The decrypter is built first and checked afterwards, because verify calls the virtual
        // blockKey, which needs the finished object.
        auto d = std::make_unique<Rc4Md5Decrypter>(password, salt);
        if (!d->check(v, h)) return wrong();
        failure = Failure::None;
        return d;
    }
    if ((major == 2 || major == 3 || major == 4) && minor == 2) {
        r.u32(); // flags
        const quint32 headerSize = r.u32();
        const qsizetype headerStart = r.pos();
        r.skip(8);
        const quint32 algId = r.u32();
        r.u32();
        quint32 keyBits = r.u32();
        // The size comes from the file, so it is capped before it becomes a position; the reader's
        // state is checked after the remaining fields.
        r.seek(headerStart + qsizetype(std::min<quint32>(headerSize, 0x10000)));
        const quint32 saltSize = r.u32();
        const QByteArray salt = r.bytes(saltSize == 16 ? 16 : -1), v = r.bytes(16);
        r.u32();
        // RC4 is a stream cipher and needs no whole blocks, so the SHA-1 hash is stored in its
        // bare 20 bytes, where decryptStandard reads 32.
        const QByteArray h = r.bytes(20);
        if (!r.ok()) {
            reason = QStringLiteral("Registro de senha danificado");
            return nullptr;
        }
        // A key size of 0 stands for 40 bits here, where decryptStandard takes it as 128. The
        // replacement has to come before the range check, which would refuse 0.
        if (keyBits == 0) keyBits = 40;
        if (algId != 0x6801 || keyBits < 40 || keyBits > 128 || keyBits % 8 != 0) {
            failure = Failure::Unsupported;
            reason = QStringLiteral("Criptografia de planilha XLS não suportada");
            return nullptr;
        }
        auto d = std::make_unique<Rc4CryptoApiDecrypter>(password, salt, int(keyBits));
        if (!d->check(v, h)) return wrong();
        failure = Failure::None;
        return d;
    }
    failure = Failure::Unsupported;
    reason = QStringLiteral("Versão de criptografia XLS %1.%2 não suportada").arg(major).arg(minor);
    return nullptr;
}

} // namespace grid::excel
