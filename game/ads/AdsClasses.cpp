/*
 * Registers the ad facade and, through the row table, the banner panel classes.
 */
#include "game/ads/AdsClasses.h"

#include "game/ads/CallAds.h"
#include "game/ads/Rectangleads.h"
#include "engine/content/Registry.h"

namespace velmora::game {

void register_ads_classes(Registry& r) {
    r.add_script<CallAds>();
    register_banner_panels(r);
}

}  // namespace velmora::game
