// The owner's password check on PostgreSQL: the functions that tell the
// program role whether a password is an employee's, their failure limit and
// the refusals they keep, and what the owner does with them.

#include "hospitaldb/PasswordCheck.h"

#include <QCryptographicHash>

#include "platform/db/Connection.h"

namespace hospitaldb {

namespace {

// Sets the marks of passwordCheckFunctions back to the front of their
// indexes, as where rows are written with times of the past.
QString passwordCheckMarksStartOver() {
    return QStringLiteral("SELECT setval('%1', 0), setval('%2', 0), setval('%3', 0)")
        .arg(kPasswordCheckMarkExpires, kPasswordCheckMarkRefused, kPasswordCheckMarkSeq);
}

// What the owner's password check uses besides its two halves: the
// deciphering and the derivation, which nobody else may run, the failure
// limit and the refusals.  Tables are made where they are missing and a
// column added later with ADD COLUMN IF NOT EXISTS, so that the statements
// also bring the check of an existing database to this program's
// (installPasswordCheck).  The cipher as modEncryption writes it:
// two hex digits of the chaining value, then two per character (a blank
// before a single digit), each the character plus the chaining value
// (modulo 255) combined with the next key character.
QStringList passwordCheckFoundations() {
    const QString decipher = QStringLiteral("password.pharmacy_decipher");
    const QString proof = QStringLiteral("password.pharmacy_password_proof");
    return {
        QStringLiteral(
            "CREATE FUNCTION %1(stored text, cipher_key text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
            "SET search_path = pg_catalog, pg_temp AS $fn$\n"
            "DECLARE\n"
            "  chain integer; v integer; t integer; code integer; k integer := 0; i integer := 1;\n"
            "  pair text; plain text := '';\n"
            "BEGIN\n"
            "  IF stored IS NULL OR length(stored) < 3 THEN RETURN ''; END IF;\n"
            "  WHILE i <= length(stored) LOOP\n"
            "    pair := btrim(substr(stored, i, 2));\n"
            "    v := CASE WHEN pair ~ '^[0-9A-Fa-f]{1,2}$'\n"
            "      THEN ('x' || lpad(pair, 8, '0'))::bit(32)::integer ELSE 0 END;\n"
            "    IF i > 1 THEN\n"
            "      t := v;\n"
            "      IF length(cipher_key) > 0 THEN\n"
            "        k := CASE WHEN k >= length(cipher_key) THEN 1 ELSE k + 1 END;\n"
            "        t := v # (ascii(substr(cipher_key, k, 1)) & 255);\n"
            "      END IF;\n"
            "      code := (CASE WHEN t <= chain THEN 255 + t - chain ELSE t - chain END) & 255;\n"
            "      IF code > 0 THEN plain := plain || chr(code); END IF;\n"
            "    END IF;\n"
            "    chain := v;\n"
            "    i := i + 2;\n"
            "  END LOOP;\n"
            "  RETURN plain;\n"
            "END $fn$")
            .arg(decipher),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text, text) FROM PUBLIC").arg(decipher),
        // The slow derivation both sides compute (passwordProof): the
        // SHA-256 of the salt and the secret, hashed again and again.
        QStringLiteral("CREATE FUNCTION %1(salt text, secret text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
                       "SET search_path = pg_catalog, pg_temp AS $fn$\n"
                       "DECLARE h bytea := sha256(convert_to(salt || secret, 'UTF8'));\n"
                       "BEGIN\n"
                       "  FOR i IN 2..%2 LOOP h := sha256(h); END LOOP;\n"
                       "  RETURN encode(h, 'hex');\n"
                       "END $fn$")
            .arg(proof)
            .arg(kPasswordProofRounds),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text, text) FROM PUBLIC").arg(proof),
        // The failure limit, the owner's alone: how many wrong passwords in
        // a row an employee may type (MaxFailures) and how long the checks
        // then answer nothing (WaitSeconds).
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (MaxFailures integer NOT NULL, WaitSeconds integer NOT NULL)")
            .arg(kPasswordCheckPolicy),
        QStringLiteral(
            "INSERT INTO %1 (MaxFailures, WaitSeconds) SELECT 5, 300 WHERE NOT EXISTS (SELECT 1 FROM %1)")
            .arg(kPasswordCheckPolicy),
        // How many days the refusals are kept for the owner to read; the
        // checks then remove them.
        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS KeepRefusalDays integer NOT NULL DEFAULT %2 "
                       "CHECK (KeepRefusalDays > 0)")
            .arg(kPasswordCheckPolicy)
            .arg(kKeepRefusalDays),
        // How many refusals are kept at most, in all and per employee
        // number; the oldest go first.
        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS MaxRefusals integer NOT NULL DEFAULT %2 "
                       "CHECK (MaxRefusals > 0), ADD COLUMN IF NOT EXISTS MaxRefusalsPerEmployee integer NOT "
                       "NULL DEFAULT %3 CHECK (MaxRefusalsPerEmployee > 0)")
            .arg(kPasswordCheckPolicy)
            .arg(kMaxRefusals)
            .arg(kMaxRefusalsPerEmployee),
        // Every refusal, with the workstation that asked and the check it
        // belongs to ('not answered' until its answer settles it), in the
        // order they came (Seq).
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (RefusedAt timestamptz NOT NULL, Employee text, "
                       "Workstation text, ClientAddress inet, Reason text NOT NULL, Attempt text)")
            .arg(kPasswordCheckRefusals),
        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS Attempt text").arg(kPasswordCheckRefusals),
        QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS Seq bigint GENERATED ALWAYS AS IDENTITY")
            .arg(kPasswordCheckRefusals),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_refusals_seq ON %1 (Seq)")
            .arg(kPasswordCheckRefusals),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_refusals_employee ON %1 (Employee, Seq)")
            .arg(kPasswordCheckRefusals),
        // Where the first halves' removals last ended (passwordCheckFunctions),
        // which start over with the check made anew.
        QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 AS bigint MINVALUE 0 START 0")
            .arg(kPasswordCheckMarkExpires),
        QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 AS bigint MINVALUE 0 START 0")
            .arg(kPasswordCheckMarkRefused),
        QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 AS bigint MINVALUE 0 START 0")
            .arg(kPasswordCheckMarkSeq),
        passwordCheckMarksStartOver(),
    };
}

