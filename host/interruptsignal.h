// Ctrl-C in korva-sql's shell: it stops the statement running or drops the
// line being typed, and the session goes on.
#pragma once

namespace korva::sql {
class Connection;
}

namespace korva::host {

// Catches SIGINT while alive (one at a time) and puts the previous handler back.
class InterruptSignal
{
public:
    InterruptSignal();
    ~InterruptSignal();
    InterruptSignal(const InterruptSignal &) = delete;
    InterruptSignal &operator=(const InterruptSignal &) = delete;

    // Readable once Ctrl-C was pressed, for poll().
    int descriptor() const;
    // Whether Ctrl-C was pressed since the last call.
    bool take();

    // While alive, Ctrl-C cancels the statement running on the connection.
    class Cancelling
    {
    public:
        explicit Cancelling(sql::Connection &connection);
        ~Cancelling();
        Cancelling(const Cancelling &) = delete;
        Cancelling &operator=(const Cancelling &) = delete;
    };
};

} // namespace korva::host
