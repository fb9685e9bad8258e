#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live instances of a class, in the order they were made: for a class whose
// instances are looked for often, without a walk of the scene. The class joins in its
// constructors and leaves in its destructor. Never freed: an instance may outlive static
// destruction at exit.
template <class T>
class Roster {
 public:
  static const std::vector<T*>& All() { return List(); }
  static void Join(T* t) { List().push_back(t); }
  static void Leave(T* t) { std::erase(List(), t); }

 private:
  static std::vector<T*>& List() {
    static auto* all = new std::vector<T*>();
    return *all;
  }
};

}  // namespace engine
