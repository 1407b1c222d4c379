#pragma once

#include <optional>
#include <utility>

// A window field that has no value until it is first written. Until then it counts as 0
// in arithmetic and comparisons, and as the empty text where a text is expected. Once
// written it is never reset to no value.
template <class T>
class Unset {
public:
    Unset() = default;
    Unset& operator=(T v) { value_ = std::move(v); return *this; }
    bool hasValue() const { return value_.has_value(); }
    T value() const { return value_.value_or(T{}); }
    operator T() const { return value(); }

private:
    std::optional<T> value_;
};
