/*
 * Carries out a panel's calls on the ad facade, in list order.
 */
#include "game/ads/BannerPanel.h"

#include "game/ads/CallAds.h"

namespace velmora::game {

void BannerPanel::run(const std::vector<AdCall>& calls) {
    for (AdCall c : calls) {
        // Fetched inside the loop, so a panel with an empty list never touches the facade.
        AdFacade& ads = CallAds::instance.get();
        switch (c) {
            case AdCall::ShowTop: ads.showTopBanner(); break;
            case AdCall::HideTop: ads.hideTopBanner(); break;
            case AdCall::ShowBottomLeft: ads.showBottomLeftBanner(); break;
            case AdCall::HideBottomLeft: ads.hideBottomLeftBanner(); break;
        }
    }
}

}  // namespace velmora::game
