// One temporary file that must not outlive the run: removed when a signal
// that ends the process arrives (interrupt, termination, hang-up, quit, a
// closed pipe) before it is kept or removed in the usual way.
#pragma once

#include <signal.h>

// From now on the ending signals remove path; one path at a time. Set it
// with the signals held back (BlockEndingSignals) around making the file.
void remove_on_signal(const char* path);
// The path is no longer ours to remove (it was renamed or unlinked).
void forget_removal();

// The ending signals held back for the life of this object, so that a file
// and the record that it must be removed come and go together.
class BlockEndingSignals {
public:
    BlockEndingSignals();
    ~BlockEndingSignals();
    BlockEndingSignals(const BlockEndingSignals&) = delete;
    BlockEndingSignals& operator=(const BlockEndingSignals&) = delete;

private:
    sigset_t saved_;
};
