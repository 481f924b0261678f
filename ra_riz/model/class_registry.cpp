// Object creation by programmatic name: the registry and its lookups.
#include "ra_riz/model/class_registry.h"

#include <map>
#include <mutex>

#include "ra_riz/model/error.h"

namespace ra_riz::platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<String, ClassFactory, std::less<>> factories;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void registerClass(StringView progId, ClassFactory factory) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.factories.insert_or_assign(String(progId), std::move(factory));
}

bool isRegistered(StringView progId) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.factories.find(progId) != r.factories.end();
}

Object createObject(StringView progId) {
  ClassFactory factory;
  {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto found = r.factories.find(progId);
    if (found == r.factories.end()) throw Error(err::kCantCreateObject, String(progId));
    factory = found->second;
  }
  // Unlocked: a class may create others while it starts.
  Object object = factory();
  // A factory that yields nothing has failed to create, whatever it said.
  if (!object) throw Error(err::kCantCreateObject, String(progId));
  return object;
}

}  // namespace ra_riz::platform
