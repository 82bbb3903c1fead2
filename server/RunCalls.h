#pragma once

class ApiServer;

// Runs to be proven:
//   POST /v1/runs/token  -> 201 {token, issued_at}: asked at a run's start
//   POST /v1/runs        {client_id, level, seed, data_version, replay, token, score}
//                        -> 202 {id, status: "pending"}; the same client_id again -> 200 with
//                        the first submission's state, whatever else the body holds
//   GET  /v1/runs/{id}   -> {id, level, score, status: pending|verified|rejected, reason?}
// A submission is checked for what can be told without playing it (sizes, the replay's
// format, its data version and seed, the token); the verifiers play it later.
class RunCalls {
  public:
    static void Register(ApiServer& api);
};
