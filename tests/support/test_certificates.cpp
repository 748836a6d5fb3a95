/*
 * Builds two separate certificate chains by running openssl in a temporary directory, and hands
 * them out as file paths or Qt TLS objects. make() has to succeed before the accessors are of use,
 * since they only name or load the files it wrote. Each openssl step goes through run(), which
 * leaves the reason for a failure in m_error. TrustedAuthorities is independent of that: it swaps
 * the process-wide default TLS configuration and puts the saved one back.
 */
#include "test_certificates.h"

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QStandardPaths>

namespace vg {

namespace {

// Applies to each openssl run, not to make() as a whole, which starts six of them.
constexpr int kOpensslLimitMs = 30000;

// Clients match the host they connect to against subjectAltName, so both the address and the name
// are listed.
const char* const kServerExtensions = "basicConstraints=CA:FALSE\n"
                                      "keyUsage=critical,digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\n"
                                      "subjectAltName=IP:127.0.0.1,DNS:localhost\n";

} // namespace

QString TestCertificates::path(const QString& file) const {
    return m_dir.filePath(file);
}

// Runs openssl inside the temporary directory, which is why callers pass bare file names. Success
// means that it started, ended in time and returned 0.
bool TestCertificates::run(const QStringList& arguments) {
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        m_error = QStringLiteral("openssl is not on PATH");
        return false;
    }
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    // openssl reports errors on stderr; merging the channels gets them into the error text below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl, arguments);
    if (!process.waitForFinished(kOpensslLimitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error =
            QStringLiteral("openssl %1 failed: %2")
                .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

// Makes a self-signed authority as name.key and name.pem. With -nodes the key is unencrypted, so
// no step stops to ask for a passphrase.
bool TestCertificates::makeAuthority(const QString& name, const QString& subject) {
    return run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", name + ".key", "-out", name + ".pem", "-days", "2", "-subj", subject, "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool TestCertificates::makeServer(const QString& name, const QString& authority) {
    if (!run({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
              name + ".key", "-out", name + ".csr", "-subj", "/CN=127.0.0.1"}))
        return false;
    QFile extensions(path(name + ".ext"));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write(kServerExtensions) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return false;
    }
    // Flushes the text to disk before openssl, a separate process, reads the file.
    extensions.close();
    return run({"x509", "-req", "-in", name + ".csr", "-CA", authority + ".pem", "-CAkey", authority + ".key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"});
}

bool TestCertificates::make() {
    m_error.clear();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory: %1").arg(m_dir.errorString());
        return false;
    }
    if (!makeAuthority(QStringLiteral("ca"), QStringLiteral("/CN=Stand-in Test Authority")) ||
        !makeServer(QStringLiteral("server"), QStringLiteral("ca")) ||
        !makeAuthority(QStringLiteral("other_ca"), QStringLiteral("/CN=Unrelated Test Authority")) ||
        !makeServer(QStringLiteral("other_server"), QStringLiteral("other_ca")))
        return false;
    // openssl's exit code does not show that Qt can read the result, so the certificate is loaded
    // once here.
    if (caCertificate().isNull()) {
        m_error = QStringLiteral("the authority's certificate does not load");
        return false;
    }
    return true;
}

QString TestCertificates::caFile() const {
    return path(QStringLiteral("ca.pem"));
}

QSslCertificate TestCertificates::caCertificate() const {
    const QList<QSslCertificate> all = QSslCertificate::fromPath(caFile());
    return all.isEmpty() ? QSslCertificate() : all.first();
}

StandInServer::TlsFiles TestCertificates::serverFiles() const {
    return {path(QStringLiteral("server.pem")), path(QStringLiteral("server.key"))};
}

StandInServer::TlsFiles TestCertificates::untrustedServerFiles() const {
    return {path(QStringLiteral("other_server.pem")), path(QStringLiteral("other_server.key"))};
}

QSslConfiguration TestCertificates::serverConfiguration() const {
    const StandInServer::TlsFiles files = serverFiles();
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(files.certificate);
    QFile keyFile(files.key);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return {};
    // The key type must match the ec keys that makeServer() requests; otherwise the key is null.
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    if (key.isNull())
        return {};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificates.first());
    config.setPrivateKey(key);
    return config;
}

// Extends a copy of the current default, so authorities trusted before stay trusted.
TrustedAuthorities::TrustedAuthorities(const QList<QSslCertificate>& authorities)
    : m_saved(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration trusting = m_saved;
    trusting.addCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

// Restores the whole saved configuration, dropping any change made to the default meanwhile.
// Nested objects must therefore be destroyed in reverse order.
TrustedAuthorities::~TrustedAuthorities() {
    QSslConfiguration::setDefaultConfiguration(m_saved);
}

} // namespace vg
