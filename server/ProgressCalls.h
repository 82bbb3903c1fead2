#pragma once

class ApiServer;

// What an account keeps besides its runs:
//   POST /v1/achievements {id, progress}  progress 0..100; only ever grows, so a report sent
//                                         twice or late changes nothing -> {id, progress}
//   GET  /v1/achievements                 -> {achievements: [{id, progress}]}
//   PUT  /v1/save {version, data}         version: the one the client last had (0: none);
//                                         -> {version} the new one, or 409 {error, version, data}
//                                         with the stored copy when another device got there first
//   GET  /v1/save                         -> {version, data}, or 404
class ProgressCalls {
  public:
    static void Register(ApiServer& api);
};
