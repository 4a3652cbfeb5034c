/*
 * Builds an EC P-256 authority and a server certificate issued by it, all in memory, and returns
 * both with the authority's certificate as PEM text. The two certificates start from the same
 * helper, then get an issuer name and extensions, and are signed last, because a signature covers
 * only what is already set. Both are signed with the authority's key, which is freed on return, so
 * nothing more can be issued under that authority. When a group of steps fails, one OpenSSL error
 * is logged and the smart pointers release what was made so far.
 */
#include "support/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include "platform/engine/Log.h"

namespace testsupport {

namespace {

// The context names the certificates OpenSSL reads when a value has to be computed: "hash" needs
// the subject's public key, "keyid:always" the issuer's key identifier. A self-signed certificate
// passes itself as issuer.
bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the call succeeded.
    X509_EXTENSION_free(ext);
    return ok;
}

bool SetRandomSerial(X509* cert) {
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_new(), &BN_free);
    if (!bn || BN_rand(bn.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) return false;
    // X509_get_serialNumber returns the certificate's own field, so the conversion writes the
    // number in place.
    return BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert)) != nullptr;
}

// A v3 certificate for `key` named `commonName`; signed later by the issuer.
X509Ptr NewCertificate(EVP_PKEY* key, const char* commonName) {
    X509Ptr cert(X509_new());
    // X.509 versions count from zero: 2 means v3, the version that allows extensions.
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !SetRandomSerial(cert.get())) return nullptr;
    // An hour back, so that a slightly different clock on the client side does not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    if (X509_set_pubkey(cert.get(), key) != 1) return nullptr;
    // The name belongs to the certificate; the entry is added in place and nothing is freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) != 1)
        return nullptr;
    return cert;
}

void LogOpenSslError(const char* step) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    engine::LogError("test certificates: {} failed: {}", step, text);
}

}  // namespace

std::optional<TestCertificates> MakeTestCertificates() {
    PkeyPtr caKey(EVP_EC_gen("P-256"));
    PkeyPtr serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        LogOpenSslError("key generation");
        return std::nullopt;
    }

    X509Ptr ca = NewCertificate(caKey.get(), "Tzorvanimelka test authority");
    // The issuer is its own subject, which makes this certificate self-signed. X509_sign returns
    // the signature's size, so 0 is the failure value.
    if (!ca || X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) != 1 ||
        !AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0) {
        LogOpenSslError("authority certificate");
        return std::nullopt;
    }

    X509Ptr server = NewCertificate(serverKey.get(), "127.0.0.1");
    // The authority key identifier is copied from the authority's subject key identifier, so the
    // authority must be complete before this block runs.
    if (!server || X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) != 1 ||
        !AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature") ||
        !AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
        !AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash") ||
        !AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") ||
        X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0) {
        LogOpenSslError("server certificate");
        return std::nullopt;
    }

    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || PEM_write_bio_X509(bio.get(), ca.get()) != 1) {
        LogOpenSslError("PEM encoding");
        return std::nullopt;
    }
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero: the length is
    // needed, and the text must be copied while the BIO lives.
    const long len = BIO_get_mem_data(bio.get(), &data);

    TestCertificates out;
    out.caPem.assign(data, static_cast<std::size_t>(len));
    out.caCert = std::move(ca);
    out.serverCert = std::move(server);
    out.serverKey = std::move(serverKey);
    return out;
}

}  // namespace testsupport
