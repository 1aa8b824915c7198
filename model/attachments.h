#pragma once
// Objects that an owner keeps for code it does not know: one object of each type, made on
// first use and destroyed with the owner. The open model keeps the plan drawing state this
// way, and the window side's program state what the analysis windows keep between openings,
// so that neither owner depends on the folders whose state it holds. Not thread-safe: the
// owner is used by one thread at a time.
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

class Attachments {
 public:
  // The object of type T, value-initialised on first use.
  template <class T>
  T& Get() {
    auto it = objects_.find(std::type_index(typeid(T)));
    if (it == objects_.end())
      it = objects_.emplace(typeid(T), Object(new T(), [](void* p) { delete static_cast<T*>(p); })).first;
    return *static_cast<T*>(it->second.get());
  }

 private:
  using Object = std::unique_ptr<void, void (*)(void*)>;
  std::map<std::type_index, Object> objects_;
};
