#pragma once
// LumoAdAnalyticsIDS: the ids of the analytics configuration. An id the configuration
// does not give is empty (the same as an empty text for every reader).
#include <string>

class LumoAdAnalyticsIDS {
 public:
  std::string _FlurryID;     // the analytics service's API key
  std::string _OneSignalID;  // stored only

  template <class A>
  void Visit(A& a) {
    a("_FlurryID", _FlurryID);
    a("_OneSignalID", _OneSignalID);
  }
};
