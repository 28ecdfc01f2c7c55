-- The password checks of schema version 24 on PostgreSQL (what that
-- release's "pharmacy-db init" made, as pg_dump gives it), put in place of
-- those of a database made now: the starting point of the upgrade to 25.
-- Statements are separated by a blank line.

DROP FUNCTION password.pharmacy_check_password(text)

DROP FUNCTION password.pharmacy_password_attempt(text, text, integer, text, text, text)

DROP FUNCTION password.pharmacy_password_standing

DROP TABLE password.pharmacy_password_attempts, password.pharmacy_password_clears, password.pharmacy_password_refusals

CREATE TABLE password.pharmacy_password_failures (
    employee text NOT NULL PRIMARY KEY,
    failures integer NOT NULL,
    lockeduntil timestamp with time zone
)

CREATE TABLE password.pharmacy_password_attempts (
    attempt text NOT NULL PRIMARY KEY,
    employee text NOT NULL,
    departments text,
    supervisors integer,
    salt text,
    proof text,
    cipherkey text,
    txid xid8 NOT NULL,
    issued timestamp with time zone NOT NULL
)

CREATE TABLE password.pharmacy_password_refusals (
    refusedat timestamp with time zone NOT NULL,
    employee text,
    workstation text,
    clientaddress inet,
    reason text NOT NULL
)

CREATE FUNCTION password.pharmacy_password_attempt(employee text, departments text, supervisors integer, salt text, proof text, cipher_key text) RETURNS TABLE(attempt text, waitseconds integer)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'pg_temp'
    AS $$
#variable_conflict use_column
DECLARE
  who text := upper(rtrim(coalesce(employee, '')));
  max_failures integer; wait_seconds integer; wrong integer; locked timestamptz;
  token text;
BEGIN
  SELECT p.MaxFailures, p.WaitSeconds INTO max_failures, wait_seconds FROM password.pharmacy_password_policy p LIMIT 1;
  IF NOT FOUND THEN max_failures := 5; wait_seconds := 300; END IF;
  DELETE FROM password.pharmacy_password_attempts a WHERE a.Issued < clock_timestamp() - interval '10 minutes';
  IF EXISTS (SELECT 1 FROM password.tbpasswordmain m
             WHERE upper(rtrim(m.EmployeeId)) = who) THEN
    INSERT INTO password.pharmacy_password_failures (Employee, Failures) VALUES (who, 0) ON CONFLICT DO NOTHING;
    SELECT f.Failures, f.LockedUntil INTO wrong, locked FROM password.pharmacy_password_failures f WHERE f.Employee = who FOR UPDATE;
    IF locked > clock_timestamp() THEN
      INSERT INTO password.pharmacy_password_refusals (RefusedAt, Employee, Workstation, ClientAddress, Reason) VALUES (clock_timestamp(), who, current_setting('application_name'), inet_client_addr(), 'waiting');
      RETURN QUERY SELECT NULL::text, greatest(1, ceil(extract(epoch FROM locked - clock_timestamp()))::integer);
      RETURN;
    END IF;
    IF locked IS NOT NULL THEN wrong := 0; END IF;
    wrong := wrong + 1;
    UPDATE password.pharmacy_password_failures f SET Failures = wrong, LockedUntil = CASE WHEN wrong >= max_failures THEN clock_timestamp() + make_interval(secs => wait_seconds) END WHERE f.Employee = who;
  END IF;
  token := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');
  INSERT INTO password.pharmacy_password_attempts (Attempt, Employee, Departments, Supervisors, Salt, Proof, CipherKey, TxId, Issued) VALUES (token, who, departments, supervisors, salt, proof, cipher_key, pg_current_xact_id(), clock_timestamp());
  RETURN QUERY SELECT token, 0;
END $$

REVOKE ALL ON FUNCTION password.pharmacy_password_attempt(text, text, integer, text, text, text) FROM PUBLIC

CREATE FUNCTION password.pharmacy_check_password(attempt_token text) RETURNS TABLE(employeeid text, departmentid text, name text, "position" text, rights text, canusersettings integer)
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path TO 'pg_catalog', 'pg_temp'
    AS $$
#variable_conflict use_column
DECLARE a record; found_rows integer;
BEGIN
  SELECT * INTO a FROM password.pharmacy_password_attempts t WHERE t.Attempt = attempt_token;
  IF NOT FOUND OR a.TxId = pg_current_xact_id_if_assigned() THEN RETURN; END IF;
  DELETE FROM password.pharmacy_password_attempts t WHERE t.Attempt = attempt_token;
  RETURN QUERY SELECT p.EmployeeId::text, p.departmentid::text, p.Name::text, p.Position::text, p.Rights::text, p.CanUserSettings::integer FROM password.tbpasswordmain p WHERE upper(rtrim(p.EmployeeId)) = a.Employee AND p.departmentid = ANY (string_to_array(a.Departments, ',')) AND (a.Supervisors = 0 OR (p.Right_Code1 = 'A' AND p.Right_Code2 = 'S')) AND coalesce(p.Password, '') <> '' AND password.pharmacy_password_proof(a.Salt, CASE WHEN a.CipherKey IS NULL THEN p.Password ELSE upper(password.pharmacy_decipher(p.Password, a.CipherKey)) END) = a.Proof ORDER BY p.departmentid DESC, p.EmployeeId;
  GET DIAGNOSTICS found_rows = ROW_COUNT;
  IF found_rows > 0 THEN
    UPDATE password.pharmacy_password_failures f SET Failures = 0, LockedUntil = NULL WHERE f.Employee = a.Employee;
  ELSE
    INSERT INTO password.pharmacy_password_refusals (RefusedAt, Employee, Workstation, ClientAddress, Reason) VALUES (clock_timestamp(), a.Employee, current_setting('application_name'), inet_client_addr(), 'wrong password');
  END IF;
END $$

REVOKE ALL ON FUNCTION password.pharmacy_check_password(text) FROM PUBLIC
