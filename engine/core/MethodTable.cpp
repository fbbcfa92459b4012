/*
 * Logs the name of a message whose argument type did not match.
 */
#include "engine/core/MethodTable.h"

#include "engine/log/Log.h"

namespace fw {
void MethodTable::ReportTypeMismatch(const std::string& name) {
  Log::Error("Message " + name + " was sent with an argument of the wrong type; not called");
}
}  // namespace fw
