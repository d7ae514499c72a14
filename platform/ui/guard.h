// Every handler a widget calls runs through guarded(): an exception must never
// cross Qt's event loop (Qt aborts, or leaves a modal loop dead). What is
// caught goes to ModuleApplication::handleException.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva::ui {

// Never throws. A non-standard exception is reported as "Erro desconhecido".
void guarded(QObject *sender, const std::function<void()> &action) noexcept;

// While one lives, guarded() keeps the first exception a handler raises
// instead of reporting it, so code that set handlers off through the event
// system (a focus change running an exit handler, say) can rethrow it in its
// own frame, as if it had called the handler itself. Captures nest; the
// innermost one collects.
class ExceptionCapture
{
public:
    ExceptionCapture();
    ~ExceptionCapture();
    ExceptionCapture(const ExceptionCapture &) = delete;
    ExceptionCapture &operator=(const ExceptionCapture &) = delete;

    bool hasException() const { return bool(m_first); }
    // Rethrows the first exception kept, if any.
    void rethrow();

private:
    friend void guarded(QObject *, const std::function<void()> &) noexcept;

    std::exception_ptr m_first;
    ExceptionCapture *m_outer;
};

namespace detail {

template <typename Slot, typename Context, typename... Args>
constexpr bool slotAccepts()
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return std::is_invocable_v<const Slot &, Context *, Args...>;
    else
        return std::is_invocable_v<const Slot &, Args...>;
}

template <typename Slot, typename Context, typename Tuple, std::size_t... I>
constexpr bool slotAcceptsPrefix(std::index_sequence<I...>)
{
    return slotAccepts<Slot, Context, std::tuple_element_t<I, Tuple>...>();
}

// Like Qt's own connections, a slot may take fewer arguments than the signal
// carries: the leading ones are passed.
template <std::size_t N, typename Slot, typename Context, typename Tuple>
void callSlot(const Slot &slot, Context *context, const Tuple &args)
{
    if constexpr (slotAcceptsPrefix<Slot, Context, Tuple>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_member_function_pointer_v<Slot>)
                std::invoke(slot, context, std::get<I>(args)...);
            else
                std::invoke(slot, std::get<I>(args)...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        if constexpr (N > 0)
            callSlot<N - 1>(slot, context, args);
    }
}

} // namespace detail

// QObject::connect, with the slot run through guarded() and the signal's
// sender reported as the exception's sender. slot is a member function of
// context or any callable; context bounds the connection's lifetime.
template <typename Sender, typename Signal, typename Context, typename Slot>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Context *context, Slot slot,
                                       Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(
        sender, signal, context,
        [sender, context, slot](const auto &...args) {
            guarded(sender, [&] {
                detail::callSlot<sizeof...(args)>(slot, context, std::forward_as_tuple(args...));
            });
        },
        type);
}

} // namespace korva::ui
