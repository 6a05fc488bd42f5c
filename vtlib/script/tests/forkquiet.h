#pragma once
// A child forked from a test process takes only the forking thread along, and with it whatever
// locks the other threads held at that moment. A child that then starts threads of its own (Qt
// shares larger paintings out to its worker pool) waits for ever on such a lock of the memory
// checker's allocator, or hands its work to pool threads it does not have.

namespace vt::test {

// Empties Qt's worker pool before a fork and waits until its threads are gone: a pool thread
// reports itself done before it has left, and what it does on its way out (the memory checker
// tidies up after it) must be over when the child is made.
void EmptyWorkerPoolForFork();

}  // namespace vt::test
