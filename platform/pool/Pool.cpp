#include "platform/pool/Pool.h"

#include "platform/scene/ReferenceMap.h"
#include "platform/scene/Scene.h"

Pool::Pool(Scene& scene) : scene(scene) {}

GameObject& Pool::Storage() {
    // Recycled copies wait under an inactive root of their own, so that destroying the object
    // they were spawned under cannot take them along.
    GameObject* root = scene.Get(storage);
    if (!root) {
        root = &scene.Create("[Pool]");
        root->SetActive(false);
        storage = root->Handle();
    }
    return *root;
}

namespace {
void CopyTree(Scene& scene, const GameObject& from, GameObject* parent, GameObject*& root,
              ReferenceMap& map, std::vector<Component*>& copied) {
    GameObject& to = scene.Create(from.name, parent);
    if (!root) {
        root = &to;
        to.SetActive(false);  // nothing runs before the copy is placed
    } else {
        to.SetActive(from.ActiveSelf());
    }
    to.tag = from.tag;
    to.layer = from.layer;
    to.localPosition = from.localPosition;
    to.localRotation = from.localRotation;
    to.localScale = from.localScale;
    map.Add(&from, &to);
    for (auto& component : from.Components()) {
        Component& c = to.AttachCopy(*component);
        map.Add(component.get(), &c);
        copied.push_back(&c);
    }
    for (auto* child : from.Children()) CopyTree(scene, *child, &to, root, map, copied);
}
}  // namespace

GameObject& Pool::Copy(GameObject& original) {
    ReferenceMap map;
    std::vector<Component*> copied;
    GameObject* root = nullptr;
    CopyTree(scene, original, nullptr, root, map, copied);
    for (Component* c : copied) c->RemapReferences(map);
    return *root;
}

GameObject& Pool::Spawn(GameObject& original, GameObject* parent, Vec3 position,
                        std::optional<Quat> rotation) {
    spawns++;
    Shelf& shelf = shelves[&original];
    GameObject* object = nullptr;
    while (shelf.head < shelf.recycled.size() && !object) {
        GameObject* candidate = scene.Get(shelf.recycled[shelf.head++]);
        if (candidate && candidate->inPool && !candidate->PendingDestroy()) object = candidate;
    }
    // Drop the taken entries now and then, so that a shelf that never runs dry (there is
    // always a copy waiting) does not grow for the whole session.
    if (shelf.head == shelf.recycled.size()) {
        shelf.recycled.clear();
        shelf.head = 0;
    } else if (shelf.head >= 32 && shelf.head * 2 >= shelf.recycled.size()) {
        shelf.recycled.erase(shelf.recycled.begin(),
                             shelf.recycled.begin() + static_cast<std::ptrdiff_t>(shelf.head));
        shelf.head = 0;
    }
    if (!object) {
        object = &Copy(original);
        object->poolTemplate = &original;
        shelf.made++;
    }
    object->inPool = false;
    object->SetActive(false);
    object->SetParent(parent);
    object->localPosition = position;
    object->localRotation = rotation.value_or(Quat::Identity());
    object->SetActive(true);
    return *object;
}

void Pool::Recycle(GameObject& object) {
    // While the scene is torn down every object goes with it; nothing is shelved.
    if (object.inPool || object.PendingDestroy() || scene.TearingDown()) return;
    auto it = object.poolTemplate ? shelves.find(object.poolTemplate) : shelves.end();
    if (it == shelves.end() || !it->second.keepsCopies) {
        scene.Destroy(object);
        return;
    }
    // Flag first: switching the object off runs its OnDisable, which may recycle it again.
    object.inPool = true;
    object.SetActive(false);
    if (object.PendingDestroy()) return;
    object.SetParent(&Storage());
    it->second.recycled.push_back(object.Handle());
}

void Pool::SetKeepsCopies(GameObject& original, bool keeps) {
    shelves[&original].keepsCopies = keeps;
}

void Pool::Reserve(GameObject& original, size_t copies) {
    Shelf& shelf = shelves[&original];
    if (!shelf.keepsCopies) return;
    // Taken entries stay in the list until half of it is taken (see Spawn).
    shelf.recycled.reserve(2 * copies + 64);
    while (shelf.made < copies) {
        GameObject& copy = Copy(original);
        copy.poolTemplate = &original;
        copy.inPool = true;
        copy.SetParent(&Storage());
        shelf.recycled.push_back(copy.Handle());
        shelf.made++;
    }
}

size_t Pool::RecycledCount(GameObject& original) const {
    auto it = shelves.find(&original);
    return it == shelves.end() ? 0 : it->second.recycled.size() - it->second.head;
}
