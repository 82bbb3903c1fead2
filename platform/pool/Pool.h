#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"

class GameObject;
class Scene;

// The object pool. Spawn places a copy of a template under a parent, with the position and
// rotation as its local ones; it reuses the oldest recycled copy of that template when there
// is one and makes a deep copy of the template's tree otherwise. Recycle switches a copy off
// and keeps it for reuse; an object the pool did not spawn is destroyed instead.
//
// A reused copy keeps the field values it had when it was recycled. Templates whose
// components do not reset themselves on enable are marked with SetKeepsCopies(false): their
// copies are destroyed on recycle and every spawn makes a fresh one.
class Pool {
  public:
    explicit Pool(Scene& scene);

    GameObject& Spawn(GameObject& original, GameObject* parent, Vec3 position,
                      std::optional<Quat> rotation = std::nullopt);
    void Recycle(GameObject& object);

    void SetKeepsCopies(GameObject& original, bool keeps);
    size_t RecycledCount(GameObject& original) const;
    uint64_t SpawnCount() const { return spawns; }  // every Spawn so far, reused or new

    // Makes copies of `original` ahead of need, waiting in the pool, until it has made
    // `copies` of it in all (in use or waiting), so that spawning that many later touches no
    // heap. Does nothing for a template whose copies are not kept.
    void Reserve(GameObject& original, size_t copies);

    // A deep copy of `original`'s tree, inactive, as a root object; references between the
    // objects and components of the tree point into the copy.
    GameObject& Copy(GameObject& original);

  private:
    struct Shelf {
        std::vector<ObjectHandle> recycled;  // oldest first from `head`
        size_t head = 0;
        bool keepsCopies = true;
        size_t made = 0;  // copies made so far
    };
    GameObject& Storage();

    Scene& scene;
    std::unordered_map<GameObject*, Shelf> shelves;
    ObjectHandle storage;
    uint64_t spawns = 0;
};
