/*
 * Binds the content's field names to the image's members; it draws nothing itself.
 */
#include "engine/ui/Image.h"

#include "engine/content/FieldTraits.h"

namespace velmora {

void Image::describe(ClassBuilder<Image>& d) {
    d.field("color", &Image::color).field("rect", &Image::rect).field("texture", &Image::texture)
        .field("raycastTarget", &Image::raycastTarget);
}

}  // namespace velmora
