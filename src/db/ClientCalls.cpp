/*
 * Holds the process-wide replacement that Run consults; Install swaps it.
 */
#include "db/ClientCalls.h"

namespace db {

ClientCalls* ClientCalls::installed_ = nullptr;

ClientCalls* ClientCalls::Install(ClientCalls* calls) { return std::exchange(installed_, calls); }

}  // namespace db
