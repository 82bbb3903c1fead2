#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/events/Event.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"

namespace {
Scene* current = nullptr;

void AppendSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (GameObject* child : object.Children()) AppendSubtree(*child, out);
}
}  // namespace

Scene::Scene(uint32_t seed)
    : random(seed),
      taskScheduler(std::make_unique<Tasks>(*this)),
      objectPool(std::make_unique<Pool>(*this)),
      saveStore(Store::InMemory()) {
    current = this;
}

Scene::~Scene() {
    // The order is documented with the class. Deferred destroys asked for meanwhile are
    // ignored; tasks started meanwhile are killed at the end.
    destroying = true;
    taskScheduler->KillAll();
    while (!roots.empty()) DestroyNow(*roots.back());
    taskScheduler->KillAll();
    slots.clear();
    if (current == this) current = nullptr;
}

Scene& Scene::Current() { return *current; }
bool Scene::HasCurrent() { return current != nullptr; }
void Scene::MakeCurrent() { current = this; }

PhysicsWorld& Scene::physics() {
    if (!physicsWorld) {
        physicsWorld = std::make_unique<PhysicsWorld>(*this);
        physicsStep = [world = physicsWorld.get()] { world->Step(); };
    }
    return *physicsWorld;
}

void Scene::SetStore(std::unique_ptr<Store> store) { saveStore = std::move(store); }

GameObject& Scene::Create(std::string name, GameObject* parent) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        generations.push_back(0);
    }
    ObjectHandle handle{slot, generations[slot]};
    slots[slot].reset(new GameObject(*this, std::move(name), nextInstanceId++, handle));
    GameObject& object = *slots[slot];
    object.parent = parent;
    (parent ? parent->children : roots).push_back(&object);
    return object;
}

GameObject* Scene::Get(ObjectHandle handle) const {
    if (handle.slot >= slots.size() || generations[handle.slot] != handle.generation)
        return nullptr;
    return slots[handle.slot].get();
}

GameObject* Scene::FindActive(std::string_view name) const {
    std::vector<const GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf) continue;
        if (o->name == name) return const_cast<GameObject*>(o);
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::Start() {
    if (started) return;
    started = true;
    std::vector<ObjectHandle> order;
    for (auto* root : roots) order.push_back(root->handle);
    for (auto handle : order)
        if (GameObject* root = Get(handle); root && root->activeSelf && !root->parent)
            root->PropagateActivation(true);
}

void Scene::RegisterComponent(Component& component) { updateList.push_back(&component); }

void Scene::QueueStart(Component& component) {
    if (component.started || component.startQueued) return;
    component.startQueued = true;
    startQueue.push_back(&component);
}

void Scene::RunStarts() {
    while (!startQueue.empty()) {
        startBatch.swap(startQueue);
        for (Component* c : startBatch) {
            if (!c) continue;
            c->startQueued = false;
            if (c->started || !c->running) continue;  // waits for its next enable
            c->started = true;
            c->OnStart();
        }
        startBatch.clear();
    }
}

void Scene::RunUpdates() {
    const size_t count = updateList.size();  // components made during updates wait a frame
    bool holes = false;
    for (size_t i = 0; i < count; i++) {
        Component* c = updateList[i];
        if (!c) {
            holes = true;
            continue;
        }
        if (c->started && c->running) c->Update();
    }
    if (holes) std::erase(updateList, nullptr);
}

void Scene::Destroy(GameObject& object) {
    if (object.pendingDestroy || destroying) return;
    auto& subtree = markScratch;  // kept between calls: a level's end should not allocate
    subtree.assign(1, &object);
    for (size_t i = 0; i < subtree.size(); i++) {
        subtree[i]->pendingDestroy = true;
        for (auto* child : subtree[i]->children) subtree.push_back(child);
    }
    destroyQueue.push_back(&object);
}

void Scene::RunDestruction() {
    for (size_t i = 0; i < destroyQueue.size(); i++) {  // callbacks may queue more
        GameObject* object = destroyQueue[i];
        DestroyNow(*object);
    }
    destroyQueue.clear();
}

void Scene::DestroyNow(GameObject& object) {
    if (object.ActiveInHierarchy()) {
        object.activeSelf = false;  // a dying object is switched off first, subtree and all
        object.PropagateActivation(false);
    }
    auto& subtree = destroyScratch;
    auto collect = [&] {  // depth first, each object before its children: OnDisable's order
        subtree.clear();
        AppendSubtree(object, subtree);
    };
    // OnDestroy may queue more destroys (never run here) and may make objects under the
    // dying ones; those go too, rather than stay behind pointing at a freed parent. They were
    // made under an inactive parent, so they never ran and have no OnDestroy of their own to
    // miss, unless a callback moved a live object in: that one gets its OnDestroy on the
    // next pass.
    for (bool more = true; more;) {
        more = false;
        collect();
        for (GameObject* o : subtree) {
            if (o->destroyStepsRun) continue;
            o->destroyStepsRun = more = true;
            for (size_t k = 0; k < o->components.size(); k++)
                if (o->components[k]->created) o->components[k]->Destroy();
        }
    }
    auto& siblings = object.parent ? object.parent->children : roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent = nullptr;
    for (GameObject* o : subtree) {
        for (auto& c : o->components) {
            Component* dying = c.get();
            std::replace(updateList.begin(), updateList.end(), dying,
                         static_cast<Component*>(nullptr));
            std::replace(startQueue.begin(), startQueue.end(), dying,
                         static_cast<Component*>(nullptr));
        }
    }
    // Free children before parents' slots go: each object only owns its components.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        uint32_t slot = (*it)->handle.slot;
        generations[slot]++;
        freeSlots.push_back(slot);
        slots[slot].reset();
    }
}

void Scene::Frame(float realDelta) {
    frameCount++;
    time.Advance(realDelta);
    RunStarts();
    if (physicsStep) physicsStep();
    RunUpdates();
    taskScheduler->Step();
    RunDestruction();
    saveStore->Commit();
}
