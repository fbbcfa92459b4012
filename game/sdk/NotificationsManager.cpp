/*
 * Registers the empty NotificationsManager behaviour with the engine's component registry.
 */
#include "game/sdk/NotificationsManager.h"

#include "engine/core/ComponentRegistry.h"

FW_COMPONENT(NotificationsManager);
