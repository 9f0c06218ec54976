// Errors the engine binding raises. They stay inside the program: every window procedure and every callback the
// engine library calls catches them before they could leave.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

class EsbException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The side a failure stands for, decided where it happened: the drive or its disc (gfRead), a file the program
// writes (gfWrite), or neither that can be told (gfOther: the engine does not say which, or the work between them,
// such as an audio compression). gfNone: no side is said.
enum TsbGrabFailure : std::uint8_t { gfNone, gfRead, gfWrite, gfOther };

// An engine function or a step around it failed; the text is the failure text that is also in TsbBurner::Message.
// Side tells what failed, so that a caller words it without guessing from the text.
class EsbError : public EsbException {
public:
    explicit EsbError(const std::string& Text, TsbGrabFailure ASide = gfNone) : EsbException(Text), Side(ASide) {}
    TsbGrabFailure Side;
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

// The text of an exception: what() of a standard one, "Unknown exception" for anything else, empty for none.
inline std::string ExceptionMessage(const std::exception_ptr& E)
{
    if (!E)
        return {};
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}
