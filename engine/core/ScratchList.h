#pragma once
// ScratchList<T>: a cleared std::vector<T> borrowed for one scope from a per-type pool,
// so lists built on every activation, deactivation or message keep their capacity
// and steady frames allocate nothing. Borrowing nests (a callback run while a list is
// held may borrow another one: it gets the next list of the pool); lists are handed
// back in reverse order by scope. Main thread only, like everything that uses it.
#include <cstddef>
#include <memory>
#include <vector>

namespace fw {

template <class T>
class ScratchList {
 public:
  ScratchList() : list_(Borrow()) {}
  ~ScratchList() {
    list_.clear();
    --Depth();
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  // Lists are held by pointer so a list lent out stays put when the pool grows.
  static std::vector<std::unique_ptr<std::vector<T>>>& Pool() {
    static std::vector<std::unique_ptr<std::vector<T>>> pool;
    return pool;
  }
  static size_t& Depth() {
    static size_t depth = 0;
    return depth;
  }
  static std::vector<T>& Borrow() {
    auto& pool = Pool();
    size_t& depth = Depth();
    if (pool.size() <= depth) pool.push_back(std::make_unique<std::vector<T>>());
    return *pool[depth++];
  }

  std::vector<T>& list_;
};

}  // namespace fw
