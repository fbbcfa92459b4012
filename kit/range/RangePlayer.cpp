#include "kit/range/RangePlayer.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/log/Log.h"

namespace fw {

FW_COMPONENT(RangePlayer);

void RangePlayer::ApplyDamage(float damage, Transform*, bool) {
  health = std::max(0.0f, health - damage);
  Log::Info("Range player: took " + std::to_string(static_cast<int>(damage)) + ", health " +
            std::to_string(static_cast<int>(health)));
  if (health <= 0.0f) health = maxHealth;  // the range never ends: up again at once
}

void RangePlayer::HealPlayer(float healAmt, bool) { health = std::clamp(health + healAmt, 0.0f, maxHealth); }

bool RangePlayer::HasWeapon(int n) const { return n >= 0 && n < kWeapons && owned[static_cast<size_t>(n)]; }

bool RangePlayer::GiveWeapon(int n) {
  if (n < 0 || n >= kWeapons) return false;
  owned[static_cast<size_t>(n)] = true;
  ammo[static_cast<size_t>(n)] = std::min(maxAmmo, ammo[static_cast<size_t>(n)] + 30);
  Log::Info("Range player: weapon " + std::to_string(n));
  return true;
}

bool RangePlayer::GiveAmmo(int n, int rounds) {
  if (n < 0 || n >= kWeapons || ammo[static_cast<size_t>(n)] >= maxAmmo) return false;
  ammo[static_cast<size_t>(n)] = std::min(maxAmmo, ammo[static_cast<size_t>(n)] + rounds);
  return true;
}

void RangePlayer::Visit(Archive& a) {
  a("health", health);
  a("maxHealth", maxHealth);
  a("maxAmmo", maxAmmo);
}

}  // namespace fw
