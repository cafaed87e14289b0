// SPDX-License-Identifier: MIT
#pragma once
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when an empty Ref is used. The engine's dispatcher catches it around each component callback:
// that step of that component ends, one line goes to the development log, and the frame goes on.
class MissingReference : public std::exception {
public:
    explicit MissingReference(const char* field) : _field(field ? field : "") {}
    const char* what() const noexcept override { return "missing reference"; }
    // The field that held the empty reference, or "" for a reference made in code.
    const char* Field() const noexcept { return _field; }

private:
    const char* _field;
};

// A weak, checked reference to a node or component. It reads as empty once its target is destroyed.
// Using an empty Ref through -> or * throws MissingReference; Get() is the optional lookup (null, no log).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): a Ref stands in for a pointer
        if (target) _link = static_cast<const Object*>(target)->Link();
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : _link(other.RawLink()), _field(other.FieldName()) {}  // NOLINT

    Ref& operator=(T* target) {
        _link = target ? static_cast<const Object*>(target)->Link() : nullptr;
        return *this;
    }

    T* Get() const noexcept {
        if (!_link || !_link->target) return nullptr;
        return static_cast<T*>(_link->target);
    }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        T* target = Get();
        if (!target) throw MissingReference(_field);
        return *target;
    }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool operator==(const Ref& other) const noexcept { return Get() == other.Get(); }
    bool operator==(const T* other) const noexcept { return Get() == other; }
    void Reset() { _link.reset(); }

    // The configuration field this reference lives in, for the missing-reference message.
    void SetFieldName(const char* field) { _field = field; }
    const char* FieldName() const { return _field; }
    const std::shared_ptr<ObjectLink>& RawLink() const { return _link; }

private:
    std::shared_ptr<ObjectLink> _link;
    const char* _field = nullptr;
};

}  // namespace engine
