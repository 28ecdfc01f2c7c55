#pragma once

#include "platform/base/AppError.h"
#include "platform/db/SourceScope.h"

namespace db {

template <class F>
auto sourced(const QString& source, F&& f) -> decltype(f()) {
    const SourceScope scope(source);
    try {
        return f();
    } catch (const AppError& e) {
        if (e.source().isEmpty()) throw e.withSource(source);
        throw;
    }
}

}  // namespace db
