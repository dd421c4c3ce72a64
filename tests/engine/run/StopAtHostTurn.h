#pragma once
// A stop asked for half-way through a run: at the host's turn `at`, either
// an interrupt (as Ctrl-C sends) or the host's own abort request of the
// generator. turns counts the host's turns, so a test can see how soon the
// stop was obeyed. Clear the hook (SetEngineHostHook(nullptr)) after.
#include <csignal>

#include "fendrake/EngineHost.h"
#include "fendrake/HTMLGenerator.h"

inline void StopAtHostTurn(int at, bool interrupt, fendrake::HTMLGenerator& generator, int& turns) {
  fendrake::SetEngineHostHook([at, interrupt, &generator, &turns] {
    if (++turns != at) return;
    if (interrupt) {
      std::raise(SIGINT);
    } else {
      generator.Settings().RequestAbort = true;
    }
  });
}
