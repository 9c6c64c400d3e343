#pragma once
#include <string>

namespace velmora::game {

// The game's web pages, kept in one place of the content: the "links" object of
// content/index.json, name -> address. Read once per content folder.
//
//   "privacyPolicy"  the privacy-policy page        (title screen, settings)
//   "storePage"      this game's store page         (RateUs)
//   "developerPage"  the maker's developer page      (More)
//   "moreGame"       store page of another game      (MoreGame)
//   "otherGame"      store page of a further game    (ad)
class Links {
public:
    static constexpr const char* privacyPolicy = "privacyPolicy";
    static constexpr const char* storePage = "storePage";
    static constexpr const char* developerPage = "developerPage";
    static constexpr const char* moreGame = "moreGame";
    static constexpr const char* otherGame = "otherGame";

    // The address under `name`; a missing name or an address that is not an http(s)
    // page is a content fault.
    static std::string url(const std::string& name);
    // Opens the page through the device (a browser process, never a shell).
    static void open(const std::string& name);
};

}  // namespace velmora::game
