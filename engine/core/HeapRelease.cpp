/*
 * Chooses at compile time between a real malloc_trim call and stubs returning false; one macro
 * drives both methods, so they agree.
 */
#include "engine/core/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__) && !defined(__ANDROID__)
#include <malloc.h>
#define FW_HAS_MALLOC_TRIM 1
#endif

namespace fw {

bool HeapRelease::Supported() {
#ifdef FW_HAS_MALLOC_TRIM
  return true;
#else
  return false;
#endif
}

bool HeapRelease::ReturnFreePages() {
#ifdef FW_HAS_MALLOC_TRIM
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

}  // namespace fw
