/*
 * Defines the menu's static selection, which starts at zero; no content fields are registered.
 */
#include "frontend/Mainmanue.h"

#include "platform/FieldTraits.h"

namespace velmora {

int Mainmanue::levelno = 0;
int Mainmanue::i = 0;
int Mainmanue::controls = 0;

void Mainmanue::describe(ClassBuilder<Mainmanue>& d) { (void)d; }

}  // namespace velmora
