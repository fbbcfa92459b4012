#pragma once
// Statics: resets of process-wide state (static events' listeners, and whatever else
// a part keeps in statics), run between tests so that one test's leftovers cannot
// make another pass. The program never calls ResetAll.
//
//   Statics::Add(&ignores_, [] { ignores_.fill(0); });  // once, when the state is made
//   Statics::Remove(&ignores_);                         // if the state goes away first
//
// Singletons' `static Ref<T> Instance` fields need no entry: a Ref tests false once
// its object is gone, and every object goes with its engine.
#include <functional>

namespace fw {

class Statics {
 public:
  // Registers `reset` under `key` (replacing an earlier one of that key).
  static void Add(const void* key, std::function<void()> reset);
  static void Remove(const void* key);
  // Runs every registered reset, in registration order.
  static void ResetAll();
  static int Count();
};

}  // namespace fw
