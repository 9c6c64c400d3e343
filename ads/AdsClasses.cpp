/*
 * Registers ten script classes with the registry passed in, each given as a template argument, so
 * this function itself creates no script object. A further class needs both its header here and
 * its own add_script line.
 */
#include "ads/AdsClasses.h"

#include "ads/CallAds.h"
#include "ads/Rectangleads.h"
#include "ads/Rectangleads1.h"
#include "ads/Rectangleads2.h"
#include "ads/Rectangleads3.h"
#include "ads/Rectangleads4.h"
#include "ads/Rectangleads5.h"
#include "ads/Rectangleads6.h"
#include "ads/Rectangleads7.h"
#include "ads/Rectangleads8.h"
#include "platform/Registry.h"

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
