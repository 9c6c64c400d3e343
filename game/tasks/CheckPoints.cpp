/*
 * Runs the touch sequence shared by three kinds of checkpoint marker. The base template filters by
 * tag, switches the collider off and keeps the 3 s timing, while each derived class supplies what
 * happens at the touch and after the burst.
 */
#include "game/tasks/CheckPoints.h"

#include "engine/components/BoxCollider.h"
#include "engine/components/CapsuleCollider.h"
#include "engine/components/Collider.h"
#include "engine/content/FieldTraits.h"
#include "engine/scene/Object.h"

namespace velmora::game {

template <class Self, class Shape>
void Checkpoint<Self, Shape>::trigger_enter(Collider& other) {
    // The tag is handed over by value, so the sequence does not depend on `other` after this
    // callback returns.
    start(touched(other.object().tag()), "touched");
}

template <class Self, class Shape>
Sequence Checkpoint<Self, Shape>::touched(std::string tag) {
    if (tag != "Player") co_return;
    // Off before the wait, so a second touch cannot start another burst during the 3 s.
    object().template get<Shape>().disable();
    // The cast reaches the derived class without virtual calls, so Self must be the class that
    // derives from this base.
    static_cast<Self&>(*this).touched_now();
    co_await wait(3);
    static_cast<Self&>(*this).burst_over();
}

// The template bodies live in this source file, so a new marker class needs its own line here or
// it will not link.
template class Checkpoint<CheckPoints, CapsuleCollider>;
template class Checkpoint<Cp, BoxCollider>;
template class Checkpoint<Cp2, BoxCollider>;

void CheckPoints::describe(ClassBuilder<CheckPoints>& d) {
    d.field("checkPoint", &CheckPoints::checkPoint).field("effect", &CheckPoints::effect);
}
void CheckPoints::touched_now() {
    checkPoint.off();
    effect.on();
}
// Removes the whole marker object, whereas the other two kinds only switch slots off.
void CheckPoints::burst_over() { object().destroy(); }

void Cp::describe(ClassBuilder<Cp>& d) { d.field("coinsStars", &Cp::coinsStars).field("checkPoints", &Cp::checkPoints); }
void Cp::touched_now() {
    coinsStars.on();
    checkPoints.off();
}
void Cp::burst_over() { coinsStars.off(); }

void Cp2::describe(ClassBuilder<Cp2>& d) {
    d.field("coinsStars", &Cp2::coinsStars).field("checkPoints", &Cp2::checkPoints);
}
void Cp2::touched_now() {
    coinsStars.on();
    checkPoints.child(0).off();
}
void Cp2::burst_over() {
    coinsStars.off();
    checkPoints.off();
}

}  // namespace velmora::game
