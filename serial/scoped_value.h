// SPDX-License-Identifier: MIT
// Gives a variable a value for the length of a scope and puts the old one back at its
// end, however the scope is left: a depth counter, a setting a search overrides.
#pragma once

#include <utility>

namespace kavlo {

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, T value) : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { variable_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& variable_;
    T saved_;
};

}  // namespace kavlo
