#pragma once
// PennantAdRequest: the targeting of a Pennant ad load. The stand-in needs none; an
// empty request is what every caller passes.
namespace fw {

struct PennantAdRequest {};

}  // namespace fw
