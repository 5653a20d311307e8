#pragma once

#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"
#include "ekyc/step_three/ekyc_step_three_liveness_notifier.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"
#include "ekyc/step_two/ekyc_step_two_notifier.h"
#include "ekyc/step_two/fee_modal/fee_detail_modal_notifier.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <cstring>
#include <memory>
#include <tuple>

namespace ekyc {

struct Services;
class StateRegistry;

/// Owns one shared instance of each state-holder type, created on first lookup and disposed, in
/// reverse order, with the registry. Every screen and holder asking for a type gets that object.
template <typename... Holders> class BasicStateRegistry
{
public:
    explicit BasicStateRegistry(const Services &services)
        : m_services(services)
    {}
    ~BasicStateRegistry() { disposeInReverse(std::index_sequence_for<Holders...>{}); }
    BasicStateRegistry(const BasicStateRegistry &) = delete;
    BasicStateRegistry &operator=(const BasicStateRegistry &) = delete;

    /// A type that is not among the holders does not compile.
    template <typename T> T &get()
    {
        auto &slot = std::get<std::unique_ptr<T>>(m_holders);
        if (!slot)
            slot = std::make_unique<T>(m_services, static_cast<StateRegistry &>(*this));
        return *slot;
    }

    /// Type registration is process-wide while singletons are per engine, so each engine finds
    /// its own registry through `lookup`.
    using Lookup = BasicStateRegistry &(*)(QQmlEngine *);

    /// Makes each holder a QML singleton of the given module, named by its class, in list order.
    static void registerWithQml([[maybe_unused]] const char *uri, [[maybe_unused]] Lookup lookup)
    {
        (registerOne<Holders>(uri, lookup), ...);
    }

private:
    template <typename T> static void registerOne(const char *uri, Lookup lookup)
    {
        qmlRegisterSingletonType<T>(uri, 1, 0, unqualified(T::staticMetaObject.className()),
                                    [lookup](QQmlEngine *engine, QJSEngine *) -> QObject * {
                                        T *holder = &lookup(engine).template get<T>();
                                        QJSEngine::setObjectOwnership(holder,
                                                                      QJSEngine::CppOwnership);
                                        return holder;
                                    });
    }

    static const char *unqualified(const char *className)
    {
        const char *colon = std::strrchr(className, ':');
        return colon ? colon + 1 : className;
    }

    template <std::size_t... I> void disposeInReverse(std::index_sequence<I...>)
    {
        constexpr std::size_t count = sizeof...(I);
        ((std::get<count - 1 - I>(m_holders).reset()), ...);
    }

    const Services &m_services;
    std::tuple<std::unique_ptr<Holders>...> m_holders;
};

/// The module's state holders, in the order they are registered. Each holder is constructed as
/// `Holder(const Services &, StateRegistry &)`; the steps add theirs here as they are built.
class StateRegistry
    : public BasicStateRegistry<EKycStepOneNotifier, EKycOTPNotifier, FeeDetailModalNotifier,
                                EKycStepTwoNotifier, EKycStepFourNotifier, EKycStepThreeNotifier,
                                EKycStepThreeLivenessNotifier>
{
public:
    using BasicStateRegistry::BasicStateRegistry;
};

} // namespace ekyc
