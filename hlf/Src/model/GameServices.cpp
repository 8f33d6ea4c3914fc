/*
 * Keeps the pointer to the registered shell and a process-wide queue of objects whose deletion is
 * deferred. Each new shell registers itself on construction, and Unregister clears the pointer
 * only when it still names that shell. The queue is a function-local static, so it exists from its
 * first use whether or not a shell does, and its destruction at exit deletes whatever is left.
 * DeleteDeferred drains it unless Control::IsDispatching says a control is at work.
 */
#include "model/GameServices.h"

#include <algorithm>
#include <vector>

#include "model/Control.h"

namespace HLF {

namespace {

GameServices* g_instance = nullptr;

// The deferred-delete queue; what is still queued when the program ends is
// deleted then.
struct DeferredQueue {
  std::vector<LLF::Object*> objects;

  ~DeferredQueue() { DeleteAll(); }

  // One at a time from the front: a destructor may queue more.
  void DeleteAll() {
    // Objects queued by a destructor during the drain are deleted in the same pass.
    while (!objects.empty()) {
      LLF::Object* object = objects.front();
      // The object is removed before delete, so a destructor calling DeleteLater or
      // IsDeletePending sees a queue without it.
      objects.erase(objects.begin());
      delete object;
    }
  }
};

DeferredQueue& Queue() {
  static DeferredQueue queue;
  return queue;
}

}  // namespace

GameServices::GameServices() {
  g_instance = this;
}

GameServices::~GameServices() {
  Unregister();
}

void GameServices::Unregister() {
  // A newer shell registered meanwhile stays registered when an older one is destroyed.
  if (g_instance == this) {
    g_instance = nullptr;
  }
}

LLF::XmlDoc* GameServices::GetStylesDoc() {
  return nullptr;
}

void GameServices::ForgetControl(Control* control) {
  (void)control;
}

Control* GameServices::GetHoveredControl() const {
  return nullptr;
}

GameServices* GameServices::GetInstance() {
  return g_instance;
}

void GameServices::DeleteLater(LLF::Object* object) {
  // The linear search keeps each object in the queue once, so no object is deleted twice through
  // it.
  if (object && !IsDeletePending(object)) {
    Queue().objects.push_back(object);
  }
}

bool GameServices::IsDeletePending(const LLF::Object* object) {
  const std::vector<LLF::Object*>& objects = Queue().objects;
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

size_t GameServices::GetDeletesPending() {
  return Queue().objects.size();
}

bool GameServices::DeleteDeferred() {
  // Deleting now could destroy an object whose code is still on the stack, so the queue is kept
  // for a later call.
  if (Control::IsDispatching()) {
    return false;
  }
  Queue().DeleteAll();
  return true;
}

}  // namespace HLF
