#include "game/ads/AdsClasses.h"

#include "game/ads/CallAds.h"
#include "game/ads/Rectangleads.h"
#include "game/ads/Rectangleads1.h"
#include "game/ads/Rectangleads2.h"
#include "game/ads/Rectangleads3.h"
#include "game/ads/Rectangleads4.h"
#include "game/ads/Rectangleads5.h"
#include "game/ads/Rectangleads6.h"
#include "game/ads/Rectangleads7.h"
#include "game/ads/Rectangleads8.h"
#include "engine/content/Registry.h"

namespace velmora {

void register_ads_classes(Registry& r) {
    r.add_script<CallAds>();
    r.add_script<Rectangleads>();
    r.add_script<Rectangleads1>();
    r.add_script<Rectangleads2>();
    r.add_script<Rectangleads3>();
    r.add_script<Rectangleads4>();
    r.add_script<Rectangleads5>();
    r.add_script<Rectangleads6>();
    r.add_script<Rectangleads7>();
    r.add_script<Rectangleads8>();
}

}  // namespace velmora
