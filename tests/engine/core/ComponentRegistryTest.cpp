#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"

namespace fw::test {
namespace {

// Another layer's component that happens to be called Quiet too.
namespace other {
class Quiet : public Component {};
}  // namespace other

TEST(ComponentRegistryTest, EveryRegisteredNameHasOneType) {
  EXPECT_NO_THROW(ComponentRegistry::CheckNamesUnique());
  EXPECT_EQ(ComponentRegistry::Find("Quiet"), &TypeInfoOf<Quiet>());
}

TEST(ComponentRegistryDeathTest, ANameRegisteredByTwoTypesStopsTheEngineFromStartingAndNamesBoth) {
  // In a child process, so this program's registry stays clean.
  EXPECT_EXIT(
      {
        ComponentRegistry::Registrar<other::Quiet> second("Quiet");
        if (ComponentRegistry::Find("Quiet") != &TypeInfoOf<Quiet>()) std::_Exit(4);  // the first type keeps it
        try {
          Engine engine;
        } catch (const std::logic_error& e) {
          std::fprintf(stderr, "%s\n", e.what());
          std::_Exit(3);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3),
      "the component type name \"Quiet\" is registered by both fw::test::Quiet and "
      "fw::test::\\(anonymous namespace\\)::other::Quiet");
}

}  // namespace
}  // namespace fw::test
