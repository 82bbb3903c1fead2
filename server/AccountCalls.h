#pragma once

class ApiServer;

// Device accounts: made without a sign-up, named, and deleted with everything they own.
//   POST   /v1/accounts          -> 201 {id, secret}
//   PUT    /v1/accounts/me/name  {name} -> {name} as stored
//   DELETE /v1/accounts/me       -> 204
class AccountCalls {
  public:
    static void Register(ApiServer& api);
};
