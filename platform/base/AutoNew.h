#pragma once

#include <memory>

// An object variable that creates its object the first time it is used and
// can be released (the next use then creates a new one), as the session's
// shared records always behaved.
template <class T>
class AutoNew {
public:
    T* operator->() { return &get(); }
    T& operator*() { return get(); }
    T& get() {
        if (!p_) p_ = std::make_unique<T>();
        return *p_;
    }
    bool exists() const { return p_ != nullptr; }
    void reset() { p_.reset(); }

private:
    std::unique_ptr<T> p_;
};
