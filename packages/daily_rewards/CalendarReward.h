#pragma once
// CalendarReward: what one day of the reward calendar gives (designer data).
//   unit    what is given: a currency name ("Coins") or an item id ("M4")
//   reward  how many of it; the calendar itself gives no meaning to the number
#include <string>

namespace fw {

struct CalendarReward {
  std::string unit;
  int reward = 0;

  template <class A>
  void Visit(A& a) {
    a("unit", unit);
    a("reward", reward);
  }
};

}  // namespace fw
