#pragma once
// How a program's allocator treats large buffers. A run holds a source and
// its HTML several megabytes long and makes many such buffers one after the
// other; by default each is mapped fresh from the system and given back when
// freed, so every one pays for its pages anew. Programs call this once at
// start so that freed large buffers are kept and serve the next ones.
namespace platform {

void KeepLargeBuffersForReuse();

}  // namespace platform
