#include "hospitaldb/SaveChecks.h"

#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace hospitaldb {

void installSaveChecks(db::Connection& owner) {
    if (owner.dialect().isSQLite()) return;
    // `what` names the check in the server's log; the program tells the
    // refusal in its own words, from the statement that failed.
    owner.execute(
        QStringLiteral("CREATE OR REPLACE FUNCTION %1(actual bigint, low bigint, high bigint, "
                       "what text) RETURNS bigint LANGUAGE plpgsql VOLATILE AS $fn$\n"
                       "BEGIN\n"
                       "    IF actual IS NULL OR actual < low OR actual > high THEN\n"
                       "        RAISE EXCEPTION USING ERRCODE = '%2', MESSAGE = 'pharmacy: ' || what,\n"
                       "            DETAIL = COALESCE(actual, -1)::text;\n"
                       "    END IF;\n"
                       "    RETURN actual;\n"
                       "END\n"
                       "$fn$")
            .arg(db::kExpectFunction, db::kExpectState));
}

QStringList saveCheckGrants(const QString& role) {
    return {QStringLiteral("GRANT EXECUTE ON FUNCTION %1(bigint, bigint, bigint, text) TO %2")
                .arg(db::kExpectFunction, role)};
}

}  // namespace hospitaldb
