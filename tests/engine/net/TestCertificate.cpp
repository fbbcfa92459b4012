/*
 * Makes a P-256 key and a certificate signed with that same key, then writes both as PEM files
 * into the given folder for a TLS server on 127.0.0.1. The public key, names and extensions must
 * all be in place before signing, since the signature covers them.
 */
#include "tests/engine/net/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace fw::test {
namespace {

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension is freed here either way.
bool AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

}  // namespace

bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate* out) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
  if (!key || !cert) return false;
  X509* x = cert.get();
  // The field counts from zero: 2 means version 3, which extensions require.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Valid from an hour ago, so a slightly slow clock still accepts it, until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
  X509_set_pubkey(x, key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Ferrowind test"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  // "hash" digests the public key, so this must follow X509_set_pubkey. Clients that connect by
  // address match the IP entry, not the common name.
  if (!AddExtension(x, NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign") ||
      !AddExtension(x, NID_subject_key_identifier, "hash") ||
      !AddExtension(x, NID_subject_alt_name, "IP:127.0.0.1")) {
    return false;
  }
  if (X509_sign(x, key.get(), EVP_sha256()) == 0) return false;

  // Both paths are filled in before the files are opened, so they are set even if writing fails.
  // The folder must already exist.
  out->certPath = folder + "/cert.pem";
  out->keyPath = folder + "/key.pem";
  FILE* c = std::fopen(out->certPath.c_str(), "w");
  if (!c) return false;
  const bool certOk = PEM_write_X509(c, x) == 1;
  std::fclose(c);
  FILE* k = std::fopen(out->keyPath.c_str(), "w");
  if (!k) return false;
  // No cipher is given, so the key is stored without a passphrase and loads without a prompt.
  const bool keyOk = PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(k);
  return certOk && keyOk;
}

}  // namespace fw::test
