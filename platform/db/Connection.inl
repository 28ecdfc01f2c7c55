#pragma once

#include "platform/base/AppError.h"

namespace db {

template <class F>
auto sourced(const QString& source, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const AppError& e) {
        if (e.source().isEmpty()) throw e.withSource(source);
        throw;
    }
}

}  // namespace db
