/*
 * Loads the scene "Splash" two seconds after the script starts.
 */
#include "frontend/splashads.h"

#include "platform/Engine.h"
#include "platform/FieldTraits.h"

namespace velmora {

void splashads::describe(ClassBuilder<splashads>& d) { d.sequence("loadingcall", &splashads::loadingcall); }

// Calls the overload that takes a sequence name, not itself.
void splashads::start() { start("loadingcall"); }

Sequence splashads::loadingcall() {
    co_await wait(2);
    Engine::get().scenes().load("Splash");
}

}  // namespace velmora
