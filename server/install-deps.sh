#!/usr/bin/env bash
# Installs what the online service builds and runs with: the HTTP library, PostgreSQL 15 and
# its C++ client, OpenSSL, ICU; and the user its local databases run as (initdb refuses root).
# Does nothing when they are all there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../tools/apt-install.sh" libcpp-httplib-dev libpqxx-dev postgresql-15 libssl-dev \
    libicu-dev curl jq
if [[ $(id -u) == 0 ]] && ! id nebula-pg >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin nebula-pg
fi
