#pragma once
// A self-signed TLS certificate made on the spot for the web request tests. It names
// only the address 127.0.0.1, so "localhost" does not match it.
#include <string>

namespace fw::test {

struct TestCertificate {
  std::string certPath;  // PEM certificate, also usable as the CA file.
  std::string keyPath;   // PEM private key.
};

// Writes a fresh P-256 key and certificate into `folder`. False on any failure.
bool MakeSelfSignedCertificate(const std::string& folder, TestCertificate* out);

}  // namespace fw::test
