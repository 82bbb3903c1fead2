#include "services/OnlineIds.h"

#include <array>

namespace {
using Id = OnlineIds::Id;
#define NP_ID(name, value, achievement) \
    Id { #name, &OnlineIds::name, value, achievement }
const std::array<Id, OnlineIds::leaderboardCount + OnlineIds::achievementCount> ids = {
    NP_ID(leaderboard_tent, "np.local.lb.000001", false),
    NP_ID(leaderboard_cresent, "np.local.lb.000002", false),
    NP_ID(leaderboard_goblet, "np.local.lb.000003", false),
    NP_ID(leaderboard_star, "np.local.lb.000004", false),
    NP_ID(leaderboard_stairway, "np.local.lb.000005", false),
    NP_ID(leaderboard_snake, "np.local.lb.000006", false),
    NP_ID(leaderboard_basis, "np.local.lb.000007", false),
    NP_ID(leaderboard_hills, "np.local.lb.000008", false),
    NP_ID(leaderboard_vortex, "np.local.lb.000009", false),
    NP_ID(leaderboard_dipper, "np.local.lb.000010", false),
    NP_ID(leaderboard_volcano, "np.local.lb.000011", false),
    NP_ID(leaderboard_trifecta, "np.local.lb.000012", false),
    NP_ID(leaderboard_hive, "np.local.lb.000013", false),
    NP_ID(leaderboard_ship, "np.local.lb.000014", false),
    NP_ID(leaderboard_mobius, "np.local.lb.000015", false),
    NP_ID(achievement_catastrophe, "np.local.ac.000001", true),
    NP_ID(achievement_galactic_cat, "np.local.ac.000002", true),
    NP_ID(achievement_cat_food_fund, "np.local.ac.000003", true),
    NP_ID(achievement_pro_spacefarer, "np.local.ac.000004", true),
    NP_ID(achievement_nimble_cat, "np.local.ac.000005", true),
    NP_ID(achievement_i_wish_to_live, "np.local.ac.000006", true),
    NP_ID(achievement_pro_dodger, "np.local.ac.000007", true),
    NP_ID(achievement_dedicated_freeloader, "np.local.ac.000008", true),
    NP_ID(achievement_first_star, "np.local.ac.000009", true),
    NP_ID(achievement_novice_dodger, "np.local.ac.000010", true),
    NP_ID(achievement_novice_spacefarer, "np.local.ac.000011", true),
    NP_ID(achievement_veteran_cat, "np.local.ac.000012", true),
    NP_ID(achievement_first_step, "np.local.ac.000013", true),
    NP_ID(achievement_fast_cat, "np.local.ac.000014", true),
    NP_ID(achievement_star_catcher, "np.local.ac.000015", true),
    NP_ID(achievement_buff_cat, "np.local.ac.000016", true),
    NP_ID(achievement_nine_lives, "np.local.ac.000017", true),
    NP_ID(achievement_catnip_fund, "np.local.ac.000018", true),
    NP_ID(achievement_explorer_cat, "np.local.ac.000019", true),
    NP_ID(achievement_no_more_wishes_for_me, "np.local.ac.000020", true),
    NP_ID(achievement_star_collector, "np.local.ac.000021", true),
    NP_ID(achievement_cat_kingdom_fund, "np.local.ac.000022", true),
    NP_ID(achievement_ready_to_launch, "np.local.ac.000023", true),
    NP_ID(achievement_space_cat, "np.local.ac.000024", true),
    NP_ID(achievement_here_and_there, "np.local.ac.000025", true),
    NP_ID(achievement_research_cat, "np.local.ac.000026", true),
    NP_ID(achievement_master_spacefarer, "np.local.ac.000027", true),
    NP_ID(achievement_i_like_free_things, "np.local.ac.000028", true),
    NP_ID(achievement_master_dodger, "np.local.ac.000029", true),
    NP_ID(achievement_universal_cat, "np.local.ac.000030", true),
};
#undef NP_ID
}  // namespace

std::span<const Id> OnlineIds::All() { return ids; }

const Id* OnlineIds::Find(std::string_view name) {
    for (const Id& id : ids)
        if (id.name == name) return &id;
    return nullptr;
}

const std::string* OnlineIds::Leaderboard(std::string_view name) {
    const Id* id = Find(name);
    return id && !id->achievement ? id->value : nullptr;
}

const std::string* OnlineIds::Achievement(std::string_view name) {
    const Id* id = Find(name);
    return id && id->achievement ? id->value : nullptr;
}

bool OnlineIds::WellFormed(std::string_view value) {
    if (value.size() != length) return false;
    for (char c : value) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

void OnlineIds::Reset() {
    for (const Id& id : ids) *id.value = id.defaultValue;
}
