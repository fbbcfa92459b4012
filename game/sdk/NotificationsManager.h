#pragma once
// NotificationsManager: a placeholder for local notifications. It has no operations
// and no per-frame work: the game schedules no notifications.
#include "engine/core/Component.h"

class NotificationsManager : public fw::Behaviour {};
