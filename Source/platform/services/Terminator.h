#pragma once
// The seam for ending the process at once. Tests install one that records the
// status and throws, so that the code after the stop is never reached.

#include <memory>

class Terminator {
public:
    virtual ~Terminator() = default;
    [[noreturn]] virtual void terminate(int status) = 0;

    static Terminator& current();
    static std::unique_ptr<Terminator> install(std::unique_ptr<Terminator> terminator);
};

// Ends the process with the status, without saving or closing anything.
class ProcessTerminator : public Terminator {
public:
    [[noreturn]] void terminate(int status) override;
};
