#pragma once

class ApiServer;

// The boards, one per level and period (all-time, or this week from Monday 00:00 UTC):
//   GET /v1/boards/{level}?period=all|week&top=N             the top N (1..100, 10)
//   GET /v1/boards/{level}?period=...&top=N&around=me        N around the caller instead
//     -> {level, period, entries: [{rank, account, name, score}], me: {rank, score} | null}
//   GET /v1/boards/{level}/entries/{account}/replay?period=... the best verified run's replay
// Ranks count ties as one ("1, 2, 2, 4"). Reads go to the read replica when one is set.
class BoardCalls {
  public:
    static void Register(ApiServer& api);
};
