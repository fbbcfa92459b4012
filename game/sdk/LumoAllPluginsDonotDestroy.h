#pragma once
// LumoAllPluginsDonotDestroy: sits on the scene object that carries the services
// layer's managers (prefabs/sdk/LumoAllPlugins.json, placed by the splash scene) and
// holds the choice of configuration server.
//
//   const std::string base =
//       LumoUtils::GetDomainStringFromEnum(LumoAllPluginsDonotDestroy::instance()->_domianNameURL);
//
// Start marks its scene object to survive scene loads. Main thread only.
#include "engine/core/Component.h"
#include "game/sdk/DomainName.h"

class LumoAllPluginsDonotDestroy : public fw::Behaviour {
 public:
  // Which configuration server the services layer asks (designer-set).
  DomainName _domianNameURL = DomainName::NONE;

  // The component of the loaded scenes. While none is known, each call looks one up
  // (a walk over the loaded objects) and, when one is found while an engine runs, marks
  // its scene object to survive scene loads. Null when there is none.
  static LumoAllPluginsDonotDestroy* instance();

  void Start() override;
  void Visit(fw::Archive& a) override;
};
