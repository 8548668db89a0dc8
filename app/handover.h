#pragma once

#include <QString>
#include <chrono>

struct CommandLine;

// Gives a command from the command line to the copy of the program that runs, over the
// session bus, and waits (a bounded time) for its answer.
struct HandOver {
    enum class Outcome {
        Done,        // carried out
        NoneRunning, // no copy takes commands on the bus
        NoBus,       // there is no session bus: no copy can be told anything
        Failed,      // the copy refused it or did not answer; why says why
    };
    Outcome outcome = Outcome::NoneRunning;
    QString why{};
    // What the copy answered, to be printed (the import's account of what it took).
    QString answer{};
};
// A copy that has just taken the single-instance lock takes commands once its notes are
// loaded: waitForCopy is how long to wait for it to start answering.
HandOver handOver(const CommandLine &line, std::chrono::milliseconds waitForCopy = {});
