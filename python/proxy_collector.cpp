// The garbage collector's view of library objects' proxies: what a proxy alone keeps
// alive through the library, and how a cycle through it is broken.
#include "python/proxy_collector.h"

#include <memory>
#include <vector>

#include "python/collector.h"
#include "python/values.h"

namespace ra_riz::python {
namespace {

ObjectProxy* proxyOf(PyObject* self) {
  auto* proxy = valueOf<ObjectProxy>(self);
  return proxy != nullptr && proxy->object ? proxy : nullptr;
}

// The collector learns the Python objects that a proxy alone keeps alive through the
// library: the targets of the host objects among the library objects that only
// this proxy and each other hold. Each such target is held by one host object, and
// that host object by this subgraph alone, so each is reported once, by one proxy.
int traverseProxy(PyObject* self, visitproc visit, void* arg) {
  Py_VISIT(Py_TYPE(self));
  ObjectProxy* proxy = proxyOf(self);
  if (proxy == nullptr) return 0;
  std::vector<const Dispatch*> owned;
  try {
    owned = heldOnlyThrough(*proxy->object);
  } catch (...) {
    return 0;  // out of memory: report nothing, which only keeps objects alive
  }
  for (const Dispatch* object : owned) {
    if (const auto* host = dynamic_cast<const PythonTarget*>(object)) {
      Py_VISIT(host->target().ptr());
    }
  }
  return 0;
}

// Empties the library objects that only this proxy keeps alive, which releases the
// host objects among them and so breaks the cycle. The proxy keeps its object.
void dropOwned(const Dispatch& root, bool onlyWhenCycle) {
  std::vector<Object> owned;
  bool cycle = false;
  for (const Dispatch* object : heldOnlyThrough(root)) {
    // More than one holder inside the set: a cycle (or, rarely, two paths to one).
    if (object->weak_from_this().use_count() > 1) cycle = true;
    owned.push_back(std::const_pointer_cast<Dispatch>(object->shared_from_this()));
  }
  if (onlyWhenCycle && !cycle) return;
  for (const Object& object : owned) object->dropHeld();
}

int clearProxy(PyObject* self) {
  ObjectProxy* proxy = proxyOf(self);
  if (proxy == nullptr) return 0;
  try {
    dropOwned(*proxy->object, false);
  } catch (...) {
    PyErr_Clear();
  }
  return 0;
}

// The last reference from Python: a cycle left inside the library (a collection
// that holds itself) has nothing else to free it.
void deallocProxy(PyObject* self) {
  PyObject_GC_UnTrack(self);
  if (ObjectProxy* proxy = proxyOf(self)) {
    auto& proxies = canonicalProxies();
    if (auto found = proxies.find(proxy->object.get());
        found != proxies.end() && found->second == self) {
      proxies.erase(found);
    }
    try {
      dropOwned(*proxy->object, true);
    } catch (py::error_already_set& e) {
      e.discard_as_unraisable("ra_riz: freeing a library object");
    } catch (...) {
    }
  }
  py::detail::pybind11_object_dealloc(self);
}

}  // namespace

void takePartInGc(PyHeapTypeObject* heapType) {
  PyTypeObject* type = &heapType->ht_type;
  type->tp_flags |= Py_TPFLAGS_HAVE_GC;
  type->tp_traverse = traverseProxy;
  type->tp_clear = clearProxy;
  // pybind11's own deallocation (inherited from its base when the type is readied)
  // runs after deallocProxy.
  type->tp_dealloc = deallocProxy;
}

}  // namespace ra_riz::python
