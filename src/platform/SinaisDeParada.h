#pragma once
// The two signals that ask a run without a window to stop: SIGINT (Ctrl-C) and SIGTERM.
//
// TomaSinaisDeParada blocks them in the calling thread, so in every thread started after it (threads
// inherit the mask; call it before any library starts a thread of its own), and starts one thread
// that waits for them. No handler runs for them any more: whoever asked for the run's stop reads
// SinalDeParada after each row instead of the process ending under an open transaction. The first call
// does the work; later calls do nothing. Never throws.

namespace platform {

enum class SinalDeParada { Nenhum, Interrupcao, Termino };

void TomaSinaisDeParada();
// The first stop signal that came since TomaSinaisDeParada; Nenhum while none did. Any thread.
SinalDeParada SinalRecebido();

}  // namespace platform
