/*
 * Maps the content's field names to the objective's members, such as nearText to near_text, with
 * no behaviour of its own.
 */
#include "engine/ui/Objective.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void Objective::describe(ClassBuilder<Objective>& d) {
    d.field("text", &Objective::text)
        .field("nearText", &Objective::near_text)
        .field("near", &Objective::near)
        .field("order", &Objective::order)
        .field("passengers", &Objective::passengers);
}

}  // namespace velmora
