#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What every family library has in common: it is connected once at start-up
// with the session connection's connection string and from then on works on
// that same open connection (so it reads what the session has just written
// and takes part in the session's transactions).
//
// Connecting only finds the open connection; it answers False when there is
// none for that string.  A test can make the k-th connect from now on answer
// False (failConnectAt), to follow the start-up road of a library that does
// not connect.
class FamilyLibrary {
public:
    virtual ~FamilyLibrary();

    // The programmatic identifier the library is known by
    // ("DrugCatalogLib.DrugCatalog").
    virtual QString libraryName() const = 0;

    // True once a connect operation succeeded.
    bool isConnected() const { return connected_; }

    // ---- Test seam.
    // The k-th connect (of any library) from now on answers False; 0 turns
    // the failure off.  Arming it also clears the connect log.
    static void failConnectAt(int k);
    // The libraries that tried to connect since the log was last cleared, in
    // order (the one that was made to fail included).
    static QStringList connectLog();
    static void clearConnectLog();

protected:
    FamilyLibrary() = default;
    FamilyLibrary(const FamilyLibrary&) = delete;
    FamilyLibrary& operator=(const FamilyLibrary&) = delete;

    // The connect operations of the libraries all come here.
    bool connectTo(const QString& connectionString);
    // The connection the library works on.  Throws AppError when the
    // library was never connected or its connection has been closed since.
    db::Connection& db() const;

private:
    // Kept by its string, not its address: the library never outlives the
    // session's connection unnoticed.
    QString connectionString_;
    bool connected_ = false;
};
