/*
 * Turns SIGINT into a byte on a pipe that a poll loop can wait for, and cancels the connection
 * registered by a living Cancelling, if there is one. The handler gets no object, so the pipe, the
 * connection and the previous action are globals shared by all instances.
 */
#include "host/interruptsignal.h"

#include "platform/sql/connection.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace korva::host {

namespace {

// What the handler touches: only what is safe in a signal handler.
int pipeEnds[2] = {-1, -1};
std::atomic<sql::Connection *> running{nullptr};
struct sigaction previous {};

void onInterrupt(int)
{
    // The interrupted code may be about to read errno, which write can change.
    const int savedErrno = errno;
    if (sql::Connection *connection = running.load())
        connection->cancel();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

InterruptSignal::InterruptSignal()
{
    // Non-blocking, so that a full pipe cannot hang the handler and take's loop ends once the pipe
    // is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make the pipe Ctrl-C is reported through");
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for a key returns, and the line is dropped.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &previous);
}

InterruptSignal::~InterruptSignal()
{
    // Put back before the pipe closes, or a late Ctrl-C would write to a closed descriptor.
    sigaction(SIGINT, &previous, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

int InterruptSignal::descriptor() const
{
    return pipeEnds[0];
}

bool InterruptSignal::take()
{
    bool pressed = false;
    char bytes[64];
    // Drains all the bytes, so several presses before one call count as one.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0)
        pressed = true;
    return pressed;
}

InterruptSignal::Cancelling::Cancelling(sql::Connection &connection)
{
    running.store(&connection);
}

InterruptSignal::Cancelling::~Cancelling()
{
    running.store(nullptr);
}

} // namespace korva::host
