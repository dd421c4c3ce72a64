#pragma once
// A file-size limit (ulimit -f) is met as a full disk is: the write that
// would pass it fails with its reason ("File too large"), which the writer
// reports and the run answers as it answers a full disk, instead of the
// process being killed by SIGXFSZ half-way through a file without a word.
namespace platform {

// From now on a write past the limit fails with EFBIG. Once, at start-up.
void FailWritesPastFileSizeLimit();

// For a child between fork and exec (safe there): the limit kills it
// again, as it would any program started by a shell. A program that is not
// ready for EFBIG could otherwise take a cut file for a written one; a
// killed one is seen to have failed.
void RestoreFileSizeSignalForChild();

}  // namespace platform
