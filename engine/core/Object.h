// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it; the object clears it when it is destroyed.
struct ObjectLink {
    Object* target = nullptr;
};

// Base of everything a Ref can point at (nodes and components). Not copyable: identity matters.
class Object {
public:
    Object() : _link(std::make_shared<ObjectLink>(ObjectLink{this})) {}
    virtual ~Object() { _link->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLink>& Link() const { return _link; }
    // True from the moment the object is destroyed for good (end of the frame of its Destroy()).
    bool IsGone() const { return _link->target == nullptr; }

protected:
    // Every Ref reads empty from now on.
    void Unlink() { _link->target = nullptr; }

private:
    std::shared_ptr<ObjectLink> _link;
};

}  // namespace engine
