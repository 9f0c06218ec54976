// Errors the engine binding raises. They stay inside the program: every window procedure and every callback the
// engine library calls catches them before they could leave.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class EsbException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An engine function failed; the text is the failure text that is also in TsbBurner::Message.
class EsbError : public EsbException {
public:
    using EsbException::EsbException;
};

// A list was indexed outside 0 to Count - 1.
class EListError : public EsbException {
public:
    explicit EListError(std::int64_t index)
        : EsbException("List index out of bounds (" + std::to_string(index) + ")"), Index(index)
    {
    }
    std::int64_t Index;
};

// An object is not of the class an operation needs (an action item held by a list of another class).
class EInvalidCast : public EsbException {
public:
    EInvalidCast() : EsbException("Invalid class typecast") {}
};

// An object cannot be assigned from the one given.
class EConvertError : public EsbException {
public:
    using EsbException::EsbException;
};
