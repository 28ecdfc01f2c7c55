--
-- PostgreSQL database dump
--


-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

--
-- Name: billing; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA billing;


--
-- Name: build_file; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA build_file;


--
-- Name: inventory; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA inventory;


--
-- Name: password; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA password;


--
-- Name: patient_data; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA patient_data;


--
-- Name: station; Type: SCHEMA; Schema: -; Owner: -
--

CREATE SCHEMA station;


--
-- Name: pharmacy_check_password(text); Type: FUNCTION; Schema: password; Owner: -
--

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
END $$;


--
-- Name: pharmacy_decipher(text, text); Type: FUNCTION; Schema: password; Owner: -
--

CREATE FUNCTION password.pharmacy_decipher(stored text, cipher_key text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET search_path TO 'pg_catalog', 'pg_temp'
    AS $_$
DECLARE
  chain integer; v integer; t integer; code integer; k integer := 0; i integer := 1;
  pair text; plain text := '';
BEGIN
  IF stored IS NULL OR length(stored) < 3 THEN RETURN ''; END IF;
  WHILE i <= length(stored) LOOP
    pair := btrim(substr(stored, i, 2));
    v := CASE WHEN pair ~ '^[0-9A-Fa-f]{1,2}$'
      THEN ('x' || lpad(pair, 8, '0'))::bit(32)::integer ELSE 0 END;
    IF i > 1 THEN
      t := v;
      IF length(cipher_key) > 0 THEN
        k := CASE WHEN k >= length(cipher_key) THEN 1 ELSE k + 1 END;
        t := v # (ascii(substr(cipher_key, k, 1)) & 255);
      END IF;
      code := (CASE WHEN t <= chain THEN 255 + t - chain ELSE t - chain END) & 255;
      IF code > 0 THEN plain := plain || chr(code); END IF;
    END IF;
    chain := v;
    i := i + 2;
  END LOOP;
  RETURN plain;
END $_$;


--
-- Name: pharmacy_password_attempt(text, text, integer, text, text, text); Type: FUNCTION; Schema: password; Owner: -
--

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
END $$;


--
-- Name: pharmacy_password_proof(text, text); Type: FUNCTION; Schema: password; Owner: -
--

CREATE FUNCTION password.pharmacy_password_proof(salt text, secret text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET search_path TO 'pg_catalog', 'pg_temp'
    AS $$
DECLARE h bytea := sha256(convert_to(salt || secret, 'UTF8'));
BEGIN
  FOR i IN 2..100000 LOOP h := sha256(h); END LOOP;
  RETURN encode(h, 'hex');
END $$;


SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: tbassessmentnum; Type: TABLE; Schema: billing; Owner: -
--

CREATE TABLE billing.tbassessmentnum (
    assessmentnumid integer NOT NULL,
    assessmentnum integer,
    prenumberassessment integer,
    cmadvisenum integer
);


--
-- Name: tbassessmentnum_assessmentnumid_seq; Type: SEQUENCE; Schema: billing; Owner: -
--

ALTER TABLE billing.tbassessmentnum ALTER COLUMN assessmentnumid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME billing.tbassessmentnum_assessmentnumid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbcashassessment; Type: TABLE; Schema: billing; Owner: -
--

CREATE TABLE billing.tbcashassessment (
    assessmentlineid integer NOT NULL,
    refnum character varying(20) NOT NULL,
    revenueid character varying(2),
    itemid character varying(20),
    quantity double precision,
    amount numeric(19,4),
    cardnum character varying(20),
    cardtypeid smallint,
    assessdate timestamp(0) without time zone,
    status character varying(1),
    patientname character varying(80),
    userid character varying(15),
    idnum character varying(20),
    hospnum character varying(20),
    doctorid character varying(20),
    unitprice numeric(19,4),
    discount numeric(19,4),
    discountrate double precision,
    discountclass character varying(60),
    checkerid character varying(15),
    scnumber character varying(20),
    shift smallint,
    cardrate double precision,
    cashprice numeric(19,4),
    fixedprice numeric(19,4),
    isteskari smallint,
    gsisnum character varying(20),
    requestnum character varying(20),
    hostid character varying(64),
    ornumber character varying(20),
    paiddate timestamp(0) without time zone,
    paidby character varying(15),
    revokedate timestamp(0) without time zone,
    revokedby character varying(15),
    processeddate timestamp(0) without time zone,
    processedby character varying(15)
);


--
-- Name: tbcashassessment_assessmentlineid_seq; Type: SEQUENCE; Schema: billing; Owner: -
--

ALTER TABLE billing.tbcashassessment ALTER COLUMN assessmentlineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME billing.tbcashassessment_assessmentlineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbcashcommunication; Type: TABLE; Schema: billing; Owner: -
--

CREATE TABLE billing.tbcashcommunication (
    refnum character varying(20) NOT NULL,
    revenueid character varying(2),
    recordstatus character varying(1),
    sentdate timestamp(0) without time zone
);


--
-- Name: tbcashcreditadvise; Type: TABLE; Schema: billing; Owner: -
--

CREATE TABLE billing.tbcashcreditadvise (
    creditadviseid integer NOT NULL,
    deptcode character varying(2),
    adviseno character varying(20),
    ornumber character varying(20),
    payee character varying(100),
    itemid character varying(20),
    unitprice numeric(19,4),
    quantity double precision,
    amount numeric(19,4),
    userid character varying(15),
    cashlineid integer,
    transdate timestamp(0) without time zone
);


--
-- Name: tbcashcreditadvise_creditadviseid_seq; Type: SEQUENCE; Schema: billing; Owner: -
--

ALTER TABLE billing.tbcashcreditadvise ALTER COLUMN creditadviseid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME billing.tbcashcreditadvise_creditadviseid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbcobusinessclass; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcobusinessclass (
    code character varying(10) NOT NULL,
    description character varying(100),
    ismedicine smallint
);


--
-- Name: tbcocompany; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcocompany (
    accountnum character varying(20) NOT NULL,
    company character varying(100),
    address character varying(200),
    class character varying(1),
    businessclass character varying(10),
    creditlimit numeric(19,4),
    outprice smallint
);


--
-- Name: tbcodoctor; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcodoctor (
    doctorid character varying(20) NOT NULL,
    lastname character varying(50),
    firstname character varying(50),
    middlename character varying(50),
    specialty character varying(60),
    prcno character varying(20),
    ptrno character varying(20),
    tin character varying(20),
    s2no character varying(20),
    status character varying(1)
);


--
-- Name: tbcodosage; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcodosage (
    dosageid character varying(10) NOT NULL,
    dosage character varying(60),
    frequency double precision
);


--
-- Name: tbcoemployee; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcoemployee (
    employeeid character varying(15) NOT NULL,
    hospnum character varying(20),
    lastname character varying(50),
    firstname character varying(50),
    middlename character varying(50),
    accountnum character varying(20),
    dateemployed timestamp(0) without time zone
);


--
-- Name: tbcorevenuecode; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcorevenuecode (
    revenueid character varying(2) NOT NULL,
    itemname character varying(60),
    lgrp character varying(1),
    cashieractive character varying(1),
    phactive character varying(1)
);


--
-- Name: tbcoroom; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcoroom (
    roomid character varying(20) NOT NULL,
    room character varying(50),
    stationid character varying(10),
    roomclass character varying(20)
);


--
-- Name: tbcoroomclass; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcoroomclass (
    roomclass character varying(20) NOT NULL,
    markup double precision
);


--
-- Name: tbcostation; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcostation (
    stationid character varying(10) NOT NULL,
    station character varying(50),
    status character varying(1),
    isemergencyroom smallint
);


--
-- Name: tbcosupplier; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbcosupplier (
    supplierid character varying(10) NOT NULL,
    suppliername character varying(100)
);


--
-- Name: tbdbimage; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbdbimage (
    idkey character varying(20) NOT NULL,
    fieldname character varying(30) NOT NULL,
    dbimage bytea
);


--
-- Name: tbpharmadispenser; Type: TABLE; Schema: build_file; Owner: -
--

CREATE TABLE build_file.tbpharmadispenser (
    code character varying(15) NOT NULL,
    dispensername character varying(80)
);


--
-- Name: pharmacy_schema; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.pharmacy_schema (
    version integer NOT NULL
);


--
-- Name: tbchargeslipterminal; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbchargeslipterminal (
    userid character varying(15) NOT NULL,
    chargeslip integer
);


--
-- Name: tbhospitalinfo; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbhospitalinfo (
    hospitalinfoid integer NOT NULL,
    issocializepricing smallint,
    isopdprice smallint,
    maximumreceiptentry smallint,
    isempcreditlimit smallint,
    isvatexempt smallint,
    showcolorantibioticclass smallint,
    prenumberassessment smallint,
    presetdiscpercent smallint,
    defaultdiscount smallint,
    excludenonsenior smallint,
    isseparateer smallint,
    ispharmapackagerequest smallint,
    isteskari smallint,
    isemployeediscountph smallint,
    gsismember double precision,
    gsisdependent double precision,
    ishasvalidation smallint,
    ischeckbarcode smallint,
    ishashmomarkup smallint,
    ishasautodetectshift smallint
);


--
-- Name: tbhospitalinfo_hospitalinfoid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbhospitalinfo ALTER COLUMN hospitalinfoid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbhospitalinfo_hospitalinfoid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbinvent; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvent (
    itemid character varying(20) NOT NULL,
    locationid character varying(10) NOT NULL,
    stockonhand double precision,
    sellingpricein numeric(19,4),
    sellingpriceout numeric(19,4),
    averagecost numeric(19,4),
    ratea numeric(19,4),
    rateb numeric(19,4),
    markupin double precision,
    markupout double precision,
    fixedprice numeric(19,4),
    fixedcharge numeric(19,4),
    fixedemp numeric(19,4),
    gsisamount numeric(19,4),
    teskariprice numeric(19,4),
    hmoprice numeric(19,4)
);


--
-- Name: tbinvgeneric; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvgeneric (
    genericid character varying(20) NOT NULL,
    genericname character varying(100)
);


--
-- Name: tbinvmaster; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvmaster (
    itemid character varying(20) NOT NULL,
    itemname character varying(100),
    description character varying(200),
    genericid character varying(20),
    barcode character varying(30),
    classid character varying(2),
    status smallint,
    isseniordiscounted smallint,
    ismdrp smallint,
    medicaretype character varying(1),
    listcost numeric(19,4),
    antibioticclassid character varying(2),
    oralorinjectible character varying(1),
    supplierid character varying(10)
);


--
-- Name: tbinvprescription; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvprescription (
    requestnum character varying(20) NOT NULL,
    kind character varying(1) NOT NULL,
    idnum character varying(20) NOT NULL,
    hospnum character varying(20),
    roomid character varying(20),
    stationid character varying(10),
    departmentid character varying(2),
    genericid character varying(20),
    itemid character varying(20),
    quantity double precision,
    dosageid character varying(10),
    remarks text,
    doctorid character varying(20),
    requestedby character varying(80),
    requestdate timestamp(0) without time zone,
    recordstatus character varying(1),
    statusby character varying(15),
    statusdate timestamp(0) without time zone,
    isassessed smallint
);


--
-- Name: tbinvprescriptionorders; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvprescriptionorders (
    idnum character varying(20) NOT NULL,
    orders text,
    orderdate timestamp(0) without time zone
);


--
-- Name: tbinvstockcard; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbinvstockcard (
    stockcardid integer NOT NULL,
    hospnum character varying(20),
    idnum character varying(20),
    itemid character varying(20) NOT NULL,
    transdate timestamp(0) without time zone NOT NULL,
    refnum character varying(20),
    quantity double precision,
    qtyissued double precision,
    amount numeric(19,4),
    unitprice numeric(19,4),
    userid character varying(15),
    dosageid character varying(10),
    doctorid character varying(20),
    locationid character varying(10),
    targetlocationid character varying(10),
    roomid character varying(20),
    stationid character varying(10),
    shift smallint,
    deptcode1 character varying(5),
    deptcode2 character varying(5),
    transcode character varying(5),
    transtype character varying(5),
    remarks text,
    requestnum character varying(20),
    patienttype character varying(1),
    sourcekind smallint,
    dockind smallint,
    creditmemonum character varying(20),
    discount numeric(19,4),
    discounttype double precision,
    origitemid character varying(20),
    receivedby character varying(15),
    hostid character varying(64),
    accountnum character varying(20),
    verifyid character varying(15),
    isdirecttransaction smallint,
    cashidnum character varying(20)
);


--
-- Name: tbinvstockcard_stockcardid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbinvstockcard ALTER COLUMN stockcardid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbinvstockcard_stockcardid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacarditem; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacarditem (
    cardtypeid smallint NOT NULL,
    itemid character varying(20) NOT NULL,
    discount double precision,
    monthlylimit double precision
);


--
-- Name: tbpharmacardmaster; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacardmaster (
    cardnum character varying(20) NOT NULL,
    lastname character varying(50),
    firstname character varying(50),
    middlename character varying(50),
    cardtypeid smallint NOT NULL,
    expirydate timestamp(0) without time zone
);


--
-- Name: tbpharmacardtype; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacardtype (
    cardtypeid smallint NOT NULL,
    cardtypename character varying(60),
    status character varying(1)
);


--
-- Name: tbpharmacashprint; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacashprint (
    printid integer NOT NULL,
    hostid character varying(64) NOT NULL,
    ornumber character varying(20),
    invoiceref character varying(20),
    itemid character varying(20),
    description character varying(200),
    quantity double precision,
    amount numeric(19,4),
    discount numeric(19,4),
    discountlabel character varying(50),
    patientname character varying(100),
    doctorname character varying(100),
    userid character varying(15),
    transdate timestamp(0) without time zone,
    cashreportdate timestamp(0) without time zone,
    issenior smallint
);


--
-- Name: tbpharmacashprint_printid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmacashprint ALTER COLUMN printid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacashprint_printid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacashstockcard; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacashstockcard (
    cashlineid integer NOT NULL,
    stockcardid integer,
    cislip character varying(20),
    invoiceref character varying(20),
    itemid character varying(20),
    quantity double precision,
    amount numeric(19,4),
    discount numeric(19,4),
    discountlabel character varying(50),
    isdiscounted smallint,
    cashmark character varying(1),
    patientname character varying(100),
    doctorname character varying(100),
    cashreportdate timestamp(0) without time zone,
    shift smallint,
    issenior smallint,
    requestnum character varying(20),
    userid character varying(15),
    encoderid character varying(15),
    locationid character varying(10),
    hostid character varying(64),
    transdate timestamp(0) without time zone,
    qtyreturned double precision DEFAULT 0 NOT NULL
);


--
-- Name: tbpharmacashstockcard_cashlineid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmacashstockcard ALTER COLUMN cashlineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacashstockcard_cashlineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmachargeprint; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmachargeprint (
    printid integer NOT NULL,
    hostid character varying(64),
    userid character varying(64),
    refnum character varying(20),
    description character varying(200),
    quantity double precision,
    amount numeric(19,4),
    idnum character varying(20),
    itemid character varying(20),
    unitprice numeric(19,4),
    discount numeric(19,4),
    discounttype numeric(19,4),
    dosage character varying(35),
    nurse character varying(100),
    scnumber character varying(20)
);


--
-- Name: tbpharmachargeprint_printid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmachargeprint ALTER COLUMN printid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmachargeprint_printid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmachargeprintdump; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmachargeprintdump (
    printid integer NOT NULL,
    hostid character varying(64),
    userid character varying(64),
    refnum character varying(20),
    description character varying(200),
    quantity double precision,
    amount numeric(19,4),
    idnum character varying(20),
    itemid character varying(20),
    unitprice numeric(19,4),
    discount numeric(19,4),
    discounttype numeric(19,4),
    dosage character varying(35),
    nurse character varying(100),
    scnumber character varying(20)
);


--
-- Name: tbpharmachargeprintdump_printid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmachargeprintdump ALTER COLUMN printid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmachargeprintdump_printid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmachoicelog; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmachoicelog (
    choicelogid integer NOT NULL,
    choice character varying(30),
    itemid character varying(20),
    quantity character varying(20),
    stockonhand character varying(20),
    employeeid character varying(15),
    hostid character varying(64),
    logdate timestamp(0) without time zone
);


--
-- Name: tbpharmachoicelog_choicelogid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmachoicelog ALTER COLUMN choicelogid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmachoicelog_choicelogid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacmprint; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacmprint (
    printid integer NOT NULL,
    hostid character varying(64),
    userid character varying(64),
    refnum character varying(20),
    description character varying(90),
    quantity double precision,
    amount numeric(19,4),
    chargeslip character varying(20),
    qtyissued integer,
    idnum character varying(20),
    remarks character varying(200)
);


--
-- Name: tbpharmacmprint_printid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmacmprint ALTER COLUMN printid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacmprint_printid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacolorcoding; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacolorcoding (
    red character varying(60),
    blue character varying(60),
    green character varying(60),
    orange character varying(60)
);


--
-- Name: tbpharmacommunication; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacommunication (
    communicationid integer NOT NULL,
    creditmemo character varying(20) NOT NULL,
    itemid character varying(20) NOT NULL,
    idnum character varying(20),
    hospnum character varying(20),
    chargeslip character varying(20),
    qtyissued double precision,
    qtyreturned double precision,
    amount numeric(19,4),
    stationid character varying(10),
    returndate timestamp(0) without time zone,
    returnedby character varying(80),
    recordstatus character varying(1),
    processdate timestamp(0) without time zone,
    processby character varying(15)
);


--
-- Name: tbpharmacommunication_communicationid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmacommunication ALTER COLUMN communicationid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacommunication_communicationid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacompanymeds; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacompanymeds (
    companymedsid integer NOT NULL,
    refnum character varying(20),
    hospnum character varying(20),
    idnum character varying(20),
    itemid character varying(20),
    unitprice numeric(19,4),
    quantity double precision,
    amount numeric(19,4),
    markup character varying(20),
    listcost numeric(19,4)
);


--
-- Name: tbpharmacompanymeds_companymedsid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmacompanymeds ALTER COLUMN companymedsid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmacompanymeds_companymedsid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmacomputerlocation; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacomputerlocation (
    hostid character varying(50) NOT NULL,
    issatelite smallint DEFAULT 0 NOT NULL
);


--
-- Name: tbpharmacounter; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacounter (
    countername character varying(20) NOT NULL,
    countervalue bigint
);


--
-- Name: tbpharmacounterprice; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmacounterprice (
    itemid character varying(20) NOT NULL,
    markupgroupid character varying(10),
    cashamount numeric(19,4),
    cashdiscount numeric(19,4),
    macdiscpercent double precision,
    macdiscamount numeric(19,4),
    macexpiry timestamp(0) without time zone
);


--
-- Name: tbpharmadiscounts; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmadiscounts (
    discount numeric(19,4),
    typea smallint DEFAULT 0 NOT NULL,
    typeb smallint DEFAULT 0 NOT NULL,
    discountcode character varying(2)
);


--
-- Name: tbpharmadiscounttype; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmadiscounttype (
    seniorcitizen double precision,
    cash double precision,
    employee double precision,
    vat double precision
);


--
-- Name: tbpharmaincomesummary; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmaincomesummary (
    summarylineid integer NOT NULL,
    hostid character varying(64) NOT NULL,
    startdate timestamp(0) without time zone,
    enddate timestamp(0) without time zone,
    sectionorder smallint,
    section character varying(60),
    lineorder smallint,
    category character varying(100),
    documents integer,
    gross numeric(19,4),
    returns numeric(19,4),
    adjustments numeric(19,4),
    discount numeric(19,4),
    net numeric(19,4)
);


--
-- Name: tbpharmaincomesummary_summarylineid_seq; Type: SEQUENCE; Schema: inventory; Owner: -
--

ALTER TABLE inventory.tbpharmaincomesummary ALTER COLUMN summarylineid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME inventory.tbpharmaincomesummary_summarylineid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbpharmamarkupgroup; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmamarkupgroup (
    markupgroupid character varying(10) NOT NULL,
    groupname character varying(60),
    cash double precision,
    employee double precision,
    seniorcitizenin double precision,
    seniorcitizenout double precision,
    vat double precision
);


--
-- Name: tbpharmamaxcharges; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmamaxcharges (
    maxcharges numeric(19,4)
);


--
-- Name: tbpharmamedicaretype; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmamedicaretype (
    medicaretype character varying(1) NOT NULL,
    description character varying(60)
);


--
-- Name: tbpharmapackagerequest; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmapackagerequest (
    chargeslip character varying(20) NOT NULL,
    revenueid character varying(2) NOT NULL,
    packagenum character varying(20),
    packagename character varying(100),
    hospnum character varying(20),
    idnum character varying(20),
    accountnum character varying(20),
    requestdate timestamp(0) without time zone,
    requestedby character varying(80),
    recordstatus character varying(1),
    processdate timestamp(0) without time zone,
    processby character varying(15)
);


--
-- Name: tbpharmapackagerequestdetail; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmapackagerequestdetail (
    chargeslip character varying(20) NOT NULL,
    itemid character varying(20) NOT NULL,
    quantity double precision,
    amount numeric(19,4),
    recordstatus character varying(1)
);


--
-- Name: tbpharmarx; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmarx (
    idnum character varying(20) NOT NULL,
    markedby character varying(15),
    markdate timestamp(0) without time zone
);


--
-- Name: tbpharmaswitch; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmaswitch (
    idkey character varying(20) NOT NULL,
    keyvalue double precision
);


--
-- Name: tbpharmausersettings; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbpharmausersettings (
    employeeid character varying(15) NOT NULL,
    canmanualposting smallint,
    canprocessrequest smallint,
    canunitdose smallint,
    canreturned smallint,
    cancorrection smallint,
    canviewpostedmeds smallint,
    candruginquiry smallint,
    canverification smallint,
    canviewreport smallint
);


--
-- Name: tbsaveoutcome; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbsaveoutcome (
    token character varying(36) NOT NULL,
    document character varying(200),
    hostid character varying(64),
    savedat timestamp(0) without time zone
);


--
-- Name: tbshiftdesc; Type: TABLE; Schema: inventory; Owner: -
--

CREATE TABLE inventory.tbshiftdesc (
    firstshift character varying(50),
    secondshift character varying(50),
    thirdshift character varying(50),
    firsthr smallint,
    firstmin smallint,
    secondhr smallint,
    secondmin smallint,
    thirdhr smallint,
    thirdmin smallint
);


--
-- Name: pharmacy_password_attempts; Type: TABLE; Schema: password; Owner: -
--

CREATE TABLE password.pharmacy_password_attempts (
    attempt text NOT NULL,
    employee text NOT NULL,
    departments text,
    supervisors integer,
    salt text,
    proof text,
    cipherkey text,
    txid xid8 NOT NULL,
    issued timestamp with time zone NOT NULL
);


--
-- Name: pharmacy_password_failures; Type: TABLE; Schema: password; Owner: -
--

CREATE TABLE password.pharmacy_password_failures (
    employee text NOT NULL,
    failures integer NOT NULL,
    lockeduntil timestamp with time zone
);


--
-- Name: pharmacy_password_policy; Type: TABLE; Schema: password; Owner: -
--

CREATE TABLE password.pharmacy_password_policy (
    maxfailures integer NOT NULL,
    waitseconds integer NOT NULL
);


--
-- Name: pharmacy_password_refusals; Type: TABLE; Schema: password; Owner: -
--

CREATE TABLE password.pharmacy_password_refusals (
    refusedat timestamp with time zone NOT NULL,
    employee text,
    workstation text,
    clientaddress inet,
    reason text NOT NULL
);


--
-- Name: tbpasswordmain; Type: TABLE; Schema: password; Owner: -
--

CREATE TABLE password.tbpasswordmain (
    employeeid character varying(15) NOT NULL,
    departmentid character varying(2) NOT NULL,
    password character varying(64),
    name character varying(80),
    "position" character varying(50),
    rights character varying(20),
    right_code1 character varying(1),
    right_code2 character varying(1),
    canusersettings smallint
);


--
-- Name: tbhospitalinfo; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbhospitalinfo (
    hospitalinfoid integer NOT NULL,
    company character varying(100),
    address1 character varying(200),
    bygeneric smallint,
    clientname character varying(20),
    exdisccashsupply smallint,
    allowzeroonhand smallint,
    allowpricechange smallint,
    companymarkup smallint,
    ispharmaoptdiscounttype smallint,
    isvalidatecardnumber smallint,
    ismarkupgroup smallint,
    isempoutprice smallint,
    phecartlocid character varying(10),
    seniordiscount double precision,
    cashemployeediscount double precision,
    cashemployeediscount2 double precision,
    phcsridletime integer
);


--
-- Name: tbhospitalinfo_hospitalinfoid_seq; Type: SEQUENCE; Schema: patient_data; Owner: -
--

ALTER TABLE patient_data.tbhospitalinfo ALTER COLUMN hospitalinfoid ADD GENERATED BY DEFAULT AS IDENTITY (
    SEQUENCE NAME patient_data.tbhospitalinfo_hospitalinfoid_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: tbmaster; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbmaster (
    hospnum character varying(20) NOT NULL,
    lastname character varying(50),
    firstname character varying(50),
    middlename character varying(50),
    sex character varying(1),
    birthdate timestamp(0) without time zone,
    civilstatusid character varying(2),
    housestreet character varying(100),
    barangay character varying(60),
    zipcode character varying(10),
    address character varying(200),
    seniorcitizenid character varying(20),
    scbookletnumber character varying(20),
    masteraccountcode character varying(20)
);


--
-- Name: tbopdnumber; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbopdnumber (
    nextopdid bigint
);


--
-- Name: tboutpatient; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tboutpatient (
    idnum character varying(20) NOT NULL,
    hospnum character varying(20) NOT NULL,
    admdate timestamp(0) without time zone,
    accountnum character varying(20),
    class character varying(1),
    doctorid character varying(20),
    stationid character varying(10),
    latecharges smallint,
    pharmaseniordiscounted smallint,
    isopencharge smallint,
    isteskari smallint,
    registeredby character varying(15)
);


--
-- Name: tbpatient; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbpatient (
    idnum character varying(20) NOT NULL,
    hospnum character varying(20) NOT NULL,
    admdate timestamp(0) without time zone,
    stationid character varying(10),
    roomid character varying(20),
    doctorid character varying(20),
    accountnum character varying(20),
    billingdate timestamp(0) without time zone,
    dcrdate timestamp(0) without time zone,
    latecharges smallint,
    pharmaseniordiscounted smallint,
    iscashbasis smallint,
    isteskari smallint,
    executivepackage character varying(100)
);


--
-- Name: tbpatient2; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbpatient2 (
    idnum character varying(20) NOT NULL,
    patientsmed smallint,
    vip smallint
);


--
-- Name: tbpatientguarantor; Type: TABLE; Schema: patient_data; Owner: -
--

CREATE TABLE patient_data.tbpatientguarantor (
    idnum character varying(20) NOT NULL,
    guarantortype smallint,
    guarantorname character varying(80)
);


--
-- Name: tbdischargenotice; Type: TABLE; Schema: station; Owner: -
--

CREATE TABLE station.tbdischargenotice (
    idnum character varying(20) NOT NULL,
    departmentid character varying(2) NOT NULL,
    noticedate timestamp(0) without time zone,
    ordereddate timestamp(0) without time zone,
    dischargenurse character varying(100),
    remarks text,
    cleardate timestamp(0) without time zone,
    userid character varying(15),
    clearremarks text
);


--
-- Name: tbnursecommunicationfile; Type: TABLE; Schema: station; Owner: -
--

CREATE TABLE station.tbnursecommunicationfile (
    requestnum character varying(20) NOT NULL,
    idnum character varying(20) NOT NULL,
    hospnum character varying(20),
    itemid character varying(20),
    isgeneric smallint,
    dosageid character varying(10),
    quantity double precision,
    amount numeric(19,4),
    remarks text,
    requestdate timestamp(0) without time zone,
    requestedby character varying(15),
    stationid character varying(10),
    targetlocationid character varying(10),
    departmentid character varying(2),
    patienttype character varying(1),
    doctorid character varying(20),
    isstat smallint,
    recordstatus character varying(1),
    statusby character varying(15),
    statusdate timestamp(0) without time zone
);


--
-- Name: tbnursehomemeds; Type: TABLE; Schema: station; Owner: -
--

CREATE TABLE station.tbnursehomemeds (
    requestnum character varying(20) NOT NULL,
    idnum character varying(20) NOT NULL,
    itemid character varying(20),
    dosageid character varying(10),
    quantity double precision,
    amount numeric(19,4),
    remarks text,
    requestdate timestamp(0) without time zone,
    requestedby character varying(15),
    doctorid character varying(20),
    referencenum character varying(20),
    recordstatus character varying(1),
    statusby character varying(15),
    statusdate timestamp(0) without time zone
);


--
-- Name: tbnurseunitdose; Type: TABLE; Schema: station; Owner: -
--

CREATE TABLE station.tbnurseunitdose (
    ordernum character varying(20) NOT NULL,
    idnum character varying(20) NOT NULL,
    itemid character varying(20) NOT NULL,
    dosageid character varying(10),
    quantity double precision,
    amount numeric(19,4),
    remark text,
    stationid character varying(10),
    orderdate timestamp(0) without time zone,
    orderedby character varying(80),
    recordstatus character varying(1),
    discdate timestamp(0) without time zone,
    discby character varying(15)
);


--
-- Data for Name: tbassessmentnum; Type: TABLE DATA; Schema: billing; Owner: -
--

INSERT INTO billing.tbassessmentnum VALUES (1, 0, 1501, 0);


--
-- Data for Name: tbcashassessment; Type: TABLE DATA; Schema: billing; Owner: -
--

INSERT INTO billing.tbcashassessment VALUES (1, 'PH1001', 'PH', 'METF500', 20, 90.0000, 'DC-000123', 1, '2026-12-01 11:00:00', NULL, 'Villanueva, Carmen S.', '1001', 'ASSESS', 'CASH', NULL, 5.0000, 10.0000, 0, NULL, NULL, NULL, 1, 10, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (2, 'PH1041', 'PH', 'PARA500', 20, 40.0000, NULL, NULL, '2026-12-14 08:15:00', NULL, 'Dizon, Lorenzo M.', '1001', 'ASSESS', 'CASH', 'D0031', 2.0000, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (3, 'PH1041', 'PH', 'ASCO500', 30, 82.5000, NULL, NULL, '2026-12-14 08:15:00', NULL, 'Dizon, Lorenzo M.', '1001', 'ASSESS', 'CASH', 'D0031', 2.7500, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (4, 'PH1042', 'PH', 'LOSA50', 30, 397.5000, NULL, NULL, '2026-12-14 09:15:00', NULL, 'Garcia, Ana Lopez', '1001', '26002005B', '00104524', 'D0031', 13.2500, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (5, 'PH1040', 'PH', 'AMOX500', 21, 246.7500, NULL, NULL, '2026-12-14 07:15:00', NULL, 'Salonga, Perla R.', '1001', 'ASSESS', 'CASH', 'D0031', 11.7500, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PH00004512', '2026-12-14 07:40:00', '3101', NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (6, 'PH1039', 'PH', 'OMEP20', 14, 238.0000, NULL, NULL, '2026-12-14 07:15:00', NULL, 'Ramos, Eduardo Flores', '1001', '26002001B', '00104529', 'D0031', 17.0000, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PH00004511', '2026-12-14 07:40:00', '3101', NULL, NULL, '2026-12-14 08:00:00', '1001');
INSERT INTO billing.tbcashassessment VALUES (7, 'PH1038', 'PH', 'METF500', 60, 276.0000, NULL, NULL, '2026-12-14 08:15:00', 'R', 'Tan, Wilson C.', '1001', 'ASSESS', 'CASH', 'D0031', 4.6000, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-12-14 08:40:00', '2001', NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (8, 'PH1035', 'PH', 'AMLO5', 30, 240.0000, NULL, NULL, '2026-12-12 14:15:00', NULL, 'Cruz, Rebecca D.', '1001', 'ASSESS', 'CASH', 'D0031', 8.0000, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (9, 'PH1031', 'PH', 'CIPR500', 14, 199.5000, NULL, NULL, '2026-12-09 10:15:00', 'R', 'Yap, Benjamin S.', '1001', 'ASSESS', 'CASH', 'D0031', 14.2500, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2026-12-09 10:40:00', '2001', NULL, NULL);
INSERT INTO billing.tbcashassessment VALUES (10, 'PH1030', 'PH', 'SALB25', 10, 180.0000, NULL, NULL, '2026-12-08 11:15:00', NULL, 'Lim, Josefina T.', '1001', 'ASSESS', 'CASH', 'D0031', 18.0000, 0.0000, 0, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PH00004470', '2026-12-08 11:40:00', '3101', NULL, NULL, '2026-12-08 12:00:00', '1001');


--
-- Data for Name: tbcashcommunication; Type: TABLE DATA; Schema: billing; Owner: -
--

INSERT INTO billing.tbcashcommunication VALUES ('PH1039', 'PH', NULL, '2026-12-14 08:00:00');
INSERT INTO billing.tbcashcommunication VALUES ('PH1040', 'PH', NULL, '2026-12-14 08:00:00');
INSERT INTO billing.tbcashcommunication VALUES ('PH1041', 'PH', NULL, '2026-12-14 08:00:00');
INSERT INTO billing.tbcashcommunication VALUES ('PH1042', 'PH', NULL, '2026-12-14 08:00:00');


--
-- Data for Name: tbcashcreditadvise; Type: TABLE DATA; Schema: billing; Owner: -
--



--
-- Data for Name: tbcobusinessclass; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcobusinessclass VALUES ('01', 'Hospital Employees', 1);
INSERT INTO build_file.tbcobusinessclass VALUES ('02', 'Corporate Accounts', 1);
INSERT INTO build_file.tbcobusinessclass VALUES ('03', 'Health Maintenance Organizations', 0);
INSERT INTO build_file.tbcobusinessclass VALUES ('04', 'Charitable Institutions', 1);


--
-- Data for Name: tbcocompany; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcocompany VALUES ('EMP-RF', 'SIGH Employees - Rank and File', '1180 Rizal Avenue, Sta. Cruz, Manila', 'S', '01', 5000.0000, 0);
INSERT INTO build_file.tbcocompany VALUES ('EMP-MED', 'SIGH Employees - Medical Staff', '1180 Rizal Avenue, Sta. Cruz, Manila', 'S', '01', 8000.0000, 0);
INSERT INTO build_file.tbcocompany VALUES ('C-MERALCO', 'Manila Electric Company', 'Lopez Bldg., Ortigas Ave., Pasig City', 'C', '02', 100000.0000, 0);
INSERT INTO build_file.tbcocompany VALUES ('C-SMC', 'San Miguel Corporation', '40 San Miguel Ave., Mandaluyong City', 'C', '02', 75000.0000, 1);
INSERT INTO build_file.tbcocompany VALUES ('HMO-MAXI', 'Maxicare Healthcare Corporation', '203 Salcedo St., Legaspi Village, Makati City', 'H', '03', 50000.0000, 0);
INSERT INTO build_file.tbcocompany VALUES ('HMO-INTEL', 'Intellicare (Asalus Corporation)', 'Feliza Bldg., 108 V.A. Rufino St., Makati City', 'H', '03', 50000.0000, 0);
INSERT INTO build_file.tbcocompany VALUES ('C-PRC', 'Philippine Red Cross - Manila Chapter', 'Bonifacio Drive, Port Area, Manila', 'C', '04', NULL, 0);
INSERT INTO build_file.tbcocompany VALUES ('FB-SIGH', 'SIGH Employees - Fringe Benefits', '1180 Rizal Avenue, Sta. Cruz, Manila', 'F', NULL, 20000.0000, 0);


--
-- Data for Name: tbcodoctor; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcodoctor VALUES ('D0007', 'Dizon', 'Rowena', 'Santiago', 'Pulmonology', '0087412', NULL, NULL, NULL, 'A');
INSERT INTO build_file.tbcodoctor VALUES ('D0012', 'Lim', 'Alfredo', 'Mercado', 'Internal Medicine', '0065120', NULL, NULL, NULL, 'A');
INSERT INTO build_file.tbcodoctor VALUES ('D0031', 'Yap', 'Cristina', 'Reyes', 'Pediatrics', '0091377', NULL, NULL, NULL, 'A');
INSERT INTO build_file.tbcodoctor VALUES ('D0045', 'Ocampo', 'Benjamin', 'Tolentino', 'Family Medicine', '0072954', '8841207', '123-456-789', 'S2-0931', 'A');


--
-- Data for Name: tbcodosage; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcodosage VALUES ('OD', 'Once a day', 1);
INSERT INTO build_file.tbcodosage VALUES ('BID', 'Twice a day', 2);
INSERT INTO build_file.tbcodosage VALUES ('TID', 'Three times a day', 3);
INSERT INTO build_file.tbcodosage VALUES ('QID', 'Four times a day', 4);
INSERT INTO build_file.tbcodosage VALUES ('Q4H', 'Every 4 hours', 6);
INSERT INTO build_file.tbcodosage VALUES ('Q6H', 'Every 6 hours', 4);
INSERT INTO build_file.tbcodosage VALUES ('Q8H', 'Every 8 hours', 3);
INSERT INTO build_file.tbcodosage VALUES ('HS', 'At bedtime', 1);
INSERT INTO build_file.tbcodosage VALUES ('PRN', 'As needed', 1);
INSERT INTO build_file.tbcodosage VALUES ('STAT', 'At once', 1);


--
-- Data for Name: tbcoemployee; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcoemployee VALUES ('E-0101', '00104531', 'Castillo', 'Miguel', 'Navarro', 'EMP-RF', '2012-06-01 00:00:00');
INSERT INTO build_file.tbcoemployee VALUES ('E-0102', '00104534', 'Mercado', 'Erlinda', 'Santos', 'EMP-MED', '2008-06-01 00:00:00');
INSERT INTO build_file.tbcoemployee VALUES ('E-0103', '00104535', 'Salazar', 'Ricardo', 'Dizon', 'EMP-RF', '2019-06-01 00:00:00');
INSERT INTO build_file.tbcoemployee VALUES ('E-0104', '00104536', 'Pascual', 'Gloria', 'Medina', 'C-PRC', '2015-06-01 00:00:00');


--
-- Data for Name: tbcorevenuecode; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcorevenuecode VALUES ('CF', 'SENIOR CITIZENS DISCOUNT', 'D', 'Y', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('CZ', 'CASH DISCOUNT', 'D', 'Y', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('EF', 'EMPLOYEES` DISCOUNT- RANK & FILE', 'D', 'Y', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('MA', 'MANUFACTURER`S DISCOUNT', 'D', 'Y', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('DG', 'GSIS MEMBER', 'D', 'N', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('GG', 'GSIS DEPENDENT', 'D', 'N', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('PW', 'PERSONS WITH DISABILITY DISCOUNT', 'D', 'Y', 'Y');
INSERT INTO build_file.tbcorevenuecode VALUES ('DR', 'DOCTORS COURTESY DISCOUNT', 'D', 'Y', 'N');
INSERT INTO build_file.tbcorevenuecode VALUES ('PH', 'PHARMACY', 'R', 'Y', 'Y');


--
-- Data for Name: tbcoroom; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcoroom VALUES ('201-A', 'Semi-Private', '2W', 'B');
INSERT INTO build_file.tbcoroom VALUES ('204', 'Ward', '2W', 'C');
INSERT INTO build_file.tbcoroom VALUES ('210-B', 'Semi-Private', '2W', 'B');
INSERT INTO build_file.tbcoroom VALUES ('215', 'Private', '2W', 'A');
INSERT INTO build_file.tbcoroom VALUES ('301', 'Private', '3E', 'A');
INSERT INTO build_file.tbcoroom VALUES ('305', 'Suite', '3E', 'S');
INSERT INTO build_file.tbcoroom VALUES ('312', 'Ward', '3E', 'C');
INSERT INTO build_file.tbcoroom VALUES ('ICU-3', 'ICU Bed', 'ICU', 'A');
INSERT INTO build_file.tbcoroom VALUES ('401', 'Private', '4P', 'A');
INSERT INTO build_file.tbcoroom VALUES ('402', 'Private', '4P', 'A');
INSERT INTO build_file.tbcoroom VALUES ('ICU-5', 'ICU Bed', 'ICU', 'A');


--
-- Data for Name: tbcoroomclass; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcoroomclass VALUES ('S', 25);
INSERT INTO build_file.tbcoroomclass VALUES ('A', 20);
INSERT INTO build_file.tbcoroomclass VALUES ('B', 15);
INSERT INTO build_file.tbcoroomclass VALUES ('C', 10);


--
-- Data for Name: tbcostation; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcostation VALUES ('2W', '2nd Floor West Wing', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('3E', '3rd Floor East Wing', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('4P', '4th Floor Pay Ward', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('ICU', 'Intensive Care Unit', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('NIC', 'Neonatal Intensive Care', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('OR', 'Operating Room', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('DR', 'Delivery Room', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('RR', 'Recovery Room', 'A', 0);
INSERT INTO build_file.tbcostation VALUES ('5N', '5th Floor North (old wing)', 'I', 0);
INSERT INTO build_file.tbcostation VALUES ('ER', 'Emergency Room', 'A', 1);


--
-- Data for Name: tbcosupplier; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbcosupplier VALUES ('SUP-014', 'Metro Drug Distribution, Inc.');


--
-- Data for Name: tbdbimage; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbdbimage VALUES ('D0045', 'Doctor Sign', '\x424d365a0000000000003600000028000000a0000000300000000100180000000000005a0000130b0000130b00000000000000000000ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1e5a1e1effffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff');


--
-- Data for Name: tbpharmadispenser; Type: TABLE DATA; Schema: build_file; Owner: -
--

INSERT INTO build_file.tbpharmadispenser VALUES ('1001', 'Maria L. Santos');
INSERT INTO build_file.tbpharmadispenser VALUES ('2001', 'Jose P. Reyes');
INSERT INTO build_file.tbpharmadispenser VALUES ('ph05', 'Carmela V. Lim');
INSERT INTO build_file.tbpharmadispenser VALUES ('1002', 'Ana C. Dela Cruz');
INSERT INTO build_file.tbpharmadispenser VALUES ('1003', 'Ramon B. Villanueva');
INSERT INTO build_file.tbpharmadispenser VALUES ('1004', 'Liza M. Bautista');
INSERT INTO build_file.tbpharmadispenser VALUES ('1005', 'Carlo R. Mendoza');


--
-- Data for Name: pharmacy_schema; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.pharmacy_schema VALUES (24);


--
-- Data for Name: tbchargeslipterminal; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbchargeslipterminal VALUES ('1001', 128);
INSERT INTO inventory.tbchargeslipterminal VALUES ('PH05', 42);


--
-- Data for Name: tbhospitalinfo; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbhospitalinfo VALUES (1, 0, 0, 15, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 10, 5, 0, 0, 0, 0);


--
-- Data for Name: tbinvent; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvent VALUES ('AMOX500', '20', 1200, 12.5000, 11.7500, 6.2000, 12.5000, 13.7500, 30, 25, NULL, NULL, NULL, 10.0000, 10.9562, 13.1250);
INSERT INTO inventory.tbinvent VALUES ('AMOX500', '186', 300, 12.5000, 11.7500, 6.2000, 12.5000, 13.7500, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('CEFU750', '20', 150, 185.0000, 172.5000, 98.0000, 185.0000, 203.5000, 30, 25, NULL, NULL, NULL, 148.0000, 162.1525, 194.2500);
INSERT INTO inventory.tbinvent VALUES ('CEFU750', '186', 40, 185.0000, 172.5000, 98.0000, 185.0000, 203.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('CIPR500', '20', 800, 15.0000, 14.2500, 7.8000, 15.0000, 16.5000, 30, 25, NULL, NULL, NULL, 12.0000, 13.1475, 15.7500);
INSERT INTO inventory.tbinvent VALUES ('CIPR500', '186', 200, 15.0000, 14.2500, 7.8000, 15.0000, 16.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('CEFT1G', '20', 260, 128.0000, 119.0000, 65.0000, 128.0000, 140.8000, 30, 25, NULL, NULL, NULL, 102.4000, 112.1920, 134.4000);
INSERT INTO inventory.tbinvent VALUES ('CEFT1G', '186', 60, 128.0000, 119.0000, 65.0000, 128.0000, 140.8000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('MERO1G', '20', 40, 1350.0000, 1295.0000, 720.0000, 1350.0000, 1485.0000, 30, 25, NULL, NULL, NULL, 1080.0000, 1183.2750, 1417.5000);
INSERT INTO inventory.tbinvent VALUES ('MERO1G', '186', 0, 1350.0000, 1295.0000, 720.0000, 1350.0000, 1485.0000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('PARA250S', '20', 90, 52.0000, 48.5000, 28.0000, 52.0000, 57.2000, 30, 25, NULL, NULL, NULL, 41.6000, 45.5780, 54.6000);
INSERT INTO inventory.tbinvent VALUES ('PARA250S', '186', 24, 52.0000, 48.5000, 28.0000, 52.0000, 57.2000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('PARA500', '186', 1500, 2.2500, 2.0000, 1.1000, 2.2500, 2.4750, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('METF500', '20', 2400, 5.0000, 4.6000, 2.4000, 5.0000, 5.5000, 30, 25, NULL, NULL, NULL, 4.0000, 4.3825, 5.2500);
INSERT INTO inventory.tbinvent VALUES ('METF500', '186', 600, 5.0000, 4.6000, 2.4000, 5.0000, 5.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('LOSA50', '20', 1800, 14.0000, 13.2500, 7.5000, 14.0000, 15.4000, 30, 25, NULL, NULL, NULL, 11.2000, 12.2710, 14.7000);
INSERT INTO inventory.tbinvent VALUES ('LOSA50', '186', 450, 14.0000, 13.2500, 7.5000, 14.0000, 15.4000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('AMLO5', '20', 2000, 8.5000, 8.0000, 4.1000, 8.5000, 9.3500, 30, 25, NULL, NULL, NULL, 6.8000, 7.4503, 8.9250);
INSERT INTO inventory.tbinvent VALUES ('AMLO5', '186', 500, 8.5000, 8.0000, 4.1000, 8.5000, 9.3500, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('OMEP20', '20', 900, 18.0000, 17.0000, 8.9000, 18.0000, 19.8000, 30, 25, NULL, NULL, NULL, 14.4000, 15.7770, 18.9000);
INSERT INTO inventory.tbinvent VALUES ('OMEP20', '186', 250, 18.0000, 17.0000, 8.9000, 18.0000, 19.8000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('SALB25', '20', 600, 19.0000, 18.0000, 9.5000, 19.0000, 20.9000, 30, 25, NULL, NULL, NULL, 15.2000, 16.6535, 19.9500);
INSERT INTO inventory.tbinvent VALUES ('SALB25', '186', 150, 19.0000, 18.0000, 9.5000, 19.0000, 20.9000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('ASA80', '20', 3000, 1.7500, 1.6000, 0.9000, 1.7500, 1.9250, 30, 25, NULL, NULL, NULL, 1.4000, 1.5339, 1.8375);
INSERT INTO inventory.tbinvent VALUES ('ASA80', '186', 800, 1.7500, 1.6000, 0.9000, 1.7500, 1.9250, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('ASCO500', '20', 2500, 3.0000, 2.7500, 1.5000, 3.0000, 3.3000, 30, 25, NULL, NULL, NULL, 2.4000, 2.6295, 3.1500);
INSERT INTO inventory.tbinvent VALUES ('ASCO500', '186', 700, 3.0000, 2.7500, 1.5000, 3.0000, 3.3000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('INSR100', '20', 60, 690.0000, 655.0000, 410.0000, 690.0000, 759.0000, 30, 25, NULL, NULL, NULL, 552.0000, 604.7850, 724.5000);
INSERT INTO inventory.tbinvent VALUES ('INSR100', '186', 12, 690.0000, 655.0000, 410.0000, 690.0000, 759.0000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('PNSS1L', '186', 100, 95.0000, 88.0000, 48.0000, 95.0000, 104.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('D5LR1L', '186', 80, 110.0000, 102.0000, 55.0000, 110.0000, 121.0000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('SYR3CC', '20', 4000, 8.0000, 7.5000, 3.2000, 8.0000, 8.8000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('SYR3CC', '186', 1000, 8.0000, 7.5000, 3.2000, 8.0000, 8.8000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('IVCAN18', '20', 500, 45.0000, 42.0000, 22.0000, 45.0000, 49.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('IVCAN18', '186', 120, 45.0000, 42.0000, 22.0000, 45.0000, 49.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('GAUZE4', '20', 700, 25.0000, 23.0000, 12.0000, 25.0000, 27.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('GAUZE4', '186', 150, 25.0000, 23.0000, 12.0000, 25.0000, 27.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('Zinc20s', '20', 120, 88.0000, 82.0000, 45.0000, 88.0000, 96.8000, 30, 25, NULL, NULL, NULL, 70.4000, 77.1320, 92.4000);
INSERT INTO inventory.tbinvent VALUES ('Zinc20s', '186', 30, 88.0000, 82.0000, 45.0000, 88.0000, 96.8000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('PNSS1L', '20', 400, 95.0000, 88.0000, 48.0000, 95.0000, 104.5000, 30, 25, 90.0000, 95.0000, NULL, 76.0000, 83.2675, 99.7500);
INSERT INTO inventory.tbinvent VALUES ('D5LR1L', '20', 350, 110.0000, 102.0000, 55.0000, 110.0000, 121.0000, 30, 25, NULL, 105.0000, NULL, 88.0000, 96.4150, 115.5000);
INSERT INTO inventory.tbinvent VALUES ('PARA500', '20', 5000, 2.2500, 2.0000, 1.1000, 2.2500, 2.4750, 30, 25, NULL, NULL, 1.5000, 1.8000, 1.9721, 2.3625);
INSERT INTO inventory.tbinvent VALUES ('14004', '20', 800, 12.0000, 11.0000, 5.0000, 7.5000, 13.2000, 30, 25, NULL, NULL, NULL, NULL, 10.2000, NULL);
INSERT INTO inventory.tbinvent VALUES ('14004', '186', 200, 12.0000, 11.0000, 5.0000, 7.5000, 13.2000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('20501', '20', 600, 9.5000, 9.0000, 4.2000, 6.3000, 10.4500, 30, 25, NULL, NULL, NULL, NULL, 8.0750, NULL);
INSERT INTO inventory.tbinvent VALUES ('20501', '186', 150, 9.5000, 9.0000, 4.2000, 6.3000, 10.4500, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('30012', '20', 120, 160.0000, 150.0000, 70.0000, 105.0000, 176.0000, 30, 25, NULL, 175.0000, NULL, NULL, 136.0000, NULL);
INSERT INTO inventory.tbinvent VALUES ('30012', '186', 30, 160.0000, 150.0000, 70.0000, 105.0000, 176.0000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('40001', '20', 0, 45.0000, 42.0000, 20.0000, 30.0000, 49.5000, 30, 25, NULL, NULL, NULL, NULL, 38.2500, NULL);
INSERT INTO inventory.tbinvent VALUES ('40001', '186', 0, 45.0000, 42.0000, 20.0000, 30.0000, 49.5000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvent VALUES ('40002', '20', 300, 6.0000, 5.5000, 2.5000, 3.7500, 6.6000, 30, 25, NULL, NULL, NULL, NULL, 5.1000, NULL);
INSERT INTO inventory.tbinvent VALUES ('40002', '186', 75, 6.0000, 5.5000, 2.5000, 3.7500, 6.6000, 30, 25, NULL, NULL, NULL, NULL, NULL, NULL);


--
-- Data for Name: tbinvgeneric; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvgeneric VALUES ('1001', 'Amoxicillin');
INSERT INTO inventory.tbinvgeneric VALUES ('1002', 'Cefuroxime');
INSERT INTO inventory.tbinvgeneric VALUES ('1003', 'Ciprofloxacin');
INSERT INTO inventory.tbinvgeneric VALUES ('1004', 'Ceftriaxone');
INSERT INTO inventory.tbinvgeneric VALUES ('1005', 'Meropenem');
INSERT INTO inventory.tbinvgeneric VALUES ('1010', 'Paracetamol');
INSERT INTO inventory.tbinvgeneric VALUES ('1020', 'Metformin');
INSERT INTO inventory.tbinvgeneric VALUES ('1021', 'Losartan');
INSERT INTO inventory.tbinvgeneric VALUES ('1022', 'Amlodipine');
INSERT INTO inventory.tbinvgeneric VALUES ('1030', 'Omeprazole');
INSERT INTO inventory.tbinvgeneric VALUES ('1031', 'Salbutamol');
INSERT INTO inventory.tbinvgeneric VALUES ('1032', 'Acetylsalicylic acid');
INSERT INTO inventory.tbinvgeneric VALUES ('1033', 'Ascorbic acid');
INSERT INTO inventory.tbinvgeneric VALUES ('1034', 'Insulin (human)');
INSERT INTO inventory.tbinvgeneric VALUES ('1040', 'Sodium chloride');
INSERT INTO inventory.tbinvgeneric VALUES ('1041', 'Dextrose + lactated Ringer''s');


--
-- Data for Name: tbinvmaster; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvmaster VALUES ('AMOX500', 'Amoxicillin', '500 mg capsule', '1001', '4800016110016', 'A', 0, 1, 0, '1', 6.2000, '1', 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('CEFU750', 'Cefuroxime', '750 mg vial', '1002', '4806503110752', 'A', 0, 1, 0, '1', 98.0000, '2', 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('CIPR500', 'Ciprofloxacin', '500 mg tablet', '1003', NULL, 'A', 0, 1, 0, '1', 7.8000, '3', 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('CEFT1G', 'Ceftriaxone', '1 g vial', '1004', '4806503110011', 'A', 0, 1, 0, '1', 65.0000, '4', 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('MERO1G', 'Meropenem', '1 g vial', '1005', NULL, 'A', 0, 1, 0, '1', 720.0000, '5', 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('PARA250S', 'Paracetamol', '250 mg/5 mL syrup, 60 mL', '1010', '4800047820126', 'A', 0, 1, 0, '1', 28.0000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('PARA500', 'Paracetamol', '500 mg tablet', '1010', '4806502250118', 'A', 0, 1, 0, '1', 1.1000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('METF500', 'Metformin', '500 mg tablet', '1020', '4806503220505', 'A', 0, 1, 1, '1', 2.4000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('LOSA50', 'Losartan potassium', '50 mg tablet', '1021', '4806503220529', 'A', 0, 1, 1, '1', 7.5000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('AMLO5', 'Amlodipine', '5 mg tablet', '1022', '4806503220512', 'A', 0, 1, 1, '1', 4.1000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('OMEP20', 'Omeprazole', '20 mg capsule', '1030', NULL, 'A', 0, 1, 0, '1', 8.9000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('SALB25', 'Salbutamol', '2.5 mg/2.5 mL nebule', '1031', NULL, 'A', 0, 1, 0, '1', 9.5000, NULL, 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('ASA80', 'Aspirin', '80 mg tablet', '1032', NULL, 'A', 0, 1, 0, '1', 0.9000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('ASCO500', 'Ascorbic acid', '500 mg tablet', '1033', NULL, 'B', 0, 1, 0, 'N', 1.5000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('INSR100', 'Insulin, regular human', '100 IU/mL, 10 mL vial', '1034', NULL, 'A', 0, 1, 0, '1', 410.0000, NULL, 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('PNSS1L', 'Sodium chloride 0.9%', '1 L IV solution', '1040', NULL, 'C', 0, 1, 0, '1', 48.0000, NULL, 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('D5LR1L', 'Dextrose 5% in lactated Ringer''s', '1 L IV solution', '1041', NULL, 'C', 0, 1, 0, '1', 55.0000, NULL, 'I', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('SYR3CC', 'Disposable syringe', '3 mL with 23G needle', NULL, '4800361003033', 'S', 0, 0, 0, '3', 3.2000, NULL, NULL, 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('IVCAN18', 'IV cannula', 'gauge 18', NULL, NULL, 'S', 0, 0, 0, '3', 22.0000, NULL, NULL, 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('GAUZE4', 'Sterile gauze pad', '4 x 4 in, pack of 10', NULL, '4800361004047', 'S', 0, 0, 0, '3', 12.0000, NULL, NULL, 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('Zinc20s', 'Zinc sulfate', '20 mg/5 mL syrup, 60 mL', NULL, NULL, 'B', 0, 1, 0, 'N', 45.0000, NULL, 'O', 'SUP-014');
INSERT INTO inventory.tbinvmaster VALUES ('14004', 'Sterile water for injection', '10 mL vial', NULL, NULL, 'A', 0, 1, 0, '1', 5.0000, NULL, 'O', NULL);
INSERT INTO inventory.tbinvmaster VALUES ('20501', 'Co-trimoxazole', '800/160 mg tablet', NULL, NULL, 'A', 0, 1, 0, '1', 4.2000, '3', 'O', NULL);
INSERT INTO inventory.tbinvmaster VALUES ('30012', 'Hydrocortisone', '100 mg vial', NULL, NULL, 'A', 0, 1, 0, '1', 70.0000, NULL, 'O', NULL);
INSERT INTO inventory.tbinvmaster VALUES ('40001', 'Vitamin K (phytomenadione)', '10 mg/mL ampule', NULL, NULL, 'A', 0, 1, 0, '1', 20.0000, NULL, 'O', NULL);
INSERT INTO inventory.tbinvmaster VALUES ('40002', 'Ranitidine', '150 mg tablet (withdrawn)', NULL, NULL, 'A', 1, 1, 0, '1', 2.5000, NULL, 'O', NULL);


--
-- Data for Name: tbinvprescription; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvprescription VALUES ('T2600021', 'T', '26001001', '00104521', '201-A', '2W', 'PH', '1001', NULL, 21, 'TID', 'For 7 days', 'D0012', 'Lorna B. Pascual, RN', '2026-12-14 07:40:00', NULL, NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('T2600022', 'T', '26001001', '00104521', '201-A', '2W', 'PH', '1010', NULL, 10, 'PRN', 'For fever above 38.5', 'D0012', 'Lorna B. Pascual, RN', '2026-12-14 07:45:00', NULL, NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('T2600023', 'T', '26001007', '00104527', '301', '3E', 'PH', '1020', NULL, 60, 'BID', 'With meals', 'D0045', 'Gina T. Soriano, RN', '2026-12-14 06:30:00', NULL, NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('T2600024', 'T', '26001005', '00104525', 'ICU-3', 'ICU', 'PH', '1004', NULL, 2, 'OD', NULL, 'D0007', 'Ramil C. Ocampo, RN', '2026-12-13 22:10:00', NULL, NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('T2600015', 'T', '26001006', '00104526', '204', '2W', 'PH', '1033', NULL, 30, 'OD', NULL, 'D0031', 'Lorna B. Pascual, RN', '2026-12-12 08:00:00', 'P', NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('R2600003', 'R', '26001007', '00104527', '301', '3E', 'PH', NULL, 'LOSA50', 30, 'OD', 'Refill, 1 month', 'D0045', 'Gina T. Soriano, RN', '2026-12-14 09:15:00', NULL, NULL, NULL, 0);
INSERT INTO inventory.tbinvprescription VALUES ('R2600001', 'R', '26001003', '00104523', '210-B', '2W', 'PH', NULL, 'METF500', 60, 'BID', 'Refill, 1 month', 'D0012', 'Lorna B. Pascual, RN', '2026-12-10 10:00:00', NULL, NULL, NULL, 0);


--
-- Data for Name: tbinvprescriptionorders; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvprescriptionorders VALUES ('26001001', 'Amoxicillin 500 mg cap TID x 7 days.  Paracetamol 500 mg tab q4h PRN for fever.', '2026-12-14 07:30:00');
INSERT INTO inventory.tbinvprescriptionorders VALUES ('26001007', 'Metformin 500 mg tab BID with meals.  Monitor CBG before meals.', '2026-12-14 06:20:00');


--
-- Data for Name: tbinvstockcard; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbinvstockcard VALUES (1, '00104521', '26001001', 'AMOX500', '2026-12-13 09:00:00', '0012001', 21, 0, 262.5000, 12.5000, '1001', 'TID', 'D0012', '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (2, '00104521', '26001001', 'PARA500', '2026-12-13 09:00:00', '0012001', 10, 0, 22.5000, 2.2500, '1001', 'PRN', 'D0012', '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (3, '00104521', '26001001', 'OMEP20', '2026-12-13 09:00:00', '0012001', 7, 0, 126.0000, 18.0000, '1001', 'OD', 'D0012', '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (4, '00104527', '26001007', 'CEFT1G', '2026-12-14 08:00:00', '0012002', 1, 0, 128.0000, 128.0000, '1001', 'OD', 'D0012', '20', NULL, '301', '3E', 1, NULL, NULL, 'UD', NULL, NULL, NULL, NULL, 2, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (5, '00104527', '26001007', 'METF500', '2026-12-13 08:00:00', '0012005', 2, 0, 10.0000, 5.0000, '1001', 'BID', 'D0012', '20', NULL, '301', '3E', 1, NULL, NULL, 'UD', NULL, NULL, NULL, NULL, 2, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (6, '00104530', '26002002B', 'LOSA50', '2026-12-11 14:00:00', '0012003', 30, 0, 397.5000, 13.2500, '1001', 'OD', 'D0012', '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, 'R2500991', 'O', 1, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', 'C-MERALCO', NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (7, '00104531', '26002006B', 'PARA500', '2026-12-14 08:00:00', '0012004', 20, 0, 40.5000, 2.0250, '1001', 'PRN', 'D0012', '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, NULL, 'O', NULL, NULL, NULL, 4.5000, 10, NULL, NULL, 'PHARM-WS-01', 'EMP-RF', NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (8, '00104521', '26001001', 'AMOX500', '2026-12-14 10:00:00', '0012001', 7, 21, 87.5000, 12.5000, '1001', NULL, 'D0012', '20', NULL, '201-A', '2W', 1, 'PC', 'PC', NULL, 'C', NULL, NULL, NULL, NULL, 2, 'CM000101', NULL, NULL, NULL, '1001', 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (9, 'CASH', 'PH00004501', 'ASCO500', '2026-12-14 09:30:00', 'PH00004501', 30, 0, 90.0000, 3.0000, '1001', NULL, NULL, '20', NULL, 'OP', NULL, 1, 'PH', 'PH', NULL, 'D', NULL, 'T2600015', 'O', 1, NULL, NULL, 0.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, 'PH00004501');
INSERT INTO inventory.tbinvstockcard VALUES (10, '00104521', '26001001', 'SALB25', '2026-12-14 08:00:00', '0012006', 4, 0, 76.0000, 19.0000, '1001', 'Q6H', 'D0012', '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (11, '00104521', '26001001', 'SYR3CC', '2026-12-14 08:00:00', '0012006', 2, 0, 16.0000, 8.0000, '1001', NULL, 'D0012', '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (12, '00104521', '26001001', 'PARA500', '2026-12-14 09:50:00', '0012001', 2, 10, 4.5000, 2.2500, '2001', NULL, NULL, '20', NULL, '201-A', '2W', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3, 'AS000041', NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (13, '00104523', '26001003', 'LOSA50', '2026-12-12 15:30:00', '0012007', 30, 0, 420.0000, 14.0000, '1001', 'OD', 'D0012', '20', NULL, '210-B', '2W', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (14, '00104523', '26001003', 'ASA80', '2026-12-12 15:30:00', '0012007', 30, 0, 52.5000, 1.7500, '1001', 'OD', 'D0012', '20', NULL, '210-B', '2W', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (15, '00104523', '26001003', 'LOSA50', '2026-12-13 10:20:00', '0012007', 10, 30, 140.0000, 14.0000, '1001', NULL, NULL, '20', NULL, '210-B', '2W', 1, 'PC', 'PC', NULL, 'C', NULL, NULL, NULL, NULL, 2, 'CM000102', NULL, NULL, NULL, '1002', 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (16, '00104527', '26001007', 'INSR100', '2026-12-12 07:45:00', '0012008', 1, 0, 690.0000, 690.0000, '2001', 'AC', 'D0012', '20', NULL, '301', '3E', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (17, '00104527', '26001007', 'SYR3CC', '2026-12-12 07:45:00', '0012008', 5, 0, 40.0000, 8.0000, '2001', NULL, 'D0012', '20', NULL, '301', '3E', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (18, '00104527', '26001007', 'SYR3CC', '2026-12-13 16:05:00', '0012008', 2, 5, 16.0000, 8.0000, '1001', NULL, NULL, '20', NULL, '301', '3E', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3, 'AS000042', NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (19, '00104522', '26001002', 'CEFU750', '2026-12-10 11:00:00', '0012009', 2, 0, 370.0000, 185.0000, '1001', 'Q8H', 'D0012', '20', NULL, '305', '3E', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (20, '00104522', '26001002', 'PNSS1L', '2026-12-10 11:00:00', '0012009', 1, 0, 95.0000, 95.0000, '1001', NULL, 'D0012', '20', NULL, '305', '3E', 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (21, '00104522', '26001002', 'CEFU750', '2026-12-13 09:15:00', '0012009', 1, 2, 185.0000, 185.0000, '1001', NULL, NULL, '20', NULL, '305', '3E', 1, 'PC', 'PC', NULL, 'C', NULL, NULL, NULL, NULL, 2, 'CM000103', NULL, NULL, NULL, '1003', 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (22, '00104530', '26002002B', 'LOSA50', '2026-12-12 09:00:00', '0012003', 5, 30, 66.2500, 13.2500, '1001', NULL, NULL, '20', NULL, 'OPD', 'ER', 1, 'PC', 'PC', NULL, 'C', NULL, NULL, 'O', NULL, 2, 'CM000104', NULL, NULL, NULL, '1002', 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (23, '00104530', '26002002B', 'LOSA50', '2026-12-13 14:00:00', '0012003', 2, 30, 26.5000, 13.2500, '2001', NULL, NULL, '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, NULL, 'O', NULL, 3, 'AS000043', NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (24, '00104529', '26002001B', 'AMOX500', '2026-12-14 08:30:00', '0012010', 21, 0, 246.7500, 11.7500, '1001', 'TID', 'D0012', '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, NULL, 'O', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (25, '00104529', '26002001B', 'PARA500', '2026-12-14 08:30:00', '0012010', 10, 0, 20.0000, 2.0000, '1001', 'PRN', 'D0012', '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, NULL, 'O', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (26, '00104529', '26002001B', 'AMOX500', '2026-12-14 09:45:00', '0012010', 3, 21, 35.2500, 11.7500, '1001', NULL, NULL, '20', NULL, 'OPD', 'ER', 1, NULL, NULL, NULL, NULL, NULL, NULL, 'O', NULL, 3, 'AS000044', NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (27, '00104531', '26002006B', 'PARA500', '2026-12-14 09:40:00', '0012004', 4, 20, 8.1000, 2.0250, '1001', NULL, NULL, '20', NULL, 'OPD', 'ER', 1, 'PC', 'PC', NULL, 'C', NULL, NULL, 'O', NULL, 2, 'CM000105', NULL, NULL, NULL, '1004', 'PHARM-WS-01', NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbinvstockcard VALUES (28, 'CASH', 'PH00004502', 'AMLO5', '2026-12-14 09:45:00', 'PH00004502', 30, 0, 204.0000, 8.5000, '1001', NULL, NULL, '20', NULL, 'OP', NULL, 1, 'PH', 'PH', NULL, 'D', NULL, 'T2600016', 'O', 1, NULL, NULL, 51.0000, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, 'CASH');
INSERT INTO inventory.tbinvstockcard VALUES (29, 'CASH', 'CASH', 'AMOX500', '2026-12-14 08:15:00', 'PH00004503', 10, 0, 125.0000, 12.5000, '1001', NULL, 'D0012', '20', NULL, 'OP', NULL, 1, 'PH', 'PH', NULL, 'D', NULL, NULL, 'O', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, 'CASH');
INSERT INTO inventory.tbinvstockcard VALUES (30, 'CASH', 'CASH', 'PARA500', '2026-12-14 08:15:00', 'PH00004503', 20, 0, 45.0000, 2.2500, '1001', NULL, 'D0012', '20', NULL, 'OP', NULL, 1, 'PH', 'PH', NULL, 'D', NULL, NULL, 'O', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, 'CASH');
INSERT INTO inventory.tbinvstockcard VALUES (31, 'CASH', 'CASH', 'LOSA50', '2026-12-14 08:15:00', 'PH00004504', 10, 0, 132.5000, 13.2500, '1001', NULL, 'D0012', '20', NULL, 'OP', NULL, 1, 'PH', 'PH', NULL, 'D', NULL, NULL, 'O', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'PHARM-WS-01', NULL, NULL, NULL, 'CASH');


--
-- Data for Name: tbpharmacarditem; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacarditem VALUES (1, 'METF500', 10, 60);
INSERT INTO inventory.tbpharmacarditem VALUES (2, 'LOSA50', 15, 30);
INSERT INTO inventory.tbpharmacarditem VALUES (2, 'AMLO5', 15, 30);
INSERT INTO inventory.tbpharmacarditem VALUES (3, 'SALB25', 20, 60);


--
-- Data for Name: tbpharmacardmaster; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacardmaster VALUES ('DC-000123', 'Salonga', 'Perla', 'Reyes', 1, '2027-12-31 00:00:00');
INSERT INTO inventory.tbpharmacardmaster VALUES ('HC-000045', 'Tan', 'Wilson', 'Chua', 2, '2027-06-30 00:00:00');
INSERT INTO inventory.tbpharmacardmaster VALUES ('10023456', 'Dela Cruz', 'Juan', 'Santos', 1, '2028-06-14 00:00:00');
INSERT INTO inventory.tbpharmacardmaster VALUES ('10023456', 'Dela Cruz', 'Juan', 'Santos', 2, '2027-06-14 00:00:00');
INSERT INTO inventory.tbpharmacardmaster VALUES ('10078901', 'Salonga', 'Ricardo', 'Mendoza', 2, '2027-12-14 00:00:00');
INSERT INTO inventory.tbpharmacardmaster VALUES ('20004567', 'Aquino', 'Teresa', '', 3, '2027-09-14 00:00:00');


--
-- Data for Name: tbpharmacardtype; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacardtype VALUES (1, 'Diabetes Care Card', 'A');
INSERT INTO inventory.tbpharmacardtype VALUES (2, 'Heart Care Card', 'A');
INSERT INTO inventory.tbpharmacardtype VALUES (3, 'Respiratory Care Card', 'A');
INSERT INTO inventory.tbpharmacardtype VALUES (4, 'Senior Loyalty Card', 'I');


--
-- Data for Name: tbpharmacashprint; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmacashstockcard; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacashstockcard VALUES (1, 9, 'PH00004501', 'SC318', 'ASCO500', 30, 90.0000, 0.0000, '', 0, '*', 'Mendoza, Jose Ramos', 'Dr. Alfredo M. Lim', '2026-12-14 00:00:00', 1, 0, 'T2600015', '1001', '1001', '20', 'PHARM-WS-01', '2026-12-14 09:30:00', 0);
INSERT INTO inventory.tbpharmacashstockcard VALUES (2, 28, 'PH00004502', 'PH513', 'AMLO5', 30, 204.0000, 51.0000, 'SENIOR CITIZEN', 1, '*', 'Aguilar, Remedios Cruz', 'Dr. Cristina R. Yap', '2026-12-14 00:00:00', 1, 1, 'T2600016', '1001', '1001', '20', 'PHARM-WS-01', '2026-12-14 09:45:00', 0);
INSERT INTO inventory.tbpharmacashstockcard VALUES (3, 29, 'PH00004503', 'PH515', 'AMOX500', 10, 125.0000, 0.0000, '', 0, '*', 'Dizon, Carmela V.', '', '2026-12-14 00:00:00', 1, 0, NULL, '1001', '1001', '20', 'PHARM-WS-01', '2026-12-14 08:15:00', 0);
INSERT INTO inventory.tbpharmacashstockcard VALUES (4, 30, 'PH00004503', 'PH515', 'PARA500', 20, 45.0000, 0.0000, '', 0, '*', 'Dizon, Carmela V.', '', '2026-12-14 00:00:00', 1, 0, NULL, '1001', '1001', '20', 'PHARM-WS-01', '2026-12-14 08:15:00', 0);
INSERT INTO inventory.tbpharmacashstockcard VALUES (5, 31, 'PH00004504', 'PH516', 'LOSA50', 10, 132.5000, 0.0000, '', 0, '*', 'Garcia, Ernesto L.', '', '2026-12-14 00:00:00', 1, 0, NULL, '1001', '1001', '20', 'PHARM-WS-01', '2026-12-14 08:15:00', 0);


--
-- Data for Name: tbpharmachargeprint; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmachargeprintdump; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmachoicelog; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmacmprint; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmacolorcoding; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacolorcoding VALUES ('Restricted: infectious-disease clearance', 'Second line', 'First line', 'Watch group');


--
-- Data for Name: tbpharmacommunication; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacommunication VALUES (1, 'CM2600101', 'AMOX500', '26001001', '00104521', '0012001', 21, 6, 75.0000, '2W', '2026-12-14 09:30:00', 'Lorna B. Pascual, RN', NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacommunication VALUES (2, 'CM2600101', 'PARA500', '26001001', '00104521', '0012001', 10, 4, 9.0000, '2W', '2026-12-14 09:30:00', 'Lorna B. Pascual, RN', NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacommunication VALUES (3, 'CM2600101', 'OMEP20', '26001001', '00104521', '0012001', 7, 2, 36.0000, '2W', '2026-12-14 09:30:00', 'Lorna B. Pascual, RN', NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacommunication VALUES (4, 'CM2600102', 'CEFT1G', '26001007', '00104527', '0012002', 1, 1, 128.0000, '3E', '2026-12-14 08:10:00', 'Gina T. Soriano, RN', 'C', '2026-12-14 08:40:00', '2001');
INSERT INTO inventory.tbpharmacommunication VALUES (5, 'CM2600097', 'PARA500', '26001002', '00104522', '0012003', 10, 5, 11.2500, '3E', '2026-12-13 16:45:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);


--
-- Data for Name: tbpharmacompanymeds; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmacomputerlocation; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacomputerlocation VALUES ('PHARM-SAT-01', 1);


--
-- Data for Name: tbpharmacounter; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacounter VALUES ('CreditMemo', 106);
INSERT INTO inventory.tbpharmacounter VALUES ('AdjustmentSlip', 45);
INSERT INTO inventory.tbpharmacounter VALUES ('DispensingChargeSlip', 12100);
INSERT INTO inventory.tbpharmacounter VALUES ('CashReceipt', 4513);
INSERT INTO inventory.tbpharmacounter VALUES ('CashMedicine', 514);
INSERT INTO inventory.tbpharmacounter VALUES ('CashNonMedicine', 319);


--
-- Data for Name: tbpharmacounterprice; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmacounterprice VALUES ('AMOX500', 'GEN', 11.2000, 0.5500, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('CIPR500', 'GEN', 13.5000, 0.7500, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('PARA500', 'GEN', 1.9000, 0.1000, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('ASA80', 'GEN', 1.5000, 0.1000, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('OMEP20', 'BRD', 16.2000, 0.8000, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('CEFT1G', 'BRD', NULL, NULL, NULL, NULL, NULL);
INSERT INTO inventory.tbpharmacounterprice VALUES ('METF500', 'GEN', 4.4000, 0.2000, 10, 0.4600, '2026-12-31 00:00:00');
INSERT INTO inventory.tbpharmacounterprice VALUES ('LOSA50', 'BRD', 12.6000, 0.6500, 15, 1.9900, '2026-12-31 00:00:00');
INSERT INTO inventory.tbpharmacounterprice VALUES ('AMLO5', 'BRD', 7.6000, 0.4000, 15, 1.2000, '2026-12-31 00:00:00');
INSERT INTO inventory.tbpharmacounterprice VALUES ('PARA250S', 'GEN', 46.0000, 2.5000, 5, 2.4300, '2026-12-31 00:00:00');


--
-- Data for Name: tbpharmadiscounts; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmadiscounts VALUES (1.1200, 1, 0, 'VT');
INSERT INTO inventory.tbpharmadiscounts VALUES (5.0000, 0, 1, 'CF');
INSERT INTO inventory.tbpharmadiscounts VALUES (10.0000, 1, 1, 'CF');
INSERT INTO inventory.tbpharmadiscounts VALUES (20.0000, 1, 1, 'SC');
INSERT INTO inventory.tbpharmadiscounts VALUES (25.0000, 0, 1, 'CF');


--
-- Data for Name: tbpharmadiscounttype; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmadiscounttype VALUES (20, 5, 10, 12);


--
-- Data for Name: tbpharmaincomesummary; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbpharmamarkupgroup; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmamarkupgroup VALUES ('GEN', 'Generic medicines', 25, 10, 20, 15, 12);
INSERT INTO inventory.tbpharmamarkupgroup VALUES ('BRD', 'Branded medicines', 35, 15, 25, 20, 12);


--
-- Data for Name: tbpharmamaxcharges; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmamaxcharges VALUES (5000.0000);


--
-- Data for Name: tbpharmamedicaretype; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmamedicaretype VALUES ('1', 'Covered by PhilHealth');
INSERT INTO inventory.tbpharmamedicaretype VALUES ('3', 'Medical supply');
INSERT INTO inventory.tbpharmamedicaretype VALUES ('N', 'Not covered');


--
-- Data for Name: tbpharmapackagerequest; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmapackagerequest VALUES ('PK26000499', 'PH', 'ER-FEVER', 'Emergency Fever Package', '00104529', '26002001B', '00104529', '2026-12-14 07:40:00', 'Package desk', 'P', '2026-12-14 08:05:00', '1001');
INSERT INTO inventory.tbpharmapackagerequest VALUES ('PK26000501', 'PH', 'EXEC-A', 'Executive Check-Up Package A', '00104524', '26002005B', 'HMO-MAXI', '2026-12-14 08:55:00', 'Package desk', NULL, NULL, NULL);
INSERT INTO inventory.tbpharmapackagerequest VALUES ('PK26000502', 'PH', 'PNEUMO-1', 'Community Pneumonia Package', '00104521', '26001001', 'HMO-MAXI', '2026-12-14 09:20:00', 'Package desk', NULL, NULL, NULL);


--
-- Data for Name: tbpharmapackagerequestdetail; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000499', 'PARA500', 6, 13.5000, 'P');
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000499', 'PNSS1L', 1, 95.0000, 'P');
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000501', 'PARA500', 10, 22.5000, NULL);
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000501', 'OMEP20', 7, 126.0000, NULL);
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000501', 'ASCO500', 30, 82.5000, NULL);
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000502', 'CEFT1G', 2, 256.0000, NULL);
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000502', 'AMOX500', 21, 262.5000, NULL);
INSERT INTO inventory.tbpharmapackagerequestdetail VALUES ('PK26000502', 'SYR3CC', 4, 36.0000, NULL);


--
-- Data for Name: tbpharmarx; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmarx VALUES ('26001007', '1001', '2026-12-13 15:00:00');
INSERT INTO inventory.tbpharmarx VALUES ('26001006', '1001', '2026-12-13 15:00:00');


--
-- Data for Name: tbpharmaswitch; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmaswitch VALUES ('1', 0);


--
-- Data for Name: tbpharmausersettings; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbpharmausersettings VALUES ('1001', 1, 1, 1, 1, 0, 1, 1, 0, 1);
INSERT INTO inventory.tbpharmausersettings VALUES ('2001', 1, 1, 1, 1, 1, 1, 1, 1, 1);
INSERT INTO inventory.tbpharmausersettings VALUES ('ph05', 1, 1, 1, 1, 0, 1, 1, 0, 1);


--
-- Data for Name: tbsaveoutcome; Type: TABLE DATA; Schema: inventory; Owner: -
--



--
-- Data for Name: tbshiftdesc; Type: TABLE DATA; Schema: inventory; Owner: -
--

INSERT INTO inventory.tbshiftdesc VALUES ('7am to 3pm', '3pm to 11pm', '11pm to 7am', 7, 0, 15, 0, 23, 0);


--
-- Data for Name: pharmacy_password_attempts; Type: TABLE DATA; Schema: password; Owner: -
--



--
-- Data for Name: pharmacy_password_failures; Type: TABLE DATA; Schema: password; Owner: -
--



--
-- Data for Name: pharmacy_password_policy; Type: TABLE DATA; Schema: password; Owner: -
--

INSERT INTO password.pharmacy_password_policy VALUES (5, 300);


--
-- Data for Name: pharmacy_password_refusals; Type: TABLE DATA; Schema: password; Owner: -
--



--
-- Data for Name: tbpasswordmain; Type: TABLE DATA; Schema: password; Owner: -
--

INSERT INTO password.tbpasswordmain VALUES ('1001', '15', '4DC957CB4AD45F', 'Maria L. Santos', 'Pharmacist', 'A', NULL, NULL, 0);
INSERT INTO password.tbpasswordmain VALUES ('2001', '15', '4DF4 F C 514', 'Jose P. Reyes', 'Chief Pharmacist', 'AS', 'A', 'S', 1);
INSERT INTO password.tbpasswordmain VALUES ('ph05', '15', '4DDA6BED63F5 3', 'Carmela V. Lim', 'Pharmacy Assistant', 'A', NULL, NULL, 0);


--
-- Data for Name: tbhospitalinfo; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbhospitalinfo VALUES (1, 'San Isidro General Hospital', '1180 Rizal Avenue, Sta. Cruz, Manila', 0, 'QOJ', 0, 0, 1, 1, 1, 1, 0, 0, NULL, 20, 10, 5, 300);


--
-- Data for Name: tbmaster; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbmaster VALUES ('00104521', 'Dela Cruz', 'Juan', 'Santos', 'M', '1958-04-12 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104522', 'Reyes', 'Maria Clara', 'Bautista', 'F', '1985-09-03 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104523', 'Santos', 'Roberto', 'Garcia', 'M', '1949-11-20 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104524', 'Garcia', 'Ana', 'Lopez', 'F', '1992-02-14 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104525', 'Mendoza', 'Jose', 'Ramos', 'M', '1976-07-30 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104526', 'Villanueva', 'Luzviminda', 'Torres', 'F', '1955-01-05 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104527', 'Bautista', 'Ramon', 'Aquino', 'M', '1951-12-25 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104528', 'Aquino', 'Teresita', 'Cruz', 'F', '1981-06-18 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104529', 'Ramos', 'Eduardo', 'Flores', 'M', '1990-03-22 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104530', 'Fernandez', 'Rosario', 'Mercado', 'F', '1962-10-10 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104531', 'Castillo', 'Miguel', 'Navarro', 'M', '1987-08-08 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104532', 'Torres', 'Carmelita', 'Reyes', 'F', '1971-05-01 00:00:00', 'M', '1425 Oroquieta St.', 'Brgy. 310', '1003', '1425 Oroquieta St., Sta. Cruz, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104540', 'Pascual', 'Gloria', 'Santiago', 'F', '1944-08-15 00:00:00', 'W', NULL, NULL, NULL, '77 Masangkay St., Binondo, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104533', 'Navarro', 'Danilo', 'Cruz', 'M', '1968-02-09 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'C-MERALCO');
INSERT INTO patient_data.tbmaster VALUES ('00104534', 'Mercado', 'Erlinda', 'Santos', 'F', '1979-11-30 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'EMP-MED');
INSERT INTO patient_data.tbmaster VALUES ('00104561', 'Navarro', 'Lourdes', 'Salazar', 'F', '1948-03-15 00:00:00', 'M', NULL, NULL, NULL, 'Sampaloc, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104562', 'Salazar', 'Ernesto', 'Padilla', 'M', '1969-03-15 00:00:00', 'M', NULL, NULL, NULL, 'Sampaloc, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104563', 'Pascual', 'Herminia', 'Lopez', 'F', '1957-03-15 00:00:00', 'M', NULL, NULL, NULL, 'Sampaloc, Manila', NULL, NULL, NULL);
INSERT INTO patient_data.tbmaster VALUES ('00104535', 'Salazar', 'Ricardo', 'Dizon', 'M', '1983-04-17 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'EMP-RF');
INSERT INTO patient_data.tbmaster VALUES ('00104536', 'Pascual', 'Gloria', 'Medina', 'F', '1974-09-02 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'C-PRC');


--
-- Data for Name: tbopdnumber; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbopdnumber VALUES (26009001);


--
-- Data for Name: tboutpatient; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tboutpatient VALUES ('26002001B', '00104529', '2026-12-14 08:05:00', '00104529', NULL, 'D0031', 'ER', NULL, 0, 0, 0, '3002');
INSERT INTO patient_data.tboutpatient VALUES ('26002002B', '00104530', '2026-12-09 13:00:00', 'C-MERALCO', NULL, 'D0012', 'ER', -1, 1, 0, 0, '3002');
INSERT INTO patient_data.tboutpatient VALUES ('26002003B', '00104532', '2026-12-10 10:30:00', 'HMO-INTEL', NULL, 'D0045', 'OR', 1, 0, 0, 0, '3002');
INSERT INTO patient_data.tboutpatient VALUES ('26002004B', '00104523', '2026-12-08 15:20:00', 'C-SMC', NULL, 'D0007', 'DR', NULL, 1, 0, 0, '3002');
INSERT INTO patient_data.tboutpatient VALUES ('26002005B', '00104524', '2026-12-04 09:00:00', 'HMO-MAXI', NULL, 'D0031', 'RR', 0, 0, 1, 1, '3002');
INSERT INTO patient_data.tboutpatient VALUES ('26002006B', '00104531', '2026-12-14 07:45:00', 'EMP-RF', 'C', 'D0012', 'ER', NULL, 0, 0, 0, '1001');


--
-- Data for Name: tbpatient; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbpatient VALUES ('26001001', '00104521', '2026-12-11 14:20:00', '2W', '201-A', 'D0012', 'HMO-MAXI', NULL, NULL, NULL, 1, 0, 0, 'Executive Check-Up Package A');
INSERT INTO patient_data.tbpatient VALUES ('26001002', '00104522', '2026-12-09 09:05:00', '3E', '305', 'D0031', NULL, '2026-12-14 08:30:00', NULL, NULL, 0, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001003', '00104523', '2026-12-06 22:40:00', '2W', '210-B', 'D0012', 'C-PRC', '2026-12-13 10:00:00', '2026-12-13 11:15:00', -1, 1, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001004', '00104524', '2026-12-08 07:10:00', '3E', '312', 'D0045', NULL, '2026-12-12 09:00:00', '2026-12-12 10:30:00', 0, 0, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001005', '00104525', '2026-12-10 01:35:00', 'ICU', 'ICU-3', 'D0007', 'C-SMC', NULL, NULL, NULL, 0, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001006', '00104526', '2026-12-12 16:00:00', '2W', '204', 'D0031', NULL, NULL, NULL, NULL, 1, 1, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001007', '00104527', '2026-12-07 11:45:00', '3E', '301', 'D0045', NULL, NULL, NULL, NULL, 1, 0, 1, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001008', '00104528', '2026-12-05 18:00:00', '2W', '215', 'D0007', 'HMO-INTEL', '2026-12-11 09:00:00', '2026-12-11 13:00:00', 1, 0, 0, 0, 'Maternity Package');
INSERT INTO patient_data.tbpatient VALUES ('26001009', '00104540', '2026-12-10 19:30:00', '3E', '312', 'D0045', NULL, '2026-12-14 07:50:00', '2026-12-14 09:30:00', 1, 1, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001021', '00104561', '2026-12-10 09:30:00', '4P', '402', 'D0012', NULL, NULL, NULL, NULL, 0, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001022', '00104562', '2026-12-12 09:30:00', 'ICU', 'ICU-5', 'D0007', NULL, NULL, NULL, NULL, 0, 0, 0, NULL);
INSERT INTO patient_data.tbpatient VALUES ('26001023', '00104563', '2026-12-11 09:30:00', '2W', '204', 'D0031', NULL, NULL, NULL, NULL, 0, 0, 0, NULL);


--
-- Data for Name: tbpatient2; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbpatient2 VALUES ('26001001', 1, 0);
INSERT INTO patient_data.tbpatient2 VALUES ('26001007', 0, 1);


--
-- Data for Name: tbpatientguarantor; Type: TABLE DATA; Schema: patient_data; Owner: -
--

INSERT INTO patient_data.tbpatientguarantor VALUES ('26001001', 4, 'Maxicare Healthcare Corp.');
INSERT INTO patient_data.tbpatientguarantor VALUES ('26002003B', 4, 'Intellicare');
INSERT INTO patient_data.tbpatientguarantor VALUES ('26001002', 1, 'Maria Clara B. Reyes');
INSERT INTO patient_data.tbpatientguarantor VALUES ('26002004B', 3, 'St. Michael Insurance');


--
-- Data for Name: tbdischargenotice; Type: TABLE DATA; Schema: station; Owner: -
--

INSERT INTO station.tbdischargenotice VALUES ('26001003', 'PH', '2026-12-12 08:00:00', '2026-12-12 07:30:00', 'Lorna B. Pascual, RN', 'May go home after rounds.', '2026-12-12 09:10:00', '2001', 'No pending medicines.');
INSERT INTO station.tbdischargenotice VALUES ('26001005', 'PH', '2026-12-13 15:00:00', '2026-12-13 14:30:00', 'Gina T. Soriano, RN', 'Transfer to another hospital.', '2026-12-13 16:05:00', '2001', 'Medicines returned.');
INSERT INTO station.tbdischargenotice VALUES ('26001001', 'PH', '2026-12-14 09:00:00', '2026-12-14 08:45:00', 'Lorna B. Pascual, RN', 'For discharge this afternoon.', NULL, NULL, NULL);
INSERT INTO station.tbdischargenotice VALUES ('26001004', 'PH', '2026-12-14 07:50:00', '2026-12-14 07:20:00', 'Gina T. Soriano, RN', 'Home medicines explained to the daughter.', NULL, NULL, NULL);


--
-- Data for Name: tbnursecommunicationfile; Type: TABLE DATA; Schema: station; Owner: -
--

INSERT INTO station.tbnursecommunicationfile VALUES ('R2600001', '26001001', '00104521', 'AMOX500', 0, 'TID', 21, 262.5000, 'After meals', '2026-12-14 09:40:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600002', '26001001', '00104521', 'SALB25', 0, 'Q6H', 4, 76.0000, '', '2026-12-14 09:42:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 1, ' ', NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600003', '26002002B', '00104530', 'LOSA50', 0, 'OD', 30, 397.5000, '', '2026-12-14 10:05:00', 'N221', 'ER', '20', 'PH', 'O', 'D0012', 0, '', NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600004', '26001003', '00104523', 'PARA500', 0, 'PRN', 10, 22.5000, '', '2026-12-12 13:00:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, 'P', NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600011', '26001007', '00104527', 'CEFT1G', 0, 'OD', 1, 128.0000, '', '2026-12-14 07:05:00', 'N305', '3E', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600012', '26001007', '00104527', 'METF500', 0, 'BID', 14, 70.0000, 'With meals', '2026-12-14 07:06:00', 'N305', '3E', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600013', '26001006', '00104526', 'SALB25', 0, 'Q6H', 4, 76.0000, 'For nebulization', '2026-12-14 08:12:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 1, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600014', '26001002', '00104522', 'PARA500', 0, 'PRN', 10, 22.5000, '', '2026-12-14 07:55:00', 'N305', '3E', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600015', '26002001B', '00104529', 'PARA500', 0, 'PRN', 6, 13.5000, 'Fever 39.1', '2026-12-14 08:15:00', 'N221', 'ER', '20', 'PH', 'O', 'D0012', 1, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600016', '26002003B', '00104532', 'CIPR500', 0, 'BID', 14, 199.5000, '', '2026-12-14 08:50:00', 'N710', 'OR', '20', 'PH', 'O', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600017', '26002004B', '00104523', 'ASCO500', 0, 'OD', 30, 82.5000, '', '2026-12-14 09:35:00', 'N720', 'DR', '20', 'PH', 'O', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600021', '26001001', '00104521', '1010', 1, 'PRN', 6, 0.0000, 'Any brand', '2026-12-14 10:00:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600022', '26001001', '00104521', 'PNSS1L', 0, 'OD', 2, 190.0000, 'Keep vein open', '2026-12-14 10:02:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600023', '26001001', '00104521', 'ASCO500', 0, 'OD', 10, 30.0000, '', '2026-12-14 10:03:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600024', '26001001', '00104521', 'VITB1X', 0, 'OD', 10, 0.0000, '', '2026-12-14 10:04:00', 'N104', '2W', '20', 'PH', 'I', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600025', '26001005', '00104525', 'MERO1G', 0, 'Q8H', 3, 4050.0000, 'Start after culture', '2026-12-14 09:40:00', 'N401', 'ICU', '20', 'PH', 'I', 'D0007', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600026', '26001005', '00104525', 'CEFU750', 0, 'Q8H', 3, 555.0000, '', '2026-12-14 09:41:00', 'N401', 'ICU', '20', 'PH', 'I', 'D0007', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600027', '26001005', '00104525', 'D5LR1L', 0, 'OD', 1, 110.0000, '', '2026-12-14 09:42:00', 'N401', 'ICU', '20', 'PH', 'I', 'D0007', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600028', '26001005', '00104525', '1031', 1, 'Q6H', 4, 0.0000, 'Nebulize', '2026-12-14 09:43:00', 'N401', 'ICU', '20', 'PH', 'I', 'D0007', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600029', '26001005', '00104525', 'Zinc20s', 0, 'OD', 1, 88.0000, '', '2026-12-14 09:44:00', 'N401', 'ICU', '20', 'PH', 'I', 'D0007', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600031', '26002001B', '00104529', '1001', 1, 'TID', 21, 0.0000, '', '2026-12-14 08:20:00', 'N221', 'ER', '20', 'PH', 'O', 'D0031', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600032', '26002001B', '00104529', 'CEFU750', 0, 'STAT', 1, 172.5000, '', '2026-12-14 08:21:00', 'N221', 'ER', '20', 'PH', 'O', 'D0031', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600033', '26002001B', '00104529', 'PNSS1L', 0, 'OD', 1, 95.0000, '', '2026-12-14 08:22:00', 'N221', 'ER', '20', 'PH', 'O', 'D0012', 0, NULL, NULL, NULL);
INSERT INTO station.tbnursecommunicationfile VALUES ('R2600034', '26002004B', '00104523', 'AMLO5', 0, 'OD', 30, 240.0000, 'Maintenance', '2026-12-14 09:36:00', 'N720', 'DR', '20', 'PH', 'O', 'D0007', 0, NULL, NULL, NULL);


--
-- Data for Name: tbnursehomemeds; Type: TABLE DATA; Schema: station; Owner: -
--

INSERT INTO station.tbnursehomemeds VALUES ('H2600001', '26001003', 'METF500', 'BID', 60, 300.0000, 'Take-home, 1 month', '2026-12-13 10:00:00', 'N104', 'D0012', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600011', '26001001', 'LOSA50', 'OD', 30, 420.0000, 'Take-home, 1 month', '2026-12-14 08:20:00', 'N104', 'D0012', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600012', '26002001B', 'AMOX500', 'TID', 21, 246.7500, 'Take-home, 7 days', '2026-12-14 09:05:00', 'N201', 'D0031', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600013', '26002004B', 'OMEP20', 'OD', 14, 238.0000, 'Take-home, 2 weeks', '2026-12-11 15:40:00', 'N201', 'D0007', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600021', '26001004', 'AMLO5', 'OD', 30, 255.0000, 'Take-home, 1 month', '2026-12-14 07:50:00', 'N305', 'D0045', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600022', '26001004', 'METF500', 'BID', 60, 300.0000, 'Take-home, 1 month', '2026-12-14 07:52:00', 'N305', 'D0045', NULL, NULL, NULL, NULL);
INSERT INTO station.tbnursehomemeds VALUES ('H2600023', '26001004', '20501', 'BID', 14, 133.0000, 'Take-home, 7 days', '2026-12-14 07:55:00', 'N305', 'D0045', NULL, NULL, NULL, NULL);


--
-- Data for Name: tbnurseunitdose; Type: TABLE DATA; Schema: station; Owner: -
--

INSERT INTO station.tbnurseunitdose VALUES ('U2600001', '26001001', 'OMEP20', 'OD', 1, 18.0000, 'Per doctor''s order', '2W', '2026-12-12 08:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600002', '26001007', 'CEFT1G', 'OD', 1, 128.0000, 'Per doctor''s order', '3E', '2026-12-08 09:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600003', '26001007', 'METF500', 'BID', 2, 10.0000, 'Per doctor''s order', '3E', '2026-12-08 09:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600004', '26001006', 'AMLO5', 'OD', 1, 8.0000, 'Per doctor''s order', '2W', '2026-12-13 14:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600005', '26001002', 'LOSA50', 'OD', 1, 13.2500, 'Per doctor''s order', '3E', '2026-12-10 08:00:00', 'Gina T. Soriano, RN', 'R', '2026-12-13 09:00:00', '1001');
INSERT INTO station.tbnurseunitdose VALUES ('U2600006', '26001004', 'AMLO5', 'OD', 1, 8.0000, 'Per doctor''s order', '3E', '2026-12-09 08:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600101', '26001021', 'AMLO5', 'OD', 1, 8.5000, 'Hold if BP below 100/60', '4P', '2026-12-11 09:00:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600102', '26001021', 'METF500', 'BID', 2, 10.0000, 'With meals', '4P', '2026-12-11 09:01:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600103', '26001021', 'OMEP20', 'OD', 1, 18.0000, 'Before breakfast', '4P', '2026-12-11 09:02:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600104', '26001021', 'CEFT1G', 'OD', 1, 128.0000, 'IV, 30 minutes', '4P', '2026-12-11 09:03:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600105', '26001021', 'ASA80', 'OD', 1, 1.7500, '', '4P', '2026-12-11 09:04:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600106', '26001022', 'SALB25', 'Q6H', 4, 76.0000, 'For nebulization', 'ICU', '2026-12-12 10:05:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600107', '26001022', 'MERO1G', 'Q8H', 3, 4050.0000, 'IV drip over 1 hour', 'ICU', '2026-12-12 10:06:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600108', '26001022', 'PARA500', 'PRN', 2, 4.5000, 'For fever above 38.5', 'ICU', '2026-12-12 10:07:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600109', '26001022', 'LOSA50', 'OD', 1, 14.0000, '', 'ICU', '2026-12-12 10:08:00', 'Gina T. Soriano, RN', 'R', '2026-12-13 16:00:00', 'N305');
INSERT INTO station.tbnurseunitdose VALUES ('U2600110', '26001023', 'AMOX500', 'TID', 3, 37.5000, 'For 7 days', '2W', '2026-12-13 07:09:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600111', '26001023', 'ASCO500', 'OD', 1, 3.0000, '', '2W', '2026-12-13 07:10:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);
INSERT INTO station.tbnurseunitdose VALUES ('U2600112', '26001023', 'LOSA50', 'OD', 1, 14.0000, '', '2W', '2026-12-13 07:11:00', 'Gina T. Soriano, RN', NULL, NULL, NULL);


--
-- Name: tbassessmentnum_assessmentnumid_seq; Type: SEQUENCE SET; Schema: billing; Owner: -
--

SELECT pg_catalog.setval('billing.tbassessmentnum_assessmentnumid_seq', 1, true);


--
-- Name: tbcashassessment_assessmentlineid_seq; Type: SEQUENCE SET; Schema: billing; Owner: -
--

SELECT pg_catalog.setval('billing.tbcashassessment_assessmentlineid_seq', 10, true);


--
-- Name: tbcashcreditadvise_creditadviseid_seq; Type: SEQUENCE SET; Schema: billing; Owner: -
--

SELECT pg_catalog.setval('billing.tbcashcreditadvise_creditadviseid_seq', 1, false);


--
-- Name: tbhospitalinfo_hospitalinfoid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbhospitalinfo_hospitalinfoid_seq', 1, true);


--
-- Name: tbinvstockcard_stockcardid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbinvstockcard_stockcardid_seq', 31, true);


--
-- Name: tbpharmacashprint_printid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmacashprint_printid_seq', 1, false);


--
-- Name: tbpharmacashstockcard_cashlineid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmacashstockcard_cashlineid_seq', 5, true);


--
-- Name: tbpharmachargeprint_printid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmachargeprint_printid_seq', 1, false);


--
-- Name: tbpharmachargeprintdump_printid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmachargeprintdump_printid_seq', 1, false);


--
-- Name: tbpharmachoicelog_choicelogid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmachoicelog_choicelogid_seq', 1, false);


--
-- Name: tbpharmacmprint_printid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmacmprint_printid_seq', 1, false);


--
-- Name: tbpharmacommunication_communicationid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmacommunication_communicationid_seq', 5, true);


--
-- Name: tbpharmacompanymeds_companymedsid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmacompanymeds_companymedsid_seq', 1, false);


--
-- Name: tbpharmaincomesummary_summarylineid_seq; Type: SEQUENCE SET; Schema: inventory; Owner: -
--

SELECT pg_catalog.setval('inventory.tbpharmaincomesummary_summarylineid_seq', 1, false);


--
-- Name: tbhospitalinfo_hospitalinfoid_seq; Type: SEQUENCE SET; Schema: patient_data; Owner: -
--

SELECT pg_catalog.setval('patient_data.tbhospitalinfo_hospitalinfoid_seq', 1, true);


--
-- Name: tbassessmentnum tbassessmentnum_pkey; Type: CONSTRAINT; Schema: billing; Owner: -
--

ALTER TABLE ONLY billing.tbassessmentnum
    ADD CONSTRAINT tbassessmentnum_pkey PRIMARY KEY (assessmentnumid);


--
-- Name: tbcashassessment tbcashassessment_pkey; Type: CONSTRAINT; Schema: billing; Owner: -
--

ALTER TABLE ONLY billing.tbcashassessment
    ADD CONSTRAINT tbcashassessment_pkey PRIMARY KEY (assessmentlineid);


--
-- Name: tbcashcreditadvise tbcashcreditadvise_pkey; Type: CONSTRAINT; Schema: billing; Owner: -
--

ALTER TABLE ONLY billing.tbcashcreditadvise
    ADD CONSTRAINT tbcashcreditadvise_pkey PRIMARY KEY (creditadviseid);


--
-- Name: tbcobusinessclass tbcobusinessclass_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcobusinessclass
    ADD CONSTRAINT tbcobusinessclass_pkey PRIMARY KEY (code);


--
-- Name: tbcocompany tbcocompany_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcocompany
    ADD CONSTRAINT tbcocompany_pkey PRIMARY KEY (accountnum);


--
-- Name: tbcodoctor tbcodoctor_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcodoctor
    ADD CONSTRAINT tbcodoctor_pkey PRIMARY KEY (doctorid);


--
-- Name: tbcodosage tbcodosage_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcodosage
    ADD CONSTRAINT tbcodosage_pkey PRIMARY KEY (dosageid);


--
-- Name: tbcoemployee tbcoemployee_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcoemployee
    ADD CONSTRAINT tbcoemployee_pkey PRIMARY KEY (employeeid);


--
-- Name: tbcorevenuecode tbcorevenuecode_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcorevenuecode
    ADD CONSTRAINT tbcorevenuecode_pkey PRIMARY KEY (revenueid);


--
-- Name: tbcoroom tbcoroom_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcoroom
    ADD CONSTRAINT tbcoroom_pkey PRIMARY KEY (roomid);


--
-- Name: tbcoroomclass tbcoroomclass_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcoroomclass
    ADD CONSTRAINT tbcoroomclass_pkey PRIMARY KEY (roomclass);


--
-- Name: tbcostation tbcostation_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcostation
    ADD CONSTRAINT tbcostation_pkey PRIMARY KEY (stationid);


--
-- Name: tbcosupplier tbcosupplier_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbcosupplier
    ADD CONSTRAINT tbcosupplier_pkey PRIMARY KEY (supplierid);


--
-- Name: tbdbimage tbdbimage_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbdbimage
    ADD CONSTRAINT tbdbimage_pkey PRIMARY KEY (idkey, fieldname);


--
-- Name: tbpharmadispenser tbpharmadispenser_pkey; Type: CONSTRAINT; Schema: build_file; Owner: -
--

ALTER TABLE ONLY build_file.tbpharmadispenser
    ADD CONSTRAINT tbpharmadispenser_pkey PRIMARY KEY (code);


--
-- Name: tbchargeslipterminal tbchargeslipterminal_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbchargeslipterminal
    ADD CONSTRAINT tbchargeslipterminal_pkey PRIMARY KEY (userid);


--
-- Name: tbhospitalinfo tbhospitalinfo_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbhospitalinfo
    ADD CONSTRAINT tbhospitalinfo_pkey PRIMARY KEY (hospitalinfoid);


--
-- Name: tbinvent tbinvent_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvent
    ADD CONSTRAINT tbinvent_pkey PRIMARY KEY (itemid, locationid);


--
-- Name: tbinvgeneric tbinvgeneric_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvgeneric
    ADD CONSTRAINT tbinvgeneric_pkey PRIMARY KEY (genericid);


--
-- Name: tbinvmaster tbinvmaster_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvmaster
    ADD CONSTRAINT tbinvmaster_pkey PRIMARY KEY (itemid);


--
-- Name: tbinvprescription tbinvprescription_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvprescription
    ADD CONSTRAINT tbinvprescription_pkey PRIMARY KEY (requestnum);


--
-- Name: tbinvprescriptionorders tbinvprescriptionorders_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvprescriptionorders
    ADD CONSTRAINT tbinvprescriptionorders_pkey PRIMARY KEY (idnum);


--
-- Name: tbinvstockcard tbinvstockcard_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbinvstockcard
    ADD CONSTRAINT tbinvstockcard_pkey PRIMARY KEY (stockcardid);


--
-- Name: tbpharmacarditem tbpharmacarditem_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacarditem
    ADD CONSTRAINT tbpharmacarditem_pkey PRIMARY KEY (cardtypeid, itemid);


--
-- Name: tbpharmacardmaster tbpharmacardmaster_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacardmaster
    ADD CONSTRAINT tbpharmacardmaster_pkey PRIMARY KEY (cardnum, cardtypeid);


--
-- Name: tbpharmacardtype tbpharmacardtype_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacardtype
    ADD CONSTRAINT tbpharmacardtype_pkey PRIMARY KEY (cardtypeid);


--
-- Name: tbpharmacashprint tbpharmacashprint_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacashprint
    ADD CONSTRAINT tbpharmacashprint_pkey PRIMARY KEY (printid);


--
-- Name: tbpharmacashstockcard tbpharmacashstockcard_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacashstockcard
    ADD CONSTRAINT tbpharmacashstockcard_pkey PRIMARY KEY (cashlineid);


--
-- Name: tbpharmachargeprint tbpharmachargeprint_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmachargeprint
    ADD CONSTRAINT tbpharmachargeprint_pkey PRIMARY KEY (printid);


--
-- Name: tbpharmachargeprintdump tbpharmachargeprintdump_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmachargeprintdump
    ADD CONSTRAINT tbpharmachargeprintdump_pkey PRIMARY KEY (printid);


--
-- Name: tbpharmachoicelog tbpharmachoicelog_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmachoicelog
    ADD CONSTRAINT tbpharmachoicelog_pkey PRIMARY KEY (choicelogid);


--
-- Name: tbpharmacmprint tbpharmacmprint_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacmprint
    ADD CONSTRAINT tbpharmacmprint_pkey PRIMARY KEY (printid);


--
-- Name: tbpharmacommunication tbpharmacommunication_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacommunication
    ADD CONSTRAINT tbpharmacommunication_pkey PRIMARY KEY (communicationid);


--
-- Name: tbpharmacompanymeds tbpharmacompanymeds_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacompanymeds
    ADD CONSTRAINT tbpharmacompanymeds_pkey PRIMARY KEY (companymedsid);


--
-- Name: tbpharmacomputerlocation tbpharmacomputerlocation_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacomputerlocation
    ADD CONSTRAINT tbpharmacomputerlocation_pkey PRIMARY KEY (hostid);


--
-- Name: tbpharmacounter tbpharmacounter_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacounter
    ADD CONSTRAINT tbpharmacounter_pkey PRIMARY KEY (countername);


--
-- Name: tbpharmacounterprice tbpharmacounterprice_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmacounterprice
    ADD CONSTRAINT tbpharmacounterprice_pkey PRIMARY KEY (itemid);


--
-- Name: tbpharmaincomesummary tbpharmaincomesummary_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmaincomesummary
    ADD CONSTRAINT tbpharmaincomesummary_pkey PRIMARY KEY (summarylineid);


--
-- Name: tbpharmamarkupgroup tbpharmamarkupgroup_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmamarkupgroup
    ADD CONSTRAINT tbpharmamarkupgroup_pkey PRIMARY KEY (markupgroupid);


--
-- Name: tbpharmamedicaretype tbpharmamedicaretype_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmamedicaretype
    ADD CONSTRAINT tbpharmamedicaretype_pkey PRIMARY KEY (medicaretype);


--
-- Name: tbpharmapackagerequest tbpharmapackagerequest_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmapackagerequest
    ADD CONSTRAINT tbpharmapackagerequest_pkey PRIMARY KEY (chargeslip);


--
-- Name: tbpharmapackagerequestdetail tbpharmapackagerequestdetail_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmapackagerequestdetail
    ADD CONSTRAINT tbpharmapackagerequestdetail_pkey PRIMARY KEY (chargeslip, itemid);


--
-- Name: tbpharmarx tbpharmarx_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmarx
    ADD CONSTRAINT tbpharmarx_pkey PRIMARY KEY (idnum);


--
-- Name: tbpharmaswitch tbpharmaswitch_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmaswitch
    ADD CONSTRAINT tbpharmaswitch_pkey PRIMARY KEY (idkey);


--
-- Name: tbpharmausersettings tbpharmausersettings_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbpharmausersettings
    ADD CONSTRAINT tbpharmausersettings_pkey PRIMARY KEY (employeeid);


--
-- Name: tbsaveoutcome tbsaveoutcome_pkey; Type: CONSTRAINT; Schema: inventory; Owner: -
--

ALTER TABLE ONLY inventory.tbsaveoutcome
    ADD CONSTRAINT tbsaveoutcome_pkey PRIMARY KEY (token);


--
-- Name: pharmacy_password_attempts pharmacy_password_attempts_pkey; Type: CONSTRAINT; Schema: password; Owner: -
--

ALTER TABLE ONLY password.pharmacy_password_attempts
    ADD CONSTRAINT pharmacy_password_attempts_pkey PRIMARY KEY (attempt);


--
-- Name: pharmacy_password_failures pharmacy_password_failures_pkey; Type: CONSTRAINT; Schema: password; Owner: -
--

ALTER TABLE ONLY password.pharmacy_password_failures
    ADD CONSTRAINT pharmacy_password_failures_pkey PRIMARY KEY (employee);


--
-- Name: tbpasswordmain tbpasswordmain_pkey; Type: CONSTRAINT; Schema: password; Owner: -
--

ALTER TABLE ONLY password.tbpasswordmain
    ADD CONSTRAINT tbpasswordmain_pkey PRIMARY KEY (employeeid, departmentid);


--
-- Name: tbhospitalinfo tbhospitalinfo_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tbhospitalinfo
    ADD CONSTRAINT tbhospitalinfo_pkey PRIMARY KEY (hospitalinfoid);


--
-- Name: tbmaster tbmaster_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tbmaster
    ADD CONSTRAINT tbmaster_pkey PRIMARY KEY (hospnum);


--
-- Name: tboutpatient tboutpatient_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tboutpatient
    ADD CONSTRAINT tboutpatient_pkey PRIMARY KEY (idnum);


--
-- Name: tbpatient2 tbpatient2_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tbpatient2
    ADD CONSTRAINT tbpatient2_pkey PRIMARY KEY (idnum);


--
-- Name: tbpatient tbpatient_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tbpatient
    ADD CONSTRAINT tbpatient_pkey PRIMARY KEY (idnum);


--
-- Name: tbpatientguarantor tbpatientguarantor_pkey; Type: CONSTRAINT; Schema: patient_data; Owner: -
--

ALTER TABLE ONLY patient_data.tbpatientguarantor
    ADD CONSTRAINT tbpatientguarantor_pkey PRIMARY KEY (idnum);


--
-- Name: tbdischargenotice tbdischargenotice_pkey; Type: CONSTRAINT; Schema: station; Owner: -
--

ALTER TABLE ONLY station.tbdischargenotice
    ADD CONSTRAINT tbdischargenotice_pkey PRIMARY KEY (idnum, departmentid);


--
-- Name: tbnursecommunicationfile tbnursecommunicationfile_pkey; Type: CONSTRAINT; Schema: station; Owner: -
--

ALTER TABLE ONLY station.tbnursecommunicationfile
    ADD CONSTRAINT tbnursecommunicationfile_pkey PRIMARY KEY (requestnum);


--
-- Name: tbnursehomemeds tbnursehomemeds_pkey; Type: CONSTRAINT; Schema: station; Owner: -
--

ALTER TABLE ONLY station.tbnursehomemeds
    ADD CONSTRAINT tbnursehomemeds_pkey PRIMARY KEY (requestnum);


--
-- Name: tbnurseunitdose tbnurseunitdose_pkey; Type: CONSTRAINT; Schema: station; Owner: -
--

ALTER TABLE ONLY station.tbnurseunitdose
    ADD CONSTRAINT tbnurseunitdose_pkey PRIMARY KEY (ordernum);


--
-- Name: ix_tbcashassessment_1; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_1 ON billing.tbcashassessment USING btree (refnum, revenueid);


--
-- Name: ix_tbcashassessment_2; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_2 ON billing.tbcashassessment USING btree (cardnum, itemid, assessdate);


--
-- Name: ix_tbcashassessment_3; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_3 ON billing.tbcashassessment USING btree (revenueid, assessdate);


--
-- Name: ix_tbcashassessment_4; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_4 ON billing.tbcashassessment USING btree (revenueid, paiddate);


--
-- Name: ix_tbcashassessment_5; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_5 ON billing.tbcashassessment USING btree (ornumber);


--
-- Name: ix_tbcashassessment_6; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_6 ON billing.tbcashassessment USING btree (revenueid, revokedate);


--
-- Name: ix_tbcashassessment_7; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashassessment_7 ON billing.tbcashassessment USING btree (revenueid, assessdate) WHERE (paiddate IS NULL);


--
-- Name: ix_tbcashcommunication_1; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashcommunication_1 ON billing.tbcashcommunication USING btree (refnum);


--
-- Name: ix_tbcashcreditadvise_1; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashcreditadvise_1 ON billing.tbcashcreditadvise USING btree (ornumber, adviseno);


--
-- Name: ix_tbcashcreditadvise_2; Type: INDEX; Schema: billing; Owner: -
--

CREATE INDEX ix_tbcashcreditadvise_2 ON billing.tbcashcreditadvise USING btree (adviseno);


--
-- Name: ix_tbcobusinessclass_code_code; Type: INDEX; Schema: build_file; Owner: -
--

CREATE UNIQUE INDEX ix_tbcobusinessclass_code_code ON build_file.tbcobusinessclass USING btree (upper(rtrim((code)::text)));


--
-- Name: ix_tbcocompany_1; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbcocompany_1 ON build_file.tbcocompany USING btree (company);


--
-- Name: ix_tbcodoctor_2; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbcodoctor_2 ON build_file.tbcodoctor USING btree (lastname, firstname);


--
-- Name: ix_tbcodoctor_doctorid_code; Type: INDEX; Schema: build_file; Owner: -
--

CREATE UNIQUE INDEX ix_tbcodoctor_doctorid_code ON build_file.tbcodoctor USING btree (upper(rtrim((doctorid)::text)));


--
-- Name: ix_tbcodosage_dosageid_code; Type: INDEX; Schema: build_file; Owner: -
--

CREATE UNIQUE INDEX ix_tbcodosage_dosageid_code ON build_file.tbcodosage USING btree (upper(rtrim((dosageid)::text)));


--
-- Name: ix_tbcoemployee_1; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbcoemployee_1 ON build_file.tbcoemployee USING btree (hospnum);


--
-- Name: ix_tbcoemployee_lastname_prefix; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbcoemployee_lastname_prefix ON build_file.tbcoemployee USING btree (upper((lastname)::text) COLLATE "C");


--
-- Name: ix_tbcoroom_1; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbcoroom_1 ON build_file.tbcoroom USING btree (stationid);


--
-- Name: ix_tbpharmadispenser_2; Type: INDEX; Schema: build_file; Owner: -
--

CREATE INDEX ix_tbpharmadispenser_2 ON build_file.tbpharmadispenser USING btree (dispensername);


--
-- Name: ix_tbpharmadispenser_code_code; Type: INDEX; Schema: build_file; Owner: -
--

CREATE UNIQUE INDEX ix_tbpharmadispenser_code_code ON build_file.tbpharmadispenser USING btree (upper(rtrim((code)::text)));


--
-- Name: ix_tbchargeslipterminal_userid_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE UNIQUE INDEX ix_tbchargeslipterminal_userid_code ON inventory.tbchargeslipterminal USING btree (upper(rtrim((userid)::text)));


--
-- Name: ix_tbinvgeneric_genericid_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvgeneric_genericid_prefix ON inventory.tbinvgeneric USING btree (upper((genericid)::text) COLLATE "C");


--
-- Name: ix_tbinvgeneric_genericname_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvgeneric_genericname_prefix ON inventory.tbinvgeneric USING btree (upper((genericname)::text) COLLATE "C");


--
-- Name: ix_tbinvmaster_barcode_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvmaster_barcode_code ON inventory.tbinvmaster USING btree (upper(rtrim((barcode)::text)));


--
-- Name: ix_tbinvmaster_genericid_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvmaster_genericid_code ON inventory.tbinvmaster USING btree (upper(rtrim((genericid)::text)));


--
-- Name: ix_tbinvmaster_itemid_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE UNIQUE INDEX ix_tbinvmaster_itemid_code ON inventory.tbinvmaster USING btree (upper(rtrim((itemid)::text)));


--
-- Name: ix_tbinvmaster_itemid_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvmaster_itemid_prefix ON inventory.tbinvmaster USING btree (upper((itemid)::text) COLLATE "C");


--
-- Name: ix_tbinvmaster_itemname_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvmaster_itemname_prefix ON inventory.tbinvmaster USING btree (upper((itemname)::text) COLLATE "C", description);


--
-- Name: ix_tbinvprescription_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvprescription_1 ON inventory.tbinvprescription USING btree (departmentid, kind, recordstatus);


--
-- Name: ix_tbinvprescription_2; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvprescription_2 ON inventory.tbinvprescription USING btree (idnum);


--
-- Name: ix_tbinvstockcard_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvstockcard_1 ON inventory.tbinvstockcard USING btree (refnum, itemid);


--
-- Name: ix_tbinvstockcard_2; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvstockcard_2 ON inventory.tbinvstockcard USING btree (creditmemonum);


--
-- Name: ix_tbinvstockcard_3; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvstockcard_3 ON inventory.tbinvstockcard USING btree (idnum, itemid, transdate);


--
-- Name: ix_tbinvstockcard_4; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvstockcard_4 ON inventory.tbinvstockcard USING btree (accountnum, transdate);


--
-- Name: ix_tbinvstockcard_5; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbinvstockcard_5 ON inventory.tbinvstockcard USING btree (transdate);


--
-- Name: ix_tbpharmacardmaster_cardnum_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE UNIQUE INDEX ix_tbpharmacardmaster_cardnum_code ON inventory.tbpharmacardmaster USING btree (upper(rtrim((cardnum)::text)), cardtypeid);


--
-- Name: ix_tbpharmacardmaster_lastname_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacardmaster_lastname_prefix ON inventory.tbpharmacardmaster USING btree (upper((lastname)::text) COLLATE "C");


--
-- Name: ix_tbpharmacashprint_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacashprint_1 ON inventory.tbpharmacashprint USING btree (hostid);


--
-- Name: ix_tbpharmacashstockcard_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacashstockcard_1 ON inventory.tbpharmacashstockcard USING btree (cislip);


--
-- Name: ix_tbpharmacashstockcard_3; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacashstockcard_3 ON inventory.tbpharmacashstockcard USING btree (transdate);


--
-- Name: ix_tbpharmacashstockcard_patientname_prefix; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacashstockcard_patientname_prefix ON inventory.tbpharmacashstockcard USING btree (upper((patientname)::text) COLLATE "C", transdate, cislip, itemid);


--
-- Name: ix_tbpharmachargeprint_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmachargeprint_1 ON inventory.tbpharmachargeprint USING btree (refnum, idnum, userid, hostid);


--
-- Name: ix_tbpharmachargeprintdump_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmachargeprintdump_1 ON inventory.tbpharmachargeprintdump USING btree (refnum, idnum, userid, hostid);


--
-- Name: ix_tbpharmachoicelog_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmachoicelog_1 ON inventory.tbpharmachoicelog USING btree (itemid, logdate);


--
-- Name: ix_tbpharmacmprint_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacmprint_1 ON inventory.tbpharmacmprint USING btree (refnum, idnum, userid, hostid);


--
-- Name: ix_tbpharmacommunication_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacommunication_1 ON inventory.tbpharmacommunication USING btree (creditmemo, itemid);


--
-- Name: ix_tbpharmacommunication_2; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacommunication_2 ON inventory.tbpharmacommunication USING btree (returndate);


--
-- Name: ix_tbpharmacommunication_3; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacommunication_3 ON inventory.tbpharmacommunication USING btree (recordstatus);


--
-- Name: ix_tbpharmacompanymeds_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmacompanymeds_1 ON inventory.tbpharmacompanymeds USING btree (refnum);


--
-- Name: ix_tbpharmaincomesummary_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmaincomesummary_1 ON inventory.tbpharmaincomesummary USING btree (hostid, sectionorder);


--
-- Name: ix_tbpharmapackagerequest_1; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmapackagerequest_1 ON inventory.tbpharmapackagerequest USING btree (revenueid, requestdate);


--
-- Name: ix_tbpharmapackagerequest_2; Type: INDEX; Schema: inventory; Owner: -
--

CREATE INDEX ix_tbpharmapackagerequest_2 ON inventory.tbpharmapackagerequest USING btree (recordstatus);


--
-- Name: ix_tbpharmausersettings_employeeid_code; Type: INDEX; Schema: inventory; Owner: -
--

CREATE UNIQUE INDEX ix_tbpharmausersettings_employeeid_code ON inventory.tbpharmausersettings USING btree (upper(rtrim((employeeid)::text)));


--
-- Name: ix_tbpasswordmain_employeeid_code; Type: INDEX; Schema: password; Owner: -
--

CREATE UNIQUE INDEX ix_tbpasswordmain_employeeid_code ON password.tbpasswordmain USING btree (upper(rtrim((employeeid)::text)), departmentid);


--
-- Name: ix_tbmaster_2; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbmaster_2 ON patient_data.tbmaster USING btree (lastname, firstname);


--
-- Name: ix_tbmaster_firstname_prefix; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbmaster_firstname_prefix ON patient_data.tbmaster USING btree (upper((firstname)::text) COLLATE "C", lastname);


--
-- Name: ix_tbmaster_hospnum_code; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE UNIQUE INDEX ix_tbmaster_hospnum_code ON patient_data.tbmaster USING btree (upper(rtrim((hospnum)::text)));


--
-- Name: ix_tboutpatient_2; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tboutpatient_2 ON patient_data.tboutpatient USING btree (hospnum);


--
-- Name: ix_tboutpatient_3; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tboutpatient_3 ON patient_data.tboutpatient USING btree (accountnum);


--
-- Name: ix_tboutpatient_idnum_code; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE UNIQUE INDEX ix_tboutpatient_idnum_code ON patient_data.tboutpatient USING btree (upper(rtrim((idnum)::text)));


--
-- Name: ix_tbpatient_2; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_2 ON patient_data.tbpatient USING btree (hospnum);


--
-- Name: ix_tbpatient_3; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_3 ON patient_data.tbpatient USING btree (stationid);


--
-- Name: ix_tbpatient_4; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_4 ON patient_data.tbpatient USING btree (admdate);


--
-- Name: ix_tbpatient_5; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_5 ON patient_data.tbpatient USING btree (dcrdate);


--
-- Name: ix_tbpatient_6; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_6 ON patient_data.tbpatient USING btree (stationid, idnum) WHERE (dcrdate IS NULL);


--
-- Name: ix_tbpatient_7; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE INDEX ix_tbpatient_7 ON patient_data.tbpatient USING btree (hospnum) WHERE (dcrdate IS NULL);


--
-- Name: ix_tbpatient_idnum_code; Type: INDEX; Schema: patient_data; Owner: -
--

CREATE UNIQUE INDEX ix_tbpatient_idnum_code ON patient_data.tbpatient USING btree (upper(rtrim((idnum)::text)));


--
-- Name: ix_tbdischargenotice_1; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbdischargenotice_1 ON station.tbdischargenotice USING btree (departmentid, cleardate);


--
-- Name: ix_tbdischargenotice_2; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbdischargenotice_2 ON station.tbdischargenotice USING btree (noticedate);


--
-- Name: ix_tbnursecommunicationfile_1; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnursecommunicationfile_1 ON station.tbnursecommunicationfile USING btree (idnum, itemid);


--
-- Name: ix_tbnursecommunicationfile_2; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnursecommunicationfile_2 ON station.tbnursecommunicationfile USING btree (departmentid, recordstatus);


--
-- Name: ix_tbnursecommunicationfile_3; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnursecommunicationfile_3 ON station.tbnursecommunicationfile USING btree (departmentid, stationid, idnum, isstat, requestdate, recordstatus, patienttype) WHERE (((departmentid)::text = 'PH'::text) AND ((recordstatus IS NULL) OR ((recordstatus)::text = ANY ((ARRAY[''::character varying, ' '::character varying])::text[]))) AND ((patienttype IS NULL) OR ((patienttype)::text <> 'O'::text)));


--
-- Name: ix_tbnursecommunicationfile_4; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnursecommunicationfile_4 ON station.tbnursecommunicationfile USING btree (departmentid, stationid, idnum, isstat, requestdate, recordstatus, patienttype) WHERE (((departmentid)::text = 'PH'::text) AND ((recordstatus IS NULL) OR ((recordstatus)::text = ANY ((ARRAY[''::character varying, ' '::character varying])::text[]))) AND ((patienttype IS NULL) OR ((patienttype)::text <> 'I'::text)));


--
-- Name: ix_tbnursehomemeds_1; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnursehomemeds_1 ON station.tbnursehomemeds USING btree (idnum, itemid);


--
-- Name: ix_tbnurseunitdose_1; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnurseunitdose_1 ON station.tbnurseunitdose USING btree (idnum, itemid);


--
-- Name: ix_tbnurseunitdose_2; Type: INDEX; Schema: station; Owner: -
--

CREATE INDEX ix_tbnurseunitdose_2 ON station.tbnurseunitdose USING btree (idnum, orderdate, recordstatus) WHERE ((recordstatus IS NULL) OR ((recordstatus)::text = ''::text));


--
-- Name: st_tbnursecommunicationfile_1; Type: STATISTICS; Schema: station; Owner: -
--

CREATE STATISTICS station.st_tbnursecommunicationfile_1 (mcv) ON departmentid, patienttype, recordstatus FROM station.tbnursecommunicationfile;


--
-- Name: SCHEMA billing; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA billing TO fixture_program;


--
-- Name: SCHEMA build_file; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA build_file TO fixture_program;


--
-- Name: SCHEMA inventory; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA inventory TO fixture_program;


--
-- Name: SCHEMA password; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA password TO fixture_program;


--
-- Name: SCHEMA patient_data; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA patient_data TO fixture_program;


--
-- Name: SCHEMA station; Type: ACL; Schema: -; Owner: -
--

GRANT USAGE ON SCHEMA station TO fixture_program;


--
-- Name: FUNCTION pharmacy_check_password(attempt_token text); Type: ACL; Schema: password; Owner: -
--

REVOKE ALL ON FUNCTION password.pharmacy_check_password(attempt_token text) FROM PUBLIC;
GRANT ALL ON FUNCTION password.pharmacy_check_password(attempt_token text) TO fixture_program;


--
-- Name: FUNCTION pharmacy_decipher(stored text, cipher_key text); Type: ACL; Schema: password; Owner: -
--

REVOKE ALL ON FUNCTION password.pharmacy_decipher(stored text, cipher_key text) FROM PUBLIC;


--
-- Name: FUNCTION pharmacy_password_attempt(employee text, departments text, supervisors integer, salt text, proof text, cipher_key text); Type: ACL; Schema: password; Owner: -
--

REVOKE ALL ON FUNCTION password.pharmacy_password_attempt(employee text, departments text, supervisors integer, salt text, proof text, cipher_key text) FROM PUBLIC;
GRANT ALL ON FUNCTION password.pharmacy_password_attempt(employee text, departments text, supervisors integer, salt text, proof text, cipher_key text) TO fixture_program;


--
-- Name: FUNCTION pharmacy_password_proof(salt text, secret text); Type: ACL; Schema: password; Owner: -
--

REVOKE ALL ON FUNCTION password.pharmacy_password_proof(salt text, secret text) FROM PUBLIC;


--
-- Name: TABLE tbassessmentnum; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE billing.tbassessmentnum TO fixture_program;


--
-- Name: SEQUENCE tbassessmentnum_assessmentnumid_seq; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE billing.tbassessmentnum_assessmentnumid_seq TO fixture_program;


--
-- Name: TABLE tbcashassessment; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE billing.tbcashassessment TO fixture_program;


--
-- Name: SEQUENCE tbcashassessment_assessmentlineid_seq; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE billing.tbcashassessment_assessmentlineid_seq TO fixture_program;


--
-- Name: TABLE tbcashcommunication; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE billing.tbcashcommunication TO fixture_program;


--
-- Name: TABLE tbcashcreditadvise; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE billing.tbcashcreditadvise TO fixture_program;


--
-- Name: SEQUENCE tbcashcreditadvise_creditadviseid_seq; Type: ACL; Schema: billing; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE billing.tbcashcreditadvise_creditadviseid_seq TO fixture_program;


--
-- Name: TABLE tbcobusinessclass; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcobusinessclass TO fixture_program;


--
-- Name: TABLE tbcocompany; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcocompany TO fixture_program;


--
-- Name: TABLE tbcodoctor; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcodoctor TO fixture_program;


--
-- Name: TABLE tbcodosage; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcodosage TO fixture_program;


--
-- Name: TABLE tbcoemployee; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcoemployee TO fixture_program;


--
-- Name: TABLE tbcorevenuecode; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcorevenuecode TO fixture_program;


--
-- Name: TABLE tbcoroom; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcoroom TO fixture_program;


--
-- Name: TABLE tbcoroomclass; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcoroomclass TO fixture_program;


--
-- Name: TABLE tbcostation; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcostation TO fixture_program;


--
-- Name: TABLE tbcosupplier; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbcosupplier TO fixture_program;


--
-- Name: TABLE tbdbimage; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbdbimage TO fixture_program;


--
-- Name: TABLE tbpharmadispenser; Type: ACL; Schema: build_file; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE build_file.tbpharmadispenser TO fixture_program;


--
-- Name: TABLE pharmacy_schema; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT ON TABLE inventory.pharmacy_schema TO fixture_program;


--
-- Name: TABLE tbchargeslipterminal; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbchargeslipterminal TO fixture_program;


--
-- Name: TABLE tbhospitalinfo; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbhospitalinfo TO fixture_program;


--
-- Name: SEQUENCE tbhospitalinfo_hospitalinfoid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbhospitalinfo_hospitalinfoid_seq TO fixture_program;


--
-- Name: TABLE tbinvent; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvent TO fixture_program;


--
-- Name: TABLE tbinvgeneric; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvgeneric TO fixture_program;


--
-- Name: TABLE tbinvmaster; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvmaster TO fixture_program;


--
-- Name: TABLE tbinvprescription; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvprescription TO fixture_program;


--
-- Name: TABLE tbinvprescriptionorders; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvprescriptionorders TO fixture_program;


--
-- Name: TABLE tbinvstockcard; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbinvstockcard TO fixture_program;


--
-- Name: SEQUENCE tbinvstockcard_stockcardid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbinvstockcard_stockcardid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacarditem; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacarditem TO fixture_program;


--
-- Name: TABLE tbpharmacardmaster; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacardmaster TO fixture_program;


--
-- Name: TABLE tbpharmacardtype; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacardtype TO fixture_program;


--
-- Name: TABLE tbpharmacashprint; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacashprint TO fixture_program;


--
-- Name: SEQUENCE tbpharmacashprint_printid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmacashprint_printid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacashstockcard; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacashstockcard TO fixture_program;


--
-- Name: SEQUENCE tbpharmacashstockcard_cashlineid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmacashstockcard_cashlineid_seq TO fixture_program;


--
-- Name: TABLE tbpharmachargeprint; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmachargeprint TO fixture_program;


--
-- Name: SEQUENCE tbpharmachargeprint_printid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmachargeprint_printid_seq TO fixture_program;


--
-- Name: TABLE tbpharmachargeprintdump; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmachargeprintdump TO fixture_program;


--
-- Name: SEQUENCE tbpharmachargeprintdump_printid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmachargeprintdump_printid_seq TO fixture_program;


--
-- Name: TABLE tbpharmachoicelog; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmachoicelog TO fixture_program;


--
-- Name: SEQUENCE tbpharmachoicelog_choicelogid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmachoicelog_choicelogid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacmprint; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacmprint TO fixture_program;


--
-- Name: SEQUENCE tbpharmacmprint_printid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmacmprint_printid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacolorcoding; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacolorcoding TO fixture_program;


--
-- Name: TABLE tbpharmacommunication; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacommunication TO fixture_program;


--
-- Name: SEQUENCE tbpharmacommunication_communicationid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmacommunication_communicationid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacompanymeds; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacompanymeds TO fixture_program;


--
-- Name: SEQUENCE tbpharmacompanymeds_companymedsid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmacompanymeds_companymedsid_seq TO fixture_program;


--
-- Name: TABLE tbpharmacomputerlocation; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacomputerlocation TO fixture_program;


--
-- Name: TABLE tbpharmacounter; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacounter TO fixture_program;


--
-- Name: TABLE tbpharmacounterprice; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmacounterprice TO fixture_program;


--
-- Name: TABLE tbpharmadiscounts; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmadiscounts TO fixture_program;


--
-- Name: TABLE tbpharmadiscounttype; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmadiscounttype TO fixture_program;


--
-- Name: TABLE tbpharmaincomesummary; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmaincomesummary TO fixture_program;


--
-- Name: SEQUENCE tbpharmaincomesummary_summarylineid_seq; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE inventory.tbpharmaincomesummary_summarylineid_seq TO fixture_program;


--
-- Name: TABLE tbpharmamarkupgroup; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmamarkupgroup TO fixture_program;


--
-- Name: TABLE tbpharmamaxcharges; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmamaxcharges TO fixture_program;


--
-- Name: TABLE tbpharmamedicaretype; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmamedicaretype TO fixture_program;


--
-- Name: TABLE tbpharmapackagerequest; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmapackagerequest TO fixture_program;


--
-- Name: TABLE tbpharmapackagerequestdetail; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmapackagerequestdetail TO fixture_program;


--
-- Name: TABLE tbpharmarx; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmarx TO fixture_program;


--
-- Name: TABLE tbpharmaswitch; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmaswitch TO fixture_program;


--
-- Name: TABLE tbpharmausersettings; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbpharmausersettings TO fixture_program;


--
-- Name: TABLE tbsaveoutcome; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbsaveoutcome TO fixture_program;


--
-- Name: TABLE tbshiftdesc; Type: ACL; Schema: inventory; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE inventory.tbshiftdesc TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.employeeid; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(employeeid) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.departmentid; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(departmentid) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.name; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(name) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain."position"; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT("position") ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.rights; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(rights) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.right_code1; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(right_code1) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.right_code2; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(right_code2) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: COLUMN tbpasswordmain.canusersettings; Type: ACL; Schema: password; Owner: -
--

GRANT SELECT(canusersettings) ON TABLE password.tbpasswordmain TO fixture_program;


--
-- Name: TABLE tbhospitalinfo; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbhospitalinfo TO fixture_program;


--
-- Name: SEQUENCE tbhospitalinfo_hospitalinfoid_seq; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,USAGE ON SEQUENCE patient_data.tbhospitalinfo_hospitalinfoid_seq TO fixture_program;


--
-- Name: TABLE tbmaster; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbmaster TO fixture_program;


--
-- Name: TABLE tbopdnumber; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbopdnumber TO fixture_program;


--
-- Name: TABLE tboutpatient; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tboutpatient TO fixture_program;


--
-- Name: TABLE tbpatient; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbpatient TO fixture_program;


--
-- Name: TABLE tbpatient2; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbpatient2 TO fixture_program;


--
-- Name: TABLE tbpatientguarantor; Type: ACL; Schema: patient_data; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE patient_data.tbpatientguarantor TO fixture_program;


--
-- Name: TABLE tbdischargenotice; Type: ACL; Schema: station; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE station.tbdischargenotice TO fixture_program;


--
-- Name: TABLE tbnursecommunicationfile; Type: ACL; Schema: station; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE station.tbnursecommunicationfile TO fixture_program;


--
-- Name: TABLE tbnursehomemeds; Type: ACL; Schema: station; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE station.tbnursehomemeds TO fixture_program;


--
-- Name: TABLE tbnurseunitdose; Type: ACL; Schema: station; Owner: -
--

GRANT SELECT,INSERT,DELETE,UPDATE ON TABLE station.tbnurseunitdose TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR SEQUENCES; Type: DEFAULT ACL; Schema: billing; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA billing GRANT SELECT,USAGE ON SEQUENCES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR TABLES; Type: DEFAULT ACL; Schema: billing; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA billing GRANT SELECT,INSERT,DELETE,UPDATE ON TABLES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR SEQUENCES; Type: DEFAULT ACL; Schema: build_file; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA build_file GRANT SELECT,USAGE ON SEQUENCES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR TABLES; Type: DEFAULT ACL; Schema: build_file; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA build_file GRANT SELECT,INSERT,DELETE,UPDATE ON TABLES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR SEQUENCES; Type: DEFAULT ACL; Schema: inventory; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA inventory GRANT SELECT,USAGE ON SEQUENCES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR TABLES; Type: DEFAULT ACL; Schema: inventory; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA inventory GRANT SELECT,INSERT,DELETE,UPDATE ON TABLES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR SEQUENCES; Type: DEFAULT ACL; Schema: patient_data; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA patient_data GRANT SELECT,USAGE ON SEQUENCES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR TABLES; Type: DEFAULT ACL; Schema: patient_data; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA patient_data GRANT SELECT,INSERT,DELETE,UPDATE ON TABLES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR SEQUENCES; Type: DEFAULT ACL; Schema: station; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA station GRANT SELECT,USAGE ON SEQUENCES  TO fixture_program;


--
-- Name: DEFAULT PRIVILEGES FOR TABLES; Type: DEFAULT ACL; Schema: station; Owner: -
--

ALTER DEFAULT PRIVILEGES FOR ROLE fixture_owner IN SCHEMA station GRANT SELECT,INSERT,DELETE,UPDATE ON TABLES  TO fixture_program;


--
-- PostgreSQL database dump complete
--


