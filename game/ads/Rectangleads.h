#pragma once
#include <cstddef>
#include <utility>

#include "engine/content/Registry.h"
#include "game/ads/BannerPanel.h"

namespace velmora::game {

// The banner panels: what each asks the facade for when its object is switched on and
// when it is switched off. One row per class the content names.
struct BannerPanelRow {
    const char* name;
    std::vector<AdCall> on_enable, on_disable;
};

inline const BannerPanelRow kBannerPanels[] = {
    // name            on switch-on                                  on switch-off
    {"Rectangleads", {AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft, AdCall::ShowTop}},
    {"Rectangleads1", {AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft}},
    {"Rectangleads2", {AdCall::HideBottomLeft, AdCall::HideTop}, {AdCall::ShowTop, AdCall::ShowBottomLeft}},
    {"Rectangleads3", {AdCall::ShowTop, AdCall::ShowBottomLeft}, {AdCall::HideBottomLeft, AdCall::ShowTop}},
    {"Rectangleads4", {AdCall::HideBottomLeft, AdCall::ShowTop}, {AdCall::ShowBottomLeft}},
    {"Rectangleads5", {AdCall::HideBottomLeft, AdCall::ShowTop}, {}},
    {"Rectangleads6", {AdCall::ShowTop, AdCall::ShowBottomLeft}, {}},
    {"Rectangleads7", {}, {AdCall::HideBottomLeft}},
    {"Rectangleads8", {AdCall::HideBottomLeft, AdCall::HideTop}, {AdCall::ShowTop}},
};
inline constexpr std::size_t kBannerPanelCount = std::size(kBannerPanels);

// The class of row `Row`.
template <std::size_t Row>
class BannerPanelOf : public BannerPanel {
public:
    static const char* kind_name() { return kBannerPanels[Row].name; }
    static void describe(ClassBuilder<BannerPanelOf>&) {}
    BannerPanelOf() : BannerPanel(kBannerPanels[Row].on_enable, kBannerPanels[Row].on_disable) {}
};

using Rectangleads = BannerPanelOf<0>;
using Rectangleads1 = BannerPanelOf<1>;
using Rectangleads2 = BannerPanelOf<2>;
using Rectangleads3 = BannerPanelOf<3>;
using Rectangleads4 = BannerPanelOf<4>;
using Rectangleads5 = BannerPanelOf<5>;
using Rectangleads6 = BannerPanelOf<6>;
using Rectangleads7 = BannerPanelOf<7>;
using Rectangleads8 = BannerPanelOf<8>;

// Registers the class of every row.
inline void register_banner_panels(Registry& r) {
    [&r]<std::size_t... Row>(std::index_sequence<Row...>) {
        (r.add_script<BannerPanelOf<Row>>(), ...);
    }(std::make_index_sequence<kBannerPanelCount>{});
}

}  // namespace velmora::game
