#pragma once
// A throw-away certificate authority and a server certificate it signs for 127.0.0.1 / localhost,
// made in memory for the local test back end. Nothing of it is ever stored in the repository.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

struct TestCertificates {
    std::string caPem;  // the authority's certificate, for the client's CA file
    X509Ptr caCert;
    X509Ptr serverCert;  // subjectAltName IP:127.0.0.1 and DNS:localhost, valid for a day
    PkeyPtr serverKey;   // EC P-256
};

// nullopt (with the OpenSSL error logged) if any step fails.
std::optional<TestCertificates> MakeTestCertificates();

}  // namespace testsupport
