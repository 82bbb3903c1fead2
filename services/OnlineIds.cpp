/*
 * Keeps the game's online identifiers as fixed names with changeable values. One table, built at
 * first use, owns the strings; All and Find hand out entries that point into it, so writing
 * through an entry's value changes what later lookups give. Leaderboard and Achievement narrow
 * Find to one kind, and Reset restores the defaults in place.
 */
#include "services/OnlineIds.h"

#include <array>
#include <utility>

namespace {
using Id = OnlineIds::Id;
// 15 + 30 = 45 rows. One row too many does not compile, but one too few leaves a null default that
// the Table constructor cannot turn into a string, so change the counts and the rows together.
constexpr size_t count = OnlineIds::leaderboardCount + OnlineIds::achievementCount;

// Each identifier's name and default value: the leaderboards first, then the achievements.
constexpr std::pair<std::string_view, const char*> names[count] = {
    {"leaderboard_tent", "np.local.lb.000001"},
    {"leaderboard_cresent", "np.local.lb.000002"},
    {"leaderboard_goblet", "np.local.lb.000003"},
    {"leaderboard_star", "np.local.lb.000004"},
    {"leaderboard_stairway", "np.local.lb.000005"},
    {"leaderboard_snake", "np.local.lb.000006"},
    {"leaderboard_basis", "np.local.lb.000007"},
    {"leaderboard_hills", "np.local.lb.000008"},
    {"leaderboard_vortex", "np.local.lb.000009"},
    {"leaderboard_dipper", "np.local.lb.000010"},
    {"leaderboard_volcano", "np.local.lb.000011"},
    {"leaderboard_trifecta", "np.local.lb.000012"},
    {"leaderboard_hive", "np.local.lb.000013"},
    {"leaderboard_ship", "np.local.lb.000014"},
    {"leaderboard_mobius", "np.local.lb.000015"},
    {"achievement_catastrophe", "np.local.ac.000001"},
    {"achievement_galactic_cat", "np.local.ac.000002"},
    {"achievement_cat_food_fund", "np.local.ac.000003"},
    {"achievement_pro_spacefarer", "np.local.ac.000004"},
    {"achievement_nimble_cat", "np.local.ac.000005"},
    {"achievement_i_wish_to_live", "np.local.ac.000006"},
    {"achievement_pro_dodger", "np.local.ac.000007"},
    {"achievement_dedicated_freeloader", "np.local.ac.000008"},
    {"achievement_first_star", "np.local.ac.000009"},
    {"achievement_novice_dodger", "np.local.ac.000010"},
    {"achievement_novice_spacefarer", "np.local.ac.000011"},
    {"achievement_veteran_cat", "np.local.ac.000012"},
    {"achievement_first_step", "np.local.ac.000013"},
    {"achievement_fast_cat", "np.local.ac.000014"},
    {"achievement_star_catcher", "np.local.ac.000015"},
    {"achievement_buff_cat", "np.local.ac.000016"},
    {"achievement_nine_lives", "np.local.ac.000017"},
    {"achievement_catnip_fund", "np.local.ac.000018"},
    {"achievement_explorer_cat", "np.local.ac.000019"},
    {"achievement_no_more_wishes_for_me", "np.local.ac.000020"},
    {"achievement_star_collector", "np.local.ac.000021"},
    {"achievement_cat_kingdom_fund", "np.local.ac.000022"},
    {"achievement_ready_to_launch", "np.local.ac.000023"},
    {"achievement_space_cat", "np.local.ac.000024"},
    {"achievement_here_and_there", "np.local.ac.000025"},
    {"achievement_research_cat", "np.local.ac.000026"},
    {"achievement_master_spacefarer", "np.local.ac.000027"},
    {"achievement_i_like_free_things", "np.local.ac.000028"},
    {"achievement_master_dodger", "np.local.ac.000029"},
    {"achievement_universal_cat", "np.local.ac.000030"},
};

// The values live here, the table points at them; built on first use, so that no other
// file's start-up code can reach the table before it is made.
struct Table {
    // The entries in ids point at these strings, so a Table must not be copied or moved: the
    // copy's ids would still point into the old one.
    std::array<std::string, count> values;
    std::array<Id, count> ids;
    Table() {
        for (size_t i = 0; i < count; i++) {
            values[i] = names[i].second;
            // The kind follows from the position, not the name: rows 0 to 14 are leaderboards and
            // 15 to 44 achievements. A row added to the wrong block gets the wrong kind.
            ids[i] = {names[i].first, &values[i], names[i].second,
                      i >= OnlineIds::leaderboardCount};
        }
    }
};
const std::array<Id, count>& ids() {
    static Table table;
    return table.ids;
}
}  // namespace

std::span<const Id> OnlineIds::All() { return ids(); }

// The match is exact and case-sensitive. The returned entry stays valid for as long as the table
// does.
const Id* OnlineIds::Find(std::string_view name) {
    for (const Id& id : ids())
        if (id.name == name) return &id;
    return nullptr;
}

const std::string* OnlineIds::Leaderboard(std::string_view name) {
    const Id* id = Find(name);
    // A name of the other kind gives null just like an unknown one: "achievement_space_cat" is no
    // leaderboard.
    return id && !id->achievement ? id->value : nullptr;
}

const std::string* OnlineIds::Achievement(std::string_view name) {
    const Id* id = Find(name);
    return id && id->achievement ? id->value : nullptr;
}

bool OnlineIds::WellFormed(std::string_view value) {
    if (value.size() != length) return false;
    for (char c : value) {
        // Explicit ASCII ranges keep the result independent of the locale and refuse the bytes of
        // accented letters.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

void OnlineIds::Reset() {
    // Assigns into the existing strings, so pointers handed out earlier stay valid and now show
    // the default.
    for (const Id& id : ids()) *id.value = id.defaultValue;
}
