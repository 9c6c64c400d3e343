#pragma once
#include <string>

#include "engine/content/Registry.h"
#include "engine/content/Slot.h"
#include "engine/scene/Script.h"

namespace velmora {
class BoxCollider;
class CapsuleCollider;
class Collider;
}  // namespace velmora

namespace velmora::game {

// The checkpoint markers. When the bus ("Player") touches one, the marker's own collider
// (a `Shape`) is switched off and `Self::touched_now()` runs; 3 s later, when the burst
// has played, `Self::burst_over()`.
template <class Self, class Shape>
class Checkpoint : public Script {
public:
    using Script::start;
    void trigger_enter(Collider& other) override;
    Sequence touched(std::string tag);
};

// Bursts (coins or stars) and removes itself after the burst.
class CheckPoints : public Checkpoint<CheckPoints, CapsuleCollider> {
public:
    static const char* kind_name() { return "CheckPoints"; }
    static void describe(ClassBuilder<CheckPoints>& d);

    Slot checkPoint, effect;

    void touched_now();
    void burst_over();
};

// Hides its marker at once and shows a burst for 3 s.
class Cp : public Checkpoint<Cp, BoxCollider> {
public:
    static const char* kind_name() { return "Cp"; }
    static void describe(ClassBuilder<Cp>& d);

    Slot coinsStars, checkPoints;

    void touched_now();
    void burst_over();
};

// Hides the first part of its marker at once, and the whole marker together with the
// burst 3 s later.
class Cp2 : public Checkpoint<Cp2, BoxCollider> {
public:
    static const char* kind_name() { return "Cp2"; }
    static void describe(ClassBuilder<Cp2>& d);

    Slot coinsStars, checkPoints;

    void touched_now();
    void burst_over();
};

}  // namespace velmora::game
