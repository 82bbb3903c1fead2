-- The online service's tables. Each migration runs once, in its own transaction, in order;
-- schema_migrations says which have run. Add a new "-- migration N" section at the end, never
-- edit one that has shipped.

-- migration 1
CREATE TABLE accounts (
    id          text PRIMARY KEY,
    secret_hash bytea NOT NULL,           -- HMAC-SHA256 of the secret under the server's pepper
    name        text,
    created_at  timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE run_tokens (
    token_hash  bytea PRIMARY KEY,        -- SHA-256 of the token; the token itself is not kept
    account_id  text NOT NULL REFERENCES accounts ON DELETE CASCADE,
    issued_at   timestamptz NOT NULL DEFAULT now(),
    used        boolean NOT NULL DEFAULT false
);
CREATE INDEX run_tokens_issued ON run_tokens (issued_at);

CREATE TABLE runs (
    id             bigserial PRIMARY KEY,
    account_id     text NOT NULL REFERENCES accounts ON DELETE CASCADE,
    client_id      text NOT NULL,
    level          text NOT NULL,
    seed           bigint NOT NULL,
    data_version   text NOT NULL,
    replay         bytea NOT NULL,
    claimed_score  bigint NOT NULL,
    token_issued_at timestamptz NOT NULL,
    submitted_at   timestamptz NOT NULL DEFAULT now(),
    status         text NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'verified', 'rejected')),
    reason         text,
    verified_at    timestamptz,
    verified_by    text,
    -- How many verdicts were written: a verifier killed mid-run writes none, so it stays 1.
    verdicts       integer NOT NULL DEFAULT 0,
    UNIQUE (account_id, client_id)
);
-- The queue: verifiers take the oldest pending run.
CREATE INDEX runs_pending ON runs (id) WHERE status = 'pending';

-- The best verified run per account and board. A board is a level and a period: 'all', or
-- 'week:YYYY-MM-DD' for the week starting that Monday, 00:00 UTC.
CREATE TABLE scores (
    level       text NOT NULL,
    period      text NOT NULL,
    account_id  text NOT NULL REFERENCES accounts ON DELETE CASCADE,
    score       bigint NOT NULL,
    run_id      bigint NOT NULL REFERENCES runs ON DELETE CASCADE,
    achieved_at timestamptz NOT NULL,
    PRIMARY KEY (level, period, account_id)
);
CREATE INDEX scores_order ON scores (level, period, score DESC, achieved_at, account_id);

-- A player's rank is one more than the number of players with a higher score. Counting those
-- rows in a board of millions is too slow, so the trigger below keeps counts per score and per
-- block of 1024 scores: a rank adds the blocks above the player's and the scores above it in
-- its own block, a few thousand rows at most whatever the board's size.
CREATE TABLE score_counts (
    level text NOT NULL, period text NOT NULL, score bigint NOT NULL, n bigint NOT NULL,
    PRIMARY KEY (level, period, score)
);
CREATE TABLE score_block_counts (
    level text NOT NULL, period text NOT NULL, block bigint NOT NULL, n bigint NOT NULL,
    PRIMARY KEY (level, period, block)
);

CREATE FUNCTION count_score(l text, p text, s bigint, delta bigint) RETURNS void AS $$
BEGIN
    INSERT INTO score_counts VALUES (l, p, s, delta)
        ON CONFLICT (level, period, score) DO UPDATE SET n = score_counts.n + delta;
    INSERT INTO score_block_counts VALUES (l, p, s >> 10, delta)
        ON CONFLICT (level, period, block) DO UPDATE SET n = score_block_counts.n + delta;
END $$ LANGUAGE plpgsql;

CREATE FUNCTION scores_counted() RETURNS trigger AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        PERFORM count_score(OLD.level, OLD.period, OLD.score, -1);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        PERFORM count_score(NEW.level, NEW.period, NEW.score, 1);
    END IF;
    RETURN NULL;
END $$ LANGUAGE plpgsql;

CREATE TRIGGER scores_counted AFTER INSERT OR UPDATE OF score OR DELETE ON scores
    FOR EACH ROW EXECUTE FUNCTION scores_counted();

CREATE FUNCTION board_rank(l text, p text, s bigint) RETURNS bigint AS $$
    SELECT 1
        + coalesce((SELECT sum(n) FROM score_block_counts
                    WHERE level = l AND period = p AND block > (s >> 10)), 0)
        + coalesce((SELECT sum(n) FROM score_counts
                    WHERE level = l AND period = p AND score > s AND score < (((s >> 10) + 1) << 10)), 0)
$$ LANGUAGE sql STABLE;

CREATE TABLE achievements (
    account_id  text NOT NULL REFERENCES accounts ON DELETE CASCADE,
    id          text NOT NULL,
    progress    double precision NOT NULL,
    updated_at  timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (account_id, id)
);

CREATE TABLE saves (
    account_id  text PRIMARY KEY REFERENCES accounts ON DELETE CASCADE,
    version     bigint NOT NULL,
    data        text NOT NULL,
    updated_at  timestamptz NOT NULL DEFAULT now()
);

-- Requests counted per key (an account's or an address's) and minute, for the rate limits.
CREATE TABLE rate_windows (
    key     text NOT NULL,
    minute  bigint NOT NULL,
    n       integer NOT NULL,
    PRIMARY KEY (key, minute)
);

-- The board a score made at `at` counts on: 'all', or the week (Monday 00:00 UTC on) as
-- 'week:YYYY-MM-DD'.
CREATE FUNCTION board_period(p text, at timestamptz) RETURNS text AS $$
    SELECT CASE WHEN p = 'all' THEN 'all'
                ELSE 'week:' || to_char(date_trunc('week', at AT TIME ZONE 'UTC'), 'YYYY-MM-DD') END
$$ LANGUAGE sql IMMUTABLE;
