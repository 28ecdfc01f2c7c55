/*
 * Finds the PostgreSQL server described by a state file of KEY=value lines, whose path is in
 * PHARMACY_PRIVATE_PG. privateServer turns that file into a socket, port and log path, from which
 * superuser builds a connection string, while run passes the same file to a script.
 * usePrivateServer puts the string into PHARMACY_TEST_PG, so it must be called before that
 * variable is read.
 */
#include "tests/support/PrivateServer.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace testsupport {

QString PrivateServer::superuser(const QString& database) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=postgres").arg(socket).arg(port).arg(database);
}

bool PrivateServer::run(const QString& command) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(PHARMACY_PG_PRIVATE_SCRIPT), command, state});
    // False also after two minutes without an end, or after a crash, when the exit code means
    // nothing.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// `why` is written without a check on each failure, so it must not be null.
std::optional<PrivateServer> privateServer(QString* why) {
    const QString state = qEnvironmentVariable("PHARMACY_PRIVATE_PG");
    if (state.isEmpty()) {
        *why = QStringLiteral(
            "PHARMACY_PRIVATE_PG is not set (run it through ctest, whose fixture starts the "
            "server)");
        return std::nullopt;
    }
    QFile f(state);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("the private server's state %1 cannot be read").arg(state);
        return std::nullopt;
    }
    PrivateServer s;
    s.state = state;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Split at the first "=", so a value may hold more of them.
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1);
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1).chopped(1);
        if (key == QLatin1String("PRIVATE_PG_UNAVAILABLE")) {
            *why = value;
            return std::nullopt;
        }
        if (key == QLatin1String("PRIVATE_PG_SOCKET")) s.socket = value;
        if (key == QLatin1String("PRIVATE_PG_PORT")) s.port = value.toInt();
        if (key == QLatin1String("PRIVATE_PG_DIR")) s.log = value + QStringLiteral("/server.log");
    }
    // A port that is not a number became 0 in toInt and counts as missing here.
    if (s.socket.isEmpty() || s.port == 0) {
        *why = QStringLiteral("the private server's state %1 names no server").arg(state);
        return std::nullopt;
    }
    return s;
}

QString usePrivateServer() {
    QString why;
    const auto server = privateServer(&why);
    if (!server) return why;
    qputenv("PHARMACY_TEST_PG", server->superuser().toUtf8());
    return QString();
}

}  // namespace testsupport
