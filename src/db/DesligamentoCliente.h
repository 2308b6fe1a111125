#pragma once
// The Firebird client stops itself when the process gets SIGINT or SIGTERM: its own signal handlers
// start a shutdown of every attachment and of the embedded engine, on a thread of its own, while the
// program may still be using them (a run rolling back, a fetch under way). A program that handles
// these signals itself registers here a refusal of that shutdown: the client then leaves the
// connections to the program, which stops its work and closes them in order. A shutdown for any other
// reason (the process exiting) goes on as usual. Its handlers still call the ones the program set.

namespace db {

// Registers the refusal once per process (later calls do nothing). False when the client would not
// take it.
bool RecusaDesligamentoPorSinal();

}  // namespace db
