// A workstation in a process of its own, for the tests of a save cut
// part-way through its last statements (tst_cutsaves):
//
//   cut_workstation CONNINFO KIND [stop]
//
// It opens the PostgreSQL hospital the connection string CONNINFO names, as
// the workstation "CUT-A" of employee 1001, prints "READY", and for each
// line "save" it reads saves one document of KIND (CutSaveKinds.h):
// "SAVED <number>", or "FAILED <error number> <message>".  It ends at the
// end of its input or at "quit".
//
// With stop, the save's last batch (its writes, its token and its COMMIT,
// sent together) reaches the kernel only up to the end of its first write,
// as the first of the writes libpq makes of a long batch does, and the
// process then stops itself (SIGSTOP), as a machine frozen or a process
// stopped at that moment is: the server has run the first write and waits
// for the rest.  Once continued (SIGCONT), libpq sends the rest and the save
// goes on.  The batch is known by its COMMIT, which the connection's
// statement observer sees before any of the batch is sent; the kernel's
// send is this program's own, which libpq calls (the program exports it).

#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "tests/posting/CutSaveKinds.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/TestSupport.h"

namespace {

// The save's last batch is on its way: its first send is cut and stops
// the process.
std::atomic<bool> stopInBatch{false};

using Send = ssize_t (*)(int, const void*, size_t, int);

Send kernelSend() {
    static const Send send = reinterpret_cast<Send>(::dlsym(RTLD_NEXT, "send"));
    return send;
}

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int run(const QStringList& args) {
    const std::optional<cutsaves::Kind> kind = cutsaves::kindNamed(args.value(2));
    if (args.size() < 3 || !kind) {
        say(QStringLiteral("FAILED 0 usage: cut_workstation CONNINFO KIND [stop]"));
        return 2;
    }
    const bool stop = args.value(3) == QLatin1String("stop");
    hospitaldb::registerProcedures();
    db::ConnectionSettings settings = db::ConnectionSettings::fromPostgresConnInfo(args.at(1));
    settings.workstation = QStringLiteral("CUT-A");
    std::unique_ptr<db::Connection> c;
    try {
        c = db::Connection::open(settings);
    } catch (const AppError& e) {
        say(QStringLiteral("FAILED %1 %2").arg(e.number()).arg(e.description()));
        return 2;
    }
    c->setEmployeeCode(QStringLiteral("1001"));
    c->setClock(testsupport::fixedNow);
    if (stop)
        c->setStatementObserver([](const QString& sql, const db::Params&) {
            if (sql == QLatin1String("COMMIT")) stopInBatch = true;
        });
    say(QStringLiteral("READY"));
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "quit") break;
        if (line != "save") {
            say(QStringLiteral("FAILED 0 unknown command"));
            continue;
        }
        try {
            say(QStringLiteral("SAVED ") + kind->save(*c));
        } catch (const AppError& e) {
            say(QStringLiteral("FAILED %1 %2")
                    .arg(e.number())
                    .arg(QString(e.description()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        stopInBatch = false;
    }
    return 0;
}

}  // namespace

// The kernel's send, as libpq calls it: the send that begins the save's last
// batch hands the kernel the batch up to the end of its first write, and
// the process stops there (see above).  libpq sends the rest when it runs
// again, as after any send the kernel took only part of.
extern "C" ssize_t send(int fd, const void* buf, size_t len, int flags) {
    if (stopInBatch.load()) {
        const QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(buf), qsizetype(len));
        const qsizetype at =
            testsupport::lastBatchCut(bytes, testsupport::CuttingProxy::Cut::AfterFirstWrite);
        if (at > 0) {
            stopInBatch = false;
            const ssize_t sent = kernelSend()(fd, buf, size_t(at), flags);
            ::raise(SIGSTOP);
            return sent;
        }
    }
    return kernelSend()(fd, buf, len, flags);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return run(app.arguments());
}
