/*
 * Builds a two-level certificate chain in memory and saves what a local TLS server and its client
 * need. make generates both P-256 keys, self-signs the authority, has it sign the server
 * certificate, then writes the PEM files. The authority's key is never written, so nothing more
 * can be issued under ca.pem once make returns.
 */
#pragma once
// A throw-away certificate authority and a server certificate for 127.0.0.1 and "localhost",
// made at test time with OpenSSL, written as PEM files into a folder: ca.pem, server.pem and
// server-key.pem. Header-only so that any suite can include it.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace testcerts {

struct Files {
    std::string caCertificate;
    std::string serverCertificate;
    std::string serverKey;
};

namespace detail {

inline bool addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    // The context supplies the certificates that a value may refer to: "hash" is computed from the
    // subject's public key, so that key must be set before this is called.
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores its own copy, so this one is freed whether or not the add worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// A null issuer makes the certificate self-signed. The caller owns the result, which is null when
// an extension or the signing fails.
inline X509* makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                             long serial, bool authority) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Starting an hour in the past tolerates a clock slightly behind; the end is seven days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    bool ok = true;
    if (authority) {
        ok = addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             addExtension(cert, signer, NID_subject_key_identifier, "hash");
    } else {
        ok = addExtension(cert, signer, NID_basic_constraints, "CA:FALSE") &&
             addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers every field set above.
    if (!ok || X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) == 0) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

inline bool writeCertificate(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    // fclose runs first so the file is closed even after a failed write, and its result catches
    // errors in flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

inline bool writeKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // With no cipher given, the key is written unencrypted and loads without a passphrase.
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace detail

// Writes the three files into folder (which must exist). False when anything fails.
inline bool make(const std::string& folder, Files& files) {
    files.caCertificate = folder + "/ca.pem";
    files.serverCertificate = folder + "/server.pem";
    files.serverKey = folder + "/server-key.pem";
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca =
        caKey ? detail::makeCertificate(caKey, "zq test authority", nullptr, nullptr, 1, true) : nullptr;
    X509* server =
        ca && serverKey ? detail::makeCertificate(serverKey, "127.0.0.1", ca, caKey, 2, false) : nullptr;
    // Stops at the first failure, so earlier files may remain when make returns false.
    bool ok = server && detail::writeCertificate(files.caCertificate, ca) &&
              detail::writeCertificate(files.serverCertificate, server) &&
              detail::writeKey(files.serverKey, serverKey);
    // The OpenSSL free functions accept null, so this cleanup serves every failure path too.
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return ok;
}

}  // namespace testcerts
