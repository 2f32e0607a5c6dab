/*
 * Turns FIT sport and sub-sport numbers into English words by indexing two constant tables through
 * one shared lookup. A number past the end of its table and an unused slot inside it both come
 * back as an empty view, so a caller needs a single test for "no name".
 */
#include "FitSports.h"

#include <iterator>

namespace vt {

namespace {

// By value; an empty name is a value the FIT profile leaves unused.
constexpr std::string_view kSports[] = {
    "generic", "running", "cycling", "transition", "fitness equipment", "swimming", "basketball", "soccer",
    "tennis", "American football", "training", "walking", "cross-country skiing", "alpine skiing",
    "snowboarding", "rowing", "mountaineering", "hiking", "multisport", "paddling", "flying", "e-biking",
    "motorcycling", "boating", "driving", "golf", "hang gliding", "horseback riding", "hunting", "fishing",
    "inline skating", "rock climbing", "sailing", "ice skating", "sky diving", "snowshoeing", "snowmobiling",
    "stand-up paddleboarding", "surfing", "wakeboarding", "water skiing", "kayaking", "rafting", "windsurfing",
    "kitesurfing", "tactical", "jumpmaster", "boxing", "floor climbing", "baseball", "", "", "", "diving", "",
    "", "", "", "", "", "", "", "HIIT", "", "racket", "wheelchair push walk", "wheelchair push run",
    "meditation", "", "disc golf", "", "cricket", "rugby", "hockey", "lacrosse", "volleyball", "water tubing",
    "wakesurfing", "", "", "mixed martial arts",
};

// The position is the value, counted from 0, so "road" must stay at 7; inserting or removing an
// entry would shift the name of every later value. The last entry is 57.
constexpr std::string_view kSubSports[] = {
    "generic", "treadmill", "street", "trail", "track", "spin", "indoor cycling", "road", "mountain",
    "downhill", "recumbent", "cyclocross", "hand cycling", "track cycling", "indoor rowing", "elliptical",
    "stair climbing", "lap swimming", "open water", "flexibility training", "strength training", "warm-up",
    "match", "exercise", "challenge", "indoor skiing", "cardio training", "indoor walking", "e-bike fitness",
    "BMX", "casual walking", "speed walking", "bike to run transition", "run to bike transition",
    "swim to bike transition", "ATV", "motocross", "backcountry", "resort", "RC drone", "wingsuit",
    "whitewater", "skate skiing", "yoga", "pilates", "indoor running", "gravel cycling", "e-bike mountain",
    "commuting", "mixed surface", "navigate", "track me", "map", "single gas diving", "multi gas diving",
    "gauge diving", "apnea diving", "apnea hunting",
};

// N is deduced from the array, so the bound follows a table as it grows. The views returned point
// at string literals and stay valid for the whole run.
template <std::size_t N>
std::string_view nameIn(const std::string_view (&names)[N], std::uint8_t value)
{
    // Sub-sport 58 is the first value past its table and gives the default, empty view.
    return value < N ? names[value] : std::string_view();
}

} // namespace

// 2 gives "cycling"; 50 hits an empty slot and 200 lies past the end, and both give an empty view.
std::string_view fitSportName(std::uint8_t sport) { return nameIn(kSports, sport); }
std::string_view fitSubSportName(std::uint8_t subSport) { return nameIn(kSubSports, subSport); }

} // namespace vt
