#pragma once

// A library of the system that the program loads when it first needs it
// rather than at start, so that what only some work uses (PostgreSQL's
// client library, the spreadsheet writer) and the libraries those bring
// cost nothing before then.  Load it once (a function-local static) and
// resolve each function the program calls into its slot:
//
//     static const Functions f = [] {
//         Functions f;
//         f.library = std::make_shared<SystemLibrary>("pq", 5, "libpq5");
//         f.library->resolve(f.status, "PQstatus");
//         return f;
//     }();
//     f.library->check();   // throws when it cannot be used
//
// The library stays loaded for the rest of the run.

#include <QLibrary>
#include <QString>
#include <type_traits>

class SystemLibrary {
public:
    // `name` without "lib" and ".so" ("pq"), its major `version`, and the
    // Debian package that installs it, named when it is missing.
    SystemLibrary(const QString& name, int version, const QString& package);

    template <class F>
    void resolve(F& slot, const char* symbol) {
        static_assert(std::is_pointer_v<F>);
        slot = reinterpret_cast<F>(library_.resolve(symbol));
        if (!slot && failure_.isEmpty() && library_.isLoaded())
            failure_ = QStringLiteral("The library %1 lacks the function %2 the program calls.")
                           .arg(library_.fileName(), QString::fromLatin1(symbol));
    }

    // The same for a function the program does without where the library
    // (or one it brings) lacks it: the slot is then null.
    template <class F>
    void resolveIfThere(F& slot, const char* symbol) {
        static_assert(std::is_pointer_v<F>);
        slot = reinterpret_cast<F>(library_.resolve(symbol));
    }

    // Throws AppError saying why the library cannot be used (not installed,
    // or without a function the program calls).
    void check() const;

private:
    QLibrary library_;
    QString failure_;
};
