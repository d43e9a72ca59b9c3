#!/usr/bin/env bash
# Makes, in the given folder, the certificates of the TLS tests: a test CA, a server certificate
# for localhost/127.0.0.1, one for another name, an expired one, and one from an unrelated CA.
# Everything is made fresh for each run; no key is kept in the repository.
set -euo pipefail
out=${1:?usage: make_test_pki.sh <folder>}
mkdir -p "$out"
cd "$out"

key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }

ca() { # name, subject
  key "$1.key"
  openssl req -x509 -new -key "$1.key" -out "$1.pem" -days 2 -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

leaf() { # name, common name, subject alternative names, issuing CA, days
  key "$1.key"
  openssl req -new -key "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
  printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$4.pem" -CAkey "$4.key" -CAcreateserial -out "$1.pem" \
    -days "$5" -extfile "$1.ext" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}

ca test-ca "Tolva Test CA"
ca other-ca "Unrelated Test CA"
leaf server localhost "DNS:localhost,IP:127.0.0.1" test-ca 2
leaf wrong-name wrong.invalid "DNS:wrong.invalid" test-ca 2
leaf expired localhost "DNS:localhost,IP:127.0.0.1" test-ca -1
leaf unrelated localhost "DNS:localhost,IP:127.0.0.1" other-ca 2
