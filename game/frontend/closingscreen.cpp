/*
 * Chooses between two sets of content each time the panel is enabled, going by the selected level.
 * After index 4 or 11 it adds up the stored results of that line and writes them into the texts;
 * otherwise it stops once the objects are switched. It reads the settings and writes none, so
 * results must be stored before it runs to be counted.
 */
#include "game/frontend/closingscreen.h"

#include <string>

#include "engine/content/FieldTraits.h"
#include "engine/core/Engine.h"
#include "engine/services/Settings.h"
#include "game/frontend/Mainmanue.h"
#include "game/frontend/SettingsKeys.h"

namespace velmora::game {

void closingscreen::describe(ClassBuilder<closingscreen>& d) {
    d.field("plain", &closingscreen::plain)
        .field("screen", &closingscreen::screen)
        .field("title", &closingscreen::title)
        .field("message", &closingscreen::message)
        .field("totals", &closingscreen::totals);
}

void closingscreen::on_enable() {
    const int k = Mainmanue::levelno;
    const bool last = k == 4 || k == 11;
    plain.set_active(!last);
    screen.set_active(last);
    if (!last) return;
    // Index 4 covers levels 0 to 4, so `count` is 5 and the star total is out of 15; index 11
    // covers 5 to 11, giving 7 levels and 21 stars.
    const int first = k == 4 ? 0 : 5;
    const int count = k - first + 1;
    const Settings& s = Engine::get().settings();
    int finished = 0, stars = 0, lines_done = 0;
    for (int n = first; n <= k; ++n) {
        finished += s.get_int(keys::lock(n + 1)) == 1 ? 1 : 0;
        stars += s.get_int(keys::stars(n + 1));
    }
    // Whether the other line is finished too: then the whole campaign is.
    for (int n = 0; n < 12; ++n) lines_done += s.get_int(keys::lock(n + 1)) == 1 ? 1 : 0;
    const bool campaign = lines_done == 12;
    title->set_text(k == 4 ? "City line complete!" : "Hill line complete!");
    message->set_text(campaign ? "Congratulations, driver! You have driven all twelve routes of Velmora."
                      : k == 4 ? "Congratulations, driver! Every route of the city line is yours. The hill line waits."
                               : "Congratulations, driver! Every route of the hill line is yours. The city line waits.");
    totals->set_text("Levels finished " + std::to_string(finished) + " of " + std::to_string(count) + "    Stars " +
                     std::to_string(stars) + " of " + std::to_string(3 * count));
}

}  // namespace velmora::game
