/*
 * Builds a throw-away certificate authority and a server certificate with OpenSSL and writes them
 * as PEM files. MakeCertificates creates a P-256 key and a self-signed authority certificate, then
 * a second key and a server certificate signed by the authority. makeCertificate chooses between
 * the two profiles by whether subject names are given. The authority must be built first, because
 * the server certificate's authority key identifier is taken from the authority's subject key
 * identifier. writePem writes each object into its own file and throws on any failure.
 */
#include "tests/server/TestCertificates.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace tarvello::testserver {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Every set-up failure ends up here as a std::runtime_error naming the step or the file.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("certificate set-up failed: ") + what);
}

KeyPtr makeKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Ties the issuer and the subject to the context so that "hash" and "keyid" values can be
    // worked out from their keys.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Signs `key`'s certificate with `issuerKey`; a null issuer makes it self-signed. Without subject names
// it is an authority's certificate.
CertPtr makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
                        const char* subjectAltNames)
{
    const bool authority = subjectAltNames == nullptr;
    CertPtr cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    // The version field counts from zero, so 2 makes an X.509 v3 certificate, which is needed for
    // the extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour before now, so a clock running slightly behind still accepts it, until
    // seven days after now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tarvello tests"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate names its own subject as the issuer and takes its extension
    // context from itself.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (authority) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, subjectAltNames);
        // "keyid" reads the issuer's subject key identifier, which the authority received through
        // "hash".
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
    }
    // Without an issuer key, the certificate is signed with its own key.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signature");
    return cert;
}

template <typename Write>
void writePem(const std::string& path, Write write)
{
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    check(file != nullptr, path.c_str());
    // PEM_write_X509 and PEM_write_PrivateKey return 1 on success. The file is closed by the
    // unique_ptr on every path, including a throw.
    check(write(file.get()) == 1, path.c_str());
}

}  // namespace

CertificateFiles MakeCertificates(const std::string& folder, const std::string& subjectAltNames)
{
    KeyPtr caKey = makeKey();
    CertPtr ca = makeCertificate(caKey.get(), "Tarvello test authority", 1, nullptr, nullptr, nullptr);
    KeyPtr serverKey = makeKey();
    // The two certificates get serial numbers 1 and 2. Host checks use the subject names, not the
    // common name.
    CertPtr server = makeCertificate(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get(), subjectAltNames.c_str());

    CertificateFiles files{folder + "/ca.pem", folder + "/server.pem", folder + "/server-key.pem"};
    writePem(files.caFile, [&](FILE* f) { return PEM_write_X509(f, ca.get()); });
    writePem(files.certificateFile, [&](FILE* f) { return PEM_write_X509(f, server.get()); });
    writePem(files.keyFile,
             [&](FILE* f) { return PEM_write_PrivateKey(f, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return files;
}

}  // namespace tarvello::testserver
