#pragma once
// The outcome of work that can fail: the value it made, or the text that says what failed and
// where. A failure is made from Failure{"..."}; reading the value of a failure, or the error of a
// success, throws std::logic_error, so a caller that forgot to check learns it at once.
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace runtime::core {

// What failed, for a Result of any type.
struct Failure {
    std::string error;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(checked(true)); }
    const T& value() const& { return std::get<0>(checked(true)); }
    T&& value() && { return std::move(std::get<0>(checked(true))); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    // The value, or `fallback` for a failure.
    T valueOr(T fallback) const& { return ok() ? std::get<0>(state_) : std::move(fallback); }

    const std::string& error() const { return std::get<1>(checked(false)).error; }

private:
    std::variant<T, Failure>& checked(bool wantValue) {
        if (ok() == wantValue) return state_;
        if (wantValue) throw std::logic_error("Result: the value of a failure was read: " + std::get<1>(state_).error);
        throw std::logic_error("Result: the error of a success was read");
    }
    const std::variant<T, Failure>& checked(bool wantValue) const {
        return const_cast<Result*>(this)->checked(wantValue);
    }

    std::variant<T, Failure> state_;
};

// The outcome of work that makes no value.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        if (!failed_) throw std::logic_error("Result: the error of a success was read");
        return failure_.error;
    }

private:
    Failure failure_;
    bool failed_ = false;
};

} // namespace runtime::core
