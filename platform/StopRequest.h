#pragma once
// A request to stop the run, made by an interrupt from the terminal or by a
// host. Long waits (a child program) look at it and end what they wait for;
// the run then fails as interrupted instead of the process dying half-way
// through writing a file. Each deliverable has its own copy, so a library
// offers its host a way to reach its own.
namespace platform {

// Safe to call from a signal handler.
void RequestStop();
bool StopRequested();
// Tests, and a host that starts a new run after a stopped one.
void ClearStopRequest();

// From now on SIGINT and SIGTERM request a stop; a second one kills the
// programs the process waits for (EndRunningPrograms) and ends the process
// as the signal would have.
void StopOnInterrupt();

}  // namespace platform
