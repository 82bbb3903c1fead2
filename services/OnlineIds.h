#pragma once

#include <span>
#include <string>
#include <string_view>

// The online identifiers of the game: 15 leaderboards, one per level, and 30 achievements.
// The values are issued by the game-services console and are configuration (the "onlineIds"
// of assets/config/config.json); the defaults are well-formed local identifiers that the
// local game services accept. Data files name an identifier by its constant's name
// ("leaderboard_tent"), and the game works with its value.
class OnlineIds {
  public:
    static constexpr size_t length = 18;  // every identifier has exactly this many characters
    static constexpr size_t leaderboardCount = 15;
    static constexpr size_t achievementCount = 30;

    // Leaderboards.
    static inline std::string leaderboard_tent = "np.local.lb.000001";
    static inline std::string leaderboard_cresent = "np.local.lb.000002";
    static inline std::string leaderboard_goblet = "np.local.lb.000003";
    static inline std::string leaderboard_star = "np.local.lb.000004";
    static inline std::string leaderboard_stairway = "np.local.lb.000005";
    static inline std::string leaderboard_snake = "np.local.lb.000006";
    static inline std::string leaderboard_basis = "np.local.lb.000007";
    static inline std::string leaderboard_hills = "np.local.lb.000008";
    static inline std::string leaderboard_vortex = "np.local.lb.000009";
    static inline std::string leaderboard_dipper = "np.local.lb.000010";
    static inline std::string leaderboard_volcano = "np.local.lb.000011";
    static inline std::string leaderboard_trifecta = "np.local.lb.000012";
    static inline std::string leaderboard_hive = "np.local.lb.000013";
    static inline std::string leaderboard_ship = "np.local.lb.000014";
    static inline std::string leaderboard_mobius = "np.local.lb.000015";
    // Achievements.
    static inline std::string achievement_catastrophe = "np.local.ac.000001";
    static inline std::string achievement_galactic_cat = "np.local.ac.000002";
    static inline std::string achievement_cat_food_fund = "np.local.ac.000003";
    static inline std::string achievement_pro_spacefarer = "np.local.ac.000004";
    static inline std::string achievement_nimble_cat = "np.local.ac.000005";
    static inline std::string achievement_i_wish_to_live = "np.local.ac.000006";
    static inline std::string achievement_pro_dodger = "np.local.ac.000007";
    static inline std::string achievement_dedicated_freeloader = "np.local.ac.000008";
    static inline std::string achievement_first_star = "np.local.ac.000009";
    static inline std::string achievement_novice_dodger = "np.local.ac.000010";
    static inline std::string achievement_novice_spacefarer = "np.local.ac.000011";
    static inline std::string achievement_veteran_cat = "np.local.ac.000012";
    static inline std::string achievement_first_step = "np.local.ac.000013";
    static inline std::string achievement_fast_cat = "np.local.ac.000014";
    static inline std::string achievement_star_catcher = "np.local.ac.000015";
    static inline std::string achievement_buff_cat = "np.local.ac.000016";
    static inline std::string achievement_nine_lives = "np.local.ac.000017";
    static inline std::string achievement_catnip_fund = "np.local.ac.000018";
    static inline std::string achievement_explorer_cat = "np.local.ac.000019";
    static inline std::string achievement_no_more_wishes_for_me = "np.local.ac.000020";
    static inline std::string achievement_star_collector = "np.local.ac.000021";
    static inline std::string achievement_cat_kingdom_fund = "np.local.ac.000022";
    static inline std::string achievement_ready_to_launch = "np.local.ac.000023";
    static inline std::string achievement_space_cat = "np.local.ac.000024";
    static inline std::string achievement_here_and_there = "np.local.ac.000025";
    static inline std::string achievement_research_cat = "np.local.ac.000026";
    static inline std::string achievement_master_spacefarer = "np.local.ac.000027";
    static inline std::string achievement_i_like_free_things = "np.local.ac.000028";
    static inline std::string achievement_master_dodger = "np.local.ac.000029";
    static inline std::string achievement_universal_cat = "np.local.ac.000030";

    struct Id {
        std::string_view name;
        std::string* value;
        const char* defaultValue;
        bool achievement;
    };
    // Every identifier in declaration order: the leaderboards, then the achievements.
    static std::span<const Id> All();
    // The identifier a name stands for; null for a name that is none of them.
    static const Id* Find(std::string_view name);
    // The value of the leaderboard (or achievement) called `name`; null when it is none.
    static const std::string* Leaderboard(std::string_view name);
    static const std::string* Achievement(std::string_view name);
    // Whether `value` is a well-formed identifier: 18 letters, digits, '.', '_' or '-'.
    static bool WellFormed(std::string_view value);
    // Every value back to its default.
    static void Reset();
};
