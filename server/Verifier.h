#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "server/Database.h"
#include "server/ReplayJudge.h"
#include "server/ServerConfig.h"

// Takes pending runs from the queue one at a time and gives each its verdict. A run is taken
// with its row locked (FOR UPDATE SKIP LOCKED: other verifiers take the next one) inside the
// transaction that writes its verdict and, when verified, the boards; a verifier that dies
// mid-run leaves nothing written, and the run goes to the next verifier that looks.
class Verifier {
  public:
    explicit Verifier(ServerConfig config);

    // False with `error` set when the schema cannot be applied or a data folder has no data.
    bool Start(std::string& error);
    // One pending run judged: false when the queue was empty.
    bool VerifyOne();
    // Verifies until `stop` is set, waiting a little whenever the queue is empty.
    void Run(const std::atomic<bool>& stop);

  private:
    ServerConfig config;
    Database db;
    std::map<std::string, std::unique_ptr<ReplayJudge>> judges;  // by data version
};