// The owner's password check (kPasswordAttemptFunction, then
// kPasswordCheckFunction) with its failure limit, and what it uses, which
// nobody else may run.
//
// The two halves never wait for a lock that another session's transaction
// can hold, so a workstation that leaves a transaction open half-way
// through a check stalls nobody else's: each check writes rows of its own
// (its attempt and its refusal, under a token nobody else knows), and what
// ends a run of wrong passwords (a right password, the end of a wait, an
// unlock) is a row of its own too, which names the checks it ends by the
// transactions on file when it was written (a snapshot), never by changing
// their rows.  A check on file counts as a wrong password until its answer
// is on file, or until its time is over when it never gets one; one whose
// answer was right, or that got none because the employee had to wait,
// counts no more.
//
// The tables stay small, whatever is asked: each first half removes a few
// rows no longer needed, passing over any another transaction holds, and
// finds them through indexes that hold only such rows or lead straight to
// them (a check's own Expires, the proofs still kept, the ends of runs by
// their time, the refusals by theirs), so that no check reads the rows it
// leaves.  A check never answered is removed when its time is over, whoever
// it names (an employee number made up included); a wrong password once its
// run has ended, or, for an employee number nobody has (no run of it ever
// ends), once its time is over as for a check never answered: it counts as
// long as a wait it helps begin would keep the number out.  A refusal is
// removed once the owner has had it for the policy's KeepRefusalDays.
//
// A function cannot change the statement timeout of the statement that
// calls it (the server sets the timer as the statement starts): the
// program's sessions give theirs when they connect.  What the functions
// set for themselves: how long they wait for a lock at most (only the
// owner's own work, altering a table say, can hold one they need), and no
// plan of their statements, which carry the proof, in the server's log.
QStringList passwordCheckFunctions() {
    const auto named = [](QString sql) {
        // Old rows removed, a few of each kind (rows) and proofs forgotten
        // (proofs): the rows each statement takes are found again by their
        // place (ctid), not through the key, so a flood of old rows costs
        // a few reads each.  First halves take the oldest (order ASC),
        // answers the newest of those past their time (DESC): the index
        // entries of rows an answer removed are passed over, once, by the
        // next answer, not by the next first half.  The entries of the
        // rows first halves removed stay at the front of the index until
        // the server's vacuum, though, and under a flood they are many: a
        // first half starts where the first halves' removals last ended
        // (their marks, below), not at the front.
        const QString tidy = QStringLiteral(
            R"({read_marks}  -- Checks past their time: never answered, answered right or 'waiting',
  -- or answered wrong for a number nobody has.
  WITH gone AS (
    DELETE FROM {attempts} d WHERE d.ctid IN (
      SELECT a.ctid FROM {attempts} a WHERE a.Expires < asked{from_expires} ORDER BY a.Expires {order}
      LIMIT {rows} FOR UPDATE SKIP LOCKED)
    RETURNING d.Expires)
  SELECT max(g.Expires) INTO reached FROM gone g;
  {move_expires}
  -- Checks never answered keep counting for a while, without their proof;
  -- those whose time is over by then go instead.
  WITH proofs AS (
    SELECT a.ctid AS id, a.Expires < asked AS past FROM {attempts} a
    WHERE a.Proof IS NOT NULL AND a.Issued < stale ORDER BY a.Issued {order} LIMIT {proofs} FOR UPDATE SKIP LOCKED),
  gone AS (DELETE FROM {attempts} d WHERE d.ctid IN (SELECT p.id FROM proofs p WHERE p.past))
  UPDATE {attempts} u SET Salt = NULL, Proof = NULL, CipherKey = NULL
    WHERE u.ctid IN (SELECT p.id FROM proofs p WHERE NOT p.past);
  -- A few ends of runs due a look (a lifetime after they were written, or
  -- after a look found them held): the checks they ended that are past
  -- their time go, then each end goes once no check on file needs it; one
  -- that a check still counting needs is held, and looked at again a
  -- lifetime later, not at every check.
  SELECT array_agg(c.ctid) INTO due FROM (
    SELECT c.ctid FROM {clears} c WHERE coalesce(c.Looked, c.Cleared) < stale
    ORDER BY coalesce(c.Looked, c.Cleared) {order} LIMIT {rows} FOR UPDATE SKIP LOCKED) c;
  IF due IS NOT NULL THEN
    DELETE FROM {attempts} d WHERE d.ctid IN (
      SELECT a.ctid FROM {clears} c JOIN {attempts} a ON a.Employee = c.Employee AND {before}
      WHERE c.ctid = ANY (due) AND (pg_visible_in_snapshot(a.TxId, c.Seen) OR a.TxId = c.Writer)
        AND a.Issued < stale AND (a.WaitUntil IS NULL OR a.WaitUntil < asked)
      LIMIT {rows} FOR UPDATE OF a SKIP LOCKED);
    WITH looked AS (
      SELECT c.ctid AS id,
             EXISTS (SELECT 1 FROM {attempts} a WHERE a.Employee = c.Employee AND {before}
                       AND (pg_visible_in_snapshot(a.TxId, c.Seen) OR a.TxId = c.Writer)) AS needed,
             EXISTS (SELECT 1 FROM {attempts} a WHERE a.Employee = c.Employee AND {before}
                       AND (pg_visible_in_snapshot(a.TxId, c.Seen) OR a.TxId = c.Writer)
                       AND (a.Issued >= stale OR a.WaitUntil >= asked)) AS held
      FROM {clears} c WHERE c.ctid = ANY (due)),
    gone AS (DELETE FROM {clears} d WHERE d.ctid IN (SELECT looked.id FROM looked WHERE NOT looked.needed))
    UPDATE {clears} u SET Looked = asked WHERE u.ctid IN (SELECT looked.id FROM looked WHERE looked.held);
  END IF;
  -- Refusals the owner has had for the days the policy keeps them.
  {keep}
  WITH gone AS (
    DELETE FROM {refusals} d WHERE d.ctid IN (
      SELECT r.ctid FROM {refusals} r WHERE r.RefusedAt < asked - make_interval(days => keep_days){from_refused}
      ORDER BY r.RefusedAt {order} LIMIT {rows} FOR UPDATE SKIP LOCKED)
    RETURNING d.RefusedAt)
  SELECT max(g.RefusedAt) INTO reached FROM gone g;
  {move_refused})");
        // A mark moved to the time of the last row removed (reached).
        const auto moved = [](const QString& mark) {
            return QStringLiteral(
                       "IF reached IS NOT NULL THEN\n"
                       "    PERFORM setval('%1', (extract(epoch FROM reached) * 1000000)::bigint);\n"
                       "  END IF;")
                .arg(mark);
        };
        const QList<std::pair<const char*, QString>> names = {
            // What each first half removes: more than it adds (a check and
            // a refusal), so that first halves alone, never answered, keep
            // the tables small, and few, so that a first half costs about
            // the same whatever a flood left.
            {"{tidy_asked}", QString(tidy)
                                 .replace(QLatin1String("{rows}"), QLatin1String("{few}"))
                                 .replace(QLatin1String("{proofs}"), QLatin1String("{some}"))
                                 .replace(QLatin1String("{order}"), QLatin1String("ASC"))
                                 .replace(QLatin1String("{from_expires}"),
                                          QLatin1String(" AND a.Expires >= (SELECT from_expires)"))
                                 .replace(QLatin1String("{from_refused}"),
                                          QLatin1String(" AND r.RefusedAt >= (SELECT from_refused)"))},
            // What each answer removes: many, beside its derivation, which
            // costs a hundred times as much, so that the tables are back to
            // their size soon after a flood of checks.
            {"{tidy_answered}", QString(tidy)
                                    .replace(QLatin1String("{rows}"), QLatin1String("{many}"))
                                    .replace(QLatin1String("{proofs}"), QLatin1String("{many}"))
                                    .replace(QLatin1String("{order}"), QLatin1String("DESC"))
                                    .replace(QLatin1String("{read_marks}"), QString())
                                    .replace(QLatin1String("{from_expires}"), QString())
                                    .replace(QLatin1String("{move_expires}"), QString())
                                    .replace(QLatin1String("{from_refused}"), QString())
                                    .replace(QLatin1String("{move_refused}"), QString())},
            // Where the first halves' removals of checks past their time,
            // of refusals past their days and of refusals past the bound in
            // all last ended: the time or number of the last row removed,
            // kept in sequences of the owner's (a mark moves without a row
            // written, so a first half pays nothing for it, and no first
            // half waits for another's).  A mark is a place to start, no
            // more: rows the removal passed over stay below it (one another
            // transaction held, one written by a transaction that ended
            // late, one whose removal was rolled back), so one first half
            // in {afresh_one} starts at the front of the index instead, and
            // takes them.  Two first halves may move a mark at once, the
            // later back: the next one then passes over the rows between.
            // The statements take a mark as a subquery's value, which the
            // server learns only as they run: one planned with the value
            // itself would have the server look up the index's first entry
            // to weigh it (a mark near the front of the rows on file), past
            // every entry of rows removed, as the mark is there to spare.
            {"{read_marks}", QStringLiteral(R"(  IF random() * {afresh_one} >= 1 THEN
    SELECT to_timestamp(e.last_value / 1000000.0) - interval '1 millisecond',
           to_timestamp(r.last_value / 1000000.0) - interval '1 millisecond', s.last_value
      INTO from_expires, from_refused, from_seq FROM {mark_expires} e, {mark_refused} r, {mark_seq} s;
  END IF;
)")},
            {"{move_expires}", moved(kPasswordCheckMarkExpires)},
            {"{move_refused}", moved(kPasswordCheckMarkRefused)},
            {"{afresh_one}", QStringLiteral("64")},
            // The failure limit, or that of an installation without its
            // row (before {policy}, which it names).
            {"{limit}",
             QStringLiteral("SELECT p.MaxFailures, p.WaitSeconds INTO max_failures, wait_seconds "
                            "FROM {policy} p LIMIT 1;\n"
                            "  IF NOT FOUND THEN max_failures := 5; wait_seconds := 300; END IF;")},
            // How many days a refusal is kept, as the policy gives it
            // (before {policy} too).
            {"{keep}",
             QStringLiteral("SELECT p.KeepRefusalDays, p.MaxRefusals, p.MaxRefusalsPerEmployee "
                            "INTO keep_days, max_refusals, max_refusals_each FROM {policy} p LIMIT 1;\n"
                            "  IF NOT FOUND THEN keep_days := %1; max_refusals := %2; "
                            "max_refusals_each := %3; END IF;")
                 .arg(kKeepRefusalDays)
                 .arg(kMaxRefusals)
                 .arg(kMaxRefusalsPerEmployee)},
            // The refusal `newest` just noted for `who` within the bounds
            // kept: the oldest past them go, per employee number (found
            // through the number's newest refusals, as many as are kept),
            // and in all those noted before the last max_refusals noted (by
            // their place in the order they came, which costs a look at a
            // few rows, where counting the rows kept would read them all).
            {"{bound}", QStringLiteral(R"(SELECT r.Seq INTO cut FROM {refusals} r WHERE r.Employee = who
    ORDER BY r.Employee DESC, r.Seq DESC OFFSET max_refusals_each LIMIT 1;
  IF FOUND THEN
    DELETE FROM {refusals} d WHERE d.ctid IN (
      SELECT r.ctid FROM {refusals} r WHERE r.Employee = who AND r.Seq <= cut ORDER BY r.Seq LIMIT {few}
      FOR UPDATE SKIP LOCKED);
  END IF;
  WITH gone AS (
    DELETE FROM {refusals} d WHERE d.ctid IN (
      SELECT r.ctid FROM {refusals} r WHERE r.Seq >= (SELECT from_seq) AND r.Seq <= newest - max_refusals
      ORDER BY r.Seq LIMIT {slide} FOR UPDATE SKIP LOCKED)
    RETURNING d.Seq)
  SELECT max(g.Seq) INTO reached_seq FROM gone g;
  IF reached_seq IS NOT NULL THEN PERFORM setval('{mark_seq}', reached_seq); END IF;)")},
            {"{attempt}", kPasswordAttemptFunction},
            {"{check}", kPasswordCheckFunction},
            {"{policy}", kPasswordCheckPolicy},
            {"{attempts}", kPasswordCheckAttempts},
            {"{clears}", kPasswordCheckClears},
            {"{refusals}", kPasswordCheckRefusals},
            {"{mark_expires}", kPasswordCheckMarkExpires},
            {"{mark_refused}", kPasswordCheckMarkRefused},
            {"{mark_seq}", kPasswordCheckMarkSeq},
            {"{standing}", QStringLiteral("password.pharmacy_password_standing")},
            {"{proof}", QStringLiteral("password.pharmacy_password_proof")},
            {"{decipher}", QStringLiteral("password.pharmacy_decipher")},
            // How long a check's first half waits for its second, at most.
            {"{lifetime}", QStringLiteral("interval '10 minutes'")},
            // How many old rows of each kind a first half removes: more
            // than it adds, so that a flood of checks never answered is
            // cleared as it comes.
            {"{few}", QStringLiteral("4")},
            // How many proofs a first half forgets: more than the one it
            // adds, and no more, since the checks past their time go by
            // the rows above.
            {"{some}", QStringLiteral("2")},
            // How many old rows of each kind, and proofs, an answer
            // removes: a flood of checks is gone after about one check
            // for every 100 of its rows.
            {"{many}", QStringLiteral("100")},
            // How many refusals past the bound in all a refusal noted
            // removes: the bound moves on by one with each, so a few more
            // keep up with any flood and wear down what was there before.
            {"{slide}", QStringLiteral("4")},
            {"{settings}", QStringLiteral("SET search_path = pg_catalog, pg_temp SET lock_timeout = '3s' "
                                          "SET debug_print_parse = off SET debug_print_rewritten = off "
                                          "SET debug_print_plan = off")},
            // Whether the check `a` is among those the row `c` ended (the
            // transactions of its snapshot, or its own); the first line
            // narrows the index of an employee's checks to those before it.
            {"{ended}",
             QStringLiteral("c.Employee = a.Employee AND c.Cleared <= clock_timestamp() AND "
                            "{before} AND (pg_visible_in_snapshot(a.TxId, c.Seen) OR a.TxId = c.Writer)")},
            {"{before}", QStringLiteral("a.TxId <= greatest(pg_snapshot_xmax(c.Seen), c.Writer)")},
            // Whether an employee has the number the check `a` names.
            {"{someone}", QStringLiteral("EXISTS (SELECT 1 FROM password.tbpasswordmain p "
                                         "WHERE upper(rtrim(p.EmployeeId)) = a.Employee)")},
        };
        for (const auto& [name, value] : names) sql.replace(QLatin1String(name), value);
        return sql;
    };
    return {
        // Every check asked: the employee typed (in capitals, without
        // trailing blanks), where to look, the proof; TxId is the
        // transaction of its first half until it is answered, then that of
        // its answer; Answer is 'right', 'wrong' or 'waiting' once given;
        // WaitUntil the end of the wait its answer began; Expires when the
        // check is removed: its lifetime and a wait after it when it is
        // asked (never answered, it counts as a wrong password until then,
        // as long as a wait would have kept the employee out), its lifetime
        // or the end of its wait once answered right or 'waiting', none
        // once answered wrong (it counts until its run ends).
        named(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS {attempts} (Attempt text PRIMARY KEY, Employee text NOT NULL, "
            "Departments text, Supervisors integer, Salt text, Proof text, CipherKey text, TxId xid8 NOT "
            "NULL, "
            "Issued timestamptz NOT NULL, Answer text, WaitUntil timestamptz, Expires timestamptz)")),
        named(QStringLiteral("ALTER TABLE {attempts} ADD COLUMN IF NOT EXISTS Answer text, "
                             "ADD COLUMN IF NOT EXISTS WaitUntil timestamptz, "
                             "ADD COLUMN IF NOT EXISTS Expires timestamptz")),
        // Checks of an earlier version get the time they are removed at:
        // wrong answers too when no employee has the number they name.
        named(QStringLiteral(R"(DO $do$
DECLARE max_failures integer; wait_seconds integer;
BEGIN
  {limit}
  UPDATE {attempts} SET Expires = CASE WHEN Answer IS NULL
      THEN Issued + {lifetime} + make_interval(secs => wait_seconds)
      ELSE greatest(Issued + {lifetime}, WaitUntil) END
    WHERE Expires IS NULL AND Answer IS DISTINCT FROM 'wrong';
  UPDATE {attempts} a
    SET Expires = greatest(a.Issued + {lifetime} + make_interval(secs => wait_seconds), a.WaitUntil)
    WHERE a.Expires IS NULL AND a.Answer = 'wrong' AND NOT {someone};
END $do$)")),
        // An employee's checks, in the order of their transactions.
        named(QStringLiteral("DROP INDEX IF EXISTS password.pharmacy_password_attempts_employee")),
        named(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS pharmacy_password_attempts_run ON {attempts} (Employee, TxId)")),
        // The checks that began a wait, by employee: how long one still
        // waits is read from these few.
        named(QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_attempts_waits ON {attempts} "
                             "(Employee, WaitUntil) WHERE WaitUntil IS NOT NULL")),
        // The checks to remove, by their time, and the proofs to forget.
        named(QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_attempts_expires ON {attempts} "
                             "(Expires) WHERE Expires IS NOT NULL")),
        named(QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_attempts_proofs ON {attempts} "
                             "(Issued) WHERE Proof IS NOT NULL")),
        // What ends an employee's run of wrong passwords from Cleared on:
        // the checks on file in the snapshot Seen, and those the transaction
        // Writer wrote.  Reason: 'right password', 'wait over', 'unlocked'.
        named(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS {clears} (Employee text NOT NULL, Cleared timestamptz NOT NULL, "
            "Seen pg_snapshot NOT NULL, Writer xid8, Reason text NOT NULL)")),
        named(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS pharmacy_password_clears_employee ON {clears} (Employee)")),
        // When an end of a run is due a look: a lifetime after it was
        // written, or after a look found a check on file that still needs
        // it (Looked).
        named(QStringLiteral("ALTER TABLE {clears} ADD COLUMN IF NOT EXISTS Looked timestamptz")),
        named(QStringLiteral("DROP INDEX IF EXISTS password.pharmacy_password_clears_cleared")),
        named(QStringLiteral("CREATE INDEX IF NOT EXISTS pharmacy_password_clears_due ON {clears} "
                             "((coalesce(Looked, Cleared)))")),
        named(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS pharmacy_password_refusals_open ON {refusals} (Attempt) "
            "WHERE Reason = 'not answered'")),
        // The refusals to remove, by their time.
        named(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS pharmacy_password_refusals_refused ON {refusals} (RefusedAt)")),
        // Version 24 kept each employee's wrong passwords in a row, and the
        // end of a wait, in a table of its own: they become checks on file
        // answered wrong (the last one with the wait, ended by its end), so
        // that an employee kept waiting still waits and a count goes on.
        // A wait already over had started the count again there too.
        named(QStringLiteral(R"(DO $do$
BEGIN
  IF to_regclass('password.pharmacy_password_failures') IS NULL THEN RETURN; END IF;
  INSERT INTO {attempts} (Attempt, Employee, TxId, Issued, Answer, WaitUntil)
    SELECT replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', ''), f.Employee,
           pg_current_xact_id(), clock_timestamp(), 'wrong',
           CASE WHEN n = 1 AND f.LockedUntil > clock_timestamp() THEN f.LockedUntil END
    FROM password.pharmacy_password_failures f
    CROSS JOIN LATERAL generate_series(1, CASE WHEN f.LockedUntil > clock_timestamp()
                                               THEN greatest(f.Failures, 1)
                                               WHEN f.LockedUntil IS NULL THEN f.Failures ELSE 0 END) n;
  INSERT INTO {clears} (Employee, Cleared, Seen, Writer, Reason)
    SELECT f.Employee, f.LockedUntil, pg_current_snapshot(), pg_current_xact_id(), 'wait over'
    FROM password.pharmacy_password_failures f WHERE f.LockedUntil > clock_timestamp();
  DROP TABLE password.pharmacy_password_failures;
END $do$)")),
        // How an employee stands: the checks counted as wrong passwords in
        // a row (wrong answers, and checks not answered, while their time
        // lasts) but `except_attempt`, up to `most` of them (the newest: a
        // count is only ever compared with the failure limit, so a flood of
        // checks of one number costs no more than the limit's rows), how
        // many of those were never answered, and the seconds left of a
        // wait (found through the few checks that began one).  In PL/pgSQL,
        // so that the server plans its statement once a session: a function
        // in SQL is planned again at every call, which cost ten times what
        // the statement does.
        named(QStringLiteral(R"(CREATE FUNCTION {standing}(who text, except_attempt text, most integer,
    OUT failures integer, OUT unanswered integer, OUT wait_seconds integer) LANGUAGE plpgsql VOLATILE {settings} AS $fn$
BEGIN
  SELECT f.failures, f.unanswered, w.wait_seconds INTO failures, unanswered, wait_seconds
  FROM (SELECT count(*)::integer AS failures, (count(*) FILTER (WHERE r.Answer IS NULL))::integer AS unanswered
        FROM (SELECT a.Answer FROM {attempts} a
              WHERE a.Employee = who AND a.Attempt IS DISTINCT FROM except_attempt
                AND (a.Answer = 'wrong' OR a.Answer IS NULL)
                AND (a.Expires IS NULL OR a.Expires > clock_timestamp())
                AND NOT EXISTS (SELECT 1 FROM {clears} c WHERE {ended})
              ORDER BY a.Employee DESC, a.TxId DESC LIMIT greatest(most, 0)) r) f,
       (SELECT coalesce(ceil(extract(epoch FROM max(a.WaitUntil) - clock_timestamp()))::integer, 0) AS wait_seconds
        FROM {attempts} a
        WHERE a.Employee = who AND a.WaitUntil > clock_timestamp() AND a.Attempt IS DISTINCT FROM except_attempt
          AND NOT EXISTS (SELECT 1 FROM {clears} c WHERE {ended})) w;
END $fn$)")),
        named(QStringLiteral("REVOKE ALL ON FUNCTION {standing}(text, text, integer) FROM PUBLIC")),
        // The first half: the check put on file, counted as a wrong password
        // and noted as a refusal not answered until the second half settles
        // it, so that a transaction rolled back after the answer takes
        // neither back.  An employee who must wait gets no token but the
        // seconds left, and the refusal is noted.  Unanswered: how many
        // checks never answered count toward that wait.
        named(
            QStringLiteral(R"(CREATE FUNCTION {attempt}(employee text, departments text, supervisors integer,
    salt text, proof text, cipher_key text) RETURNS TABLE (Attempt text, WaitSeconds integer, Unanswered integer)
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER {settings} AS $fn$
#variable_conflict use_column
DECLARE
  who text := upper(rtrim(coalesce(employee, '')));
  asked timestamptz := clock_timestamp();
  stale timestamptz := clock_timestamp() - {lifetime};
  standing record;
  max_failures integer;
  wait_seconds integer;
  keep_days integer;
  max_refusals integer;
  max_refusals_each integer;
  due tid[];
  newest bigint;
  cut bigint;
  token text;
  from_expires timestamptz := '-infinity';
  from_refused timestamptz := '-infinity';
  from_seq bigint := 0;
  reached timestamptz;
  reached_seq bigint;
BEGIN
  {tidy_asked}
  {limit}
  SELECT * INTO standing FROM {standing}(who, NULL, max_failures) s;
  IF standing.wait_seconds > 0 THEN
    INSERT INTO {refusals} (RefusedAt, Employee, Workstation, ClientAddress, Reason)
      VALUES (clock_timestamp(), who, current_setting('application_name'), inet_client_addr(), 'waiting')
      RETURNING Seq INTO newest;
    {bound}
    RETURN QUERY SELECT NULL::text, standing.wait_seconds, standing.unanswered;
    RETURN;
  END IF;
  -- The token: when it was asked (microseconds, 16 hex digits), then 64
  -- random hex digits.  Tokens grow with time, so that each new check is
  -- filed at the end of the index of tokens, on a page the server holds,
  -- however many checks are on file.
  token := lpad(to_hex((extract(epoch FROM asked) * 1000000)::bigint), 16, '0')
           || replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
  INSERT INTO {attempts} (Attempt, Employee, Departments, Supervisors, Salt, Proof, CipherKey, TxId, Issued,
                          Expires)
    VALUES (token, who, departments, supervisors, salt, proof, cipher_key, pg_current_xact_id(), asked,
            asked + {lifetime} + make_interval(secs => wait_seconds));
  INSERT INTO {refusals} (RefusedAt, Employee, Workstation, ClientAddress, Reason, Attempt)
    VALUES (clock_timestamp(), who, current_setting('application_name'), inet_client_addr(), 'not answered',
            token)
    RETURNING Seq INTO newest;
  {bound}
  RETURN QUERY SELECT token, 0, 0;
END $fn$)")),
        named(QStringLiteral(
            "REVOKE ALL ON FUNCTION {attempt}(text, text, integer, text, text, text) FROM PUBLIC")),
        // The second half: whether the proof kept under the token is the
        // employee's, answered once, and only once the first half is on
        // file (never in the transaction that asked it).  Answer 'right'
        // with the rows of the employee whose password it is (never the
        // password), which ends the employee's run of wrong passwords;
        // 'wrong', with the seconds of the wait it began when it was the
        // last wrong password allowed; or 'waiting', with the seconds left,
        // unanswered: a wait had begun, or enough wrong passwords were on
        // file already (checks asked at once, or asked and never answered),
        // and the wait begins.  Unanswered: how many checks never answered
        // count toward the wait.  Nothing for a token unknown, answered or
        // past its time.
        named(QStringLiteral(R"(CREATE FUNCTION {check}(attempt_token text) RETURNS TABLE (Answer text,
    WaitSeconds integer, EmployeeId text, departmentid text, Name text, "position" text, Rights text,
    CanUserSettings integer, Unanswered integer) LANGUAGE plpgsql VOLATILE SECURITY DEFINER {settings} AS $fn$
#variable_conflict use_column
DECLARE
  a record;
  standing record;
  max_failures integer;
  wait_seconds integer;
  matched integer;
  began integer := 0;
  verdict text;
  nobody boolean := false;
  asked timestamptz := clock_timestamp();
  stale timestamptz := clock_timestamp() - {lifetime};
  due tid[];
  keep_days integer;
  max_refusals integer;
  max_refusals_each integer;
  reached timestamptz;
BEGIN
  SELECT * INTO a FROM {attempts} t WHERE t.Attempt = attempt_token;
  IF NOT FOUND OR a.Answer IS NOT NULL OR a.TxId = pg_current_xact_id_if_assigned()
     OR a.Issued < clock_timestamp() - {lifetime} THEN
    RETURN;
  END IF;
  -- The same token asked again at once waits for the first answer, and gets none.
  PERFORM 1 FROM {attempts} t WHERE t.Attempt = attempt_token AND t.Answer IS NULL FOR UPDATE;
  IF NOT FOUND THEN RETURN; END IF;
  {limit}
  SELECT * INTO standing FROM {standing}(a.Employee, a.Attempt, max_failures) s;

  IF standing.wait_seconds > 0 OR standing.failures >= max_failures THEN
    verdict := 'waiting';
    IF standing.wait_seconds = 0 THEN began := wait_seconds; END IF;
  ELSE
    RETURN QUERY SELECT 'right'::text, 0, p.EmployeeId::text, p.departmentid::text, p.Name::text,
        p.Position::text, p.Rights::text, p.CanUserSettings::integer, 0
      FROM password.tbpasswordmain p
      WHERE upper(rtrim(p.EmployeeId)) = a.Employee
        AND p.departmentid = ANY (string_to_array(a.Departments, ','))
        AND (a.Supervisors = 0 OR (p.Right_Code1 = 'A' AND p.Right_Code2 = 'S'))
        AND coalesce(p.Password, '') <> ''
        AND {proof}(a.Salt, CASE WHEN a.CipherKey IS NULL THEN p.Password
                                 ELSE upper({decipher}(p.Password, a.CipherKey)) END) = a.Proof
      ORDER BY p.departmentid DESC, p.EmployeeId;
    GET DIAGNOSTICS matched = ROW_COUNT;
    verdict := CASE WHEN matched > 0 THEN 'right' ELSE 'wrong' END;
    IF verdict = 'wrong' AND standing.failures + 1 >= max_failures THEN began := wait_seconds; END IF;
    -- No run of a number nobody has ever ends: its wrong answer counts as
    -- long as one never answered does, then goes.
    nobody := verdict = 'wrong' AND NOT {someone};
  END IF;

  UPDATE {attempts} t SET Answer = verdict, TxId = pg_current_xact_id(), Salt = NULL, Proof = NULL,
      CipherKey = NULL, WaitUntil = w.Until,
      Expires = CASE WHEN verdict <> 'wrong' THEN greatest(t.Issued + {lifetime}, w.Until)
                     WHEN nobody THEN greatest(t.Issued + {lifetime} + make_interval(secs => wait_seconds),
                                               w.Until) END
    FROM (SELECT CASE WHEN began > 0 THEN clock_timestamp() + make_interval(secs => began) END) w(Until)
    WHERE t.Attempt = attempt_token
    RETURNING t.WaitUntil INTO a.WaitUntil;
  IF verdict = 'right' OR began > 0 THEN
    INSERT INTO {clears} (Employee, Cleared, Seen, Writer, Reason)
      VALUES (a.Employee, CASE WHEN began > 0 THEN a.WaitUntil ELSE clock_timestamp() END,
              pg_current_snapshot(), pg_current_xact_id(),
              CASE WHEN began > 0 THEN 'wait over' ELSE 'right password' END);
  END IF;
  IF verdict = 'right' THEN
    DELETE FROM {refusals} r WHERE r.Attempt = attempt_token AND r.Reason = 'not answered';
  ELSE
    UPDATE {refusals} r SET Reason = CASE WHEN verdict = 'wrong' THEN 'wrong password' ELSE 'waiting' END
      WHERE r.Attempt = attempt_token AND r.Reason = 'not answered';
    RETURN QUERY SELECT verdict, greatest(standing.wait_seconds, began), NULL::text, NULL::text, NULL::text,
      NULL::text, NULL::text, NULL::integer, standing.unanswered;
  END IF;
  -- Old rows, many of them: the derivation above costs far more.
  {tidy_answered}
END $fn$)")),
        named(QStringLiteral("REVOKE ALL ON FUNCTION {check}(text) FROM PUBLIC")),
    };
}

}  // namespace

// What the program role may run of the password check (`role` an
// identifier as SQL writes it).
QStringList passwordCheckGrants(const QString& role) {
    return {QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text, text, integer, text, text, text) TO %2")
                .arg(kPasswordAttemptFunction, role),
            QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text) TO %2").arg(kPasswordCheckFunction, role)};
}

void installPasswordCheck(db::Connection& owner) {
    if (owner.dialect().isSQLite()) return;
    // The functions are made anew, whatever their arguments and answers
    // were before; the program role's right to run them comes back with
    // grantProgramRole.
    QStringList functions;
    owner.forEach(QStringLiteral("SELECT 'password.' || quote_ident(p.proname) || '(' || "
                                 "pg_get_function_identity_arguments(p.oid) || ')' FROM pg_proc p "
                                 "JOIN pg_namespace n ON n.oid = p.pronamespace "
                                 "WHERE n.nspname = 'password' AND p.proname LIKE 'pharmacy\\_%'"),
                  {}, [&](const db::Row& r) { functions << r.text(0); });
    for (const QString& f : functions) owner.execute(QStringLiteral("DROP FUNCTION ") + f);
    for (const QString& sql : passwordCheckFoundations() + passwordCheckFunctions()) owner.execute(sql);
}

QString passwordProof(const QString& salt, const QString& secret) {
    QByteArray h = QCryptographicHash::hash((salt + secret).toUtf8(), QCryptographicHash::Sha256);
    for (int i = 2; i <= kPasswordProofRounds; ++i)
        h = QCryptographicHash::hash(h, QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex());
}

void clearPasswordChecks(db::Connection& owner) {
    if (owner.dialect().isSQLite()) return;
    for (const QString& table : {kPasswordCheckClears, kPasswordCheckRefusals, kPasswordCheckAttempts})
        owner.execute(QStringLiteral("DELETE FROM ") + table);
    owner.execute(passwordCheckMarksStartOver());
}
}  // namespace hospitaldb
