#pragma once

#include "stand_in_server.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTemporaryDir>

namespace vg {

// Throw-away certificates for TLS test runs, made with the openssl command line in a temporary
// directory that goes with this object: an authority the test trusts, a server certificate for
// 127.0.0.1 and localhost signed by it, and a second, unrelated authority with a server
// certificate of its own, which a client that trusts only the first must refuse.
class TestCertificates {
public:
    // Makes every file; false when openssl is missing or fails (errorText() says why).
    bool make();
    QString errorText() const { return m_error; }

    // The trusted authority, PEM file and certificate.
    QString caFile() const;
    QSslCertificate caCertificate() const;
    // For StandInServer::start: signed by the trusted authority.
    StandInServer::TlsFiles serverFiles() const;
    // Signed by the second authority, which nothing trusts.
    StandInServer::TlsFiles untrustedServerFiles() const;
    // The default TLS configuration serving the trusted authority's server certificate, for a
    // test's own Qt server; null when the files do not load.
    QSslConfiguration serverConfiguration() const;

private:
    bool makeAuthority(const QString& name, const QString& subject);
    bool makeServer(const QString& name, const QString& authority);
    bool run(const QStringList& arguments);
    QString path(const QString& file) const;

    QTemporaryDir m_dir;
    QString m_error;
};

// Adds authorities to the process's default TLS configuration (what every HTTP and WebSocket
// client of the process starts from) for the life of this object; the earlier one comes back.
class TrustedAuthorities {
public:
    explicit TrustedAuthorities(const QList<QSslCertificate>& authorities);
    ~TrustedAuthorities();
    TrustedAuthorities(const TrustedAuthorities&) = delete;
    TrustedAuthorities& operator=(const TrustedAuthorities&) = delete;

private:
    QSslConfiguration m_saved;
};

} // namespace vg
