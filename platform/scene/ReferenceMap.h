#pragma once

#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

// Maps the objects and components of a template to their counterparts in a fresh copy.
// A component's RemapReferences calls Fix on each of its reference fields: a reference into
// the template then points into the copy, any other reference stays as it is.
class ReferenceMap {
  public:
    void Add(const void* original, void* copy) { pairs.emplace_back(original, copy); }

    template <class T>
    void Fix(T*& reference) const {
        if (!reference) return;
        for (auto& [original, copy] : pairs)
            if (original == static_cast<const void*>(reference)) {
                reference = static_cast<T*>(copy);
                return;
            }
    }
    template <class T>
    void Fix(std::vector<T*>& references) const {
        for (auto*& r : references) Fix(r);
    }

  private:
    std::vector<std::pair<const void*, void*>> pairs;
};
