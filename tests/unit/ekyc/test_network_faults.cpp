// Every backend call of the onboarding, started from its state holder as the screen starts it,
// against every way the network lets it down: the busy state ends, the customer is told, and the
// next attempt against a healthy answer goes through. The whole table is printed at the end.
#include "ekyc/apis/api_helper.h"
#include "ekyc/ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/host_bridge/standard_method_codec.h"
#include "ekyc/step_four/ekyc_step_four_notifier.h"
#include "ekyc/step_one/ekyc_step_one_notifier.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"
#include "ekyc/step_two/ekyc_step_two_notifier.h"

#include "http/raw_http_server.h"
#include "http/step_four_answers.h"
#include "support/test_services.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QMetaProperty>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

namespace ekyc::test {
namespace {

// The ways the network fails a call. All but Refused are acted out by the scripted server through
// faultAnswer; Refused is a matter of the server not listening, set up in runCell. NeverComes and
// DripFed do not end by themselves and need the clock moved on.
enum class Fault
{
    Refused,
    ResetMidBody,
    Json500,
    Html502,
    WrongType,
    NeverComes,
    DripFed,
    // The request was read, then the connection ended before any byte of the answer: an HTTP
    // client that sends it again would have the backend act on it twice.
    ClosedBeforeAnswer,
    ResetBeforeAnswer,
    HalfStatusLine,
    StaleKeepAlive
};

// The table is run from this list, not from the enum, so a new fault must be added here as well or
// no cell runs it.
constexpr Fault allFaults[] = {
    Fault::Refused,        Fault::ResetMidBody,       Fault::Json500,
    Fault::Html502,        Fault::WrongType,          Fault::NeverComes,
    Fault::DripFed,        Fault::ClosedBeforeAnswer, Fault::ResetBeforeAnswer,
    Fault::HalfStatusLine, Fault::StaleKeepAlive};

const char *faultName(Fault fault)
{
    // No default, so a compiler that warns about unhandled enum values points out a fault without
    // a name; the empty return is for a value outside the enum.
    switch (fault) {
    case Fault::Refused:
        return "refused";
    case Fault::ResetMidBody:
        return "reset mid-body";
    case Fault::Json500:
        return "500 JSON";
    case Fault::Html502:
        return "502 HTML";
    case Fault::WrongType:
        return "200 wrong type";
    case Fault::NeverComes:
        return "never comes";
    case Fault::DripFed:
        return "drip-fed";
    case Fault::ClosedBeforeAnswer:
        return "closed before answering";
    case Fault::ResetBeforeAnswer:
        return "reset before answering";
    case Fault::HalfStatusLine:
        return "half a status line";
    case Fault::StaleKeepAlive:
        return "kept-alive connection closed";
    }
    return "";
}

/// The scripted answer for a fault that reaches the server (refused ones never do).
ScriptedAnswer faultAnswer(Fault fault)
{
    switch (fault) {
    case Fault::ResetMidBody:
        return ScriptedAnswer::resetMidBody(
            R"({"status":"SUCCESS","code":"00","message":"","data":{"name":"cut short"}})");
    case Fault::Json500:
        return ScriptedAnswer::json(
            500, R"({"status":"ERROR","code":"500","message":"Internal Server Error"})");
    case Fault::Html502:
        return ScriptedAnswer::html(502, "<html><body><h1>502 Bad Gateway</h1></body></html>");
    case Fault::WrongType:
        // Well-formed JSON with HTTP status 200, but its status field is a list where the other
        // answers have a text, so the fault only shows when the fields are read.
        return ScriptedAnswer::json(200, R"({"status":["SUCCESS"],"code":"00","message":""})");
    case Fault::NeverComes:
        return ScriptedAnswer::neverAnswer();
    case Fault::DripFed:
        return ScriptedAnswer::drip(100000, 10);
    case Fault::ClosedBeforeAnswer:
    case Fault::StaleKeepAlive:
        // Both are cut the same way; StaleKeepAlive differs in runCell, which first makes a call
        // that leaves the connection open.
        return ScriptedAnswer::cut(ScriptedAnswer::Kind::CloseBeforeAnswer);
    case Fault::ResetBeforeAnswer:
        return ScriptedAnswer::cut(ScriptedAnswer::Kind::ResetBeforeAnswer);
    case Fault::HalfStatusLine:
        return ScriptedAnswer::cut(ScriptedAnswer::Kind::HalfStatusLine);
    case Fault::Refused:
        break;
    }
    return {};
}

/// A 4.2 lead the customer can submit as it stands; no referral code, so no lookup starts.
Json submittableLead42()
{
    return lead42({{"daoCode", ""}, {"introducer", ""}, {"answerQuestion", "Hoa"}});
}

// One answer serves both the province list and the branch province list; a single province without
// districts is enough for a load.
QByteArray provinces()
{
    return QByteArray::fromStdString(
        Json{{"status", "SUCCESS"},
             {"data",
              {{"provinceInfos", Json::array({{{"provinceName", "Thành phố Hà Nội"},
                                               {"provinceCode", "01"},
                                               {"districtsInfos", Json::array()}}})}}}}
            .dump());
}

const QByteArray registered =
    R"({"status":"SUCCESS","code":"LEAD-01","message":"","data":{"sessionToConfirmed":"S-2","phoneT24":"0912345678"}})";
const QByteArray ok = R"({"status":"SUCCESS","code":"00","message":""})";

QImage card()
{
    QImage image(358, 228, QImage::Format_RGBA8888);
    image.fill(QColor(0x4C, 0xAF, 0x50));
    return image;
}

QCoro::Task<> nothing()
{
    co_return;
}

// Camera actions that finish at once, so an upload never waits on a real camera.
CaptureCameraActions camera()
{
    return {[] { return nothing(); }, [] {}};
}

/// A fresh module against a fresh local server for each cell, so no cell leans on another.
struct Rig
{
    // What the operations need from earlier steps is put in place here: token, phone, identity
    // number, partner code and session, so a later step can be started without running the ones
    // before it.
    Rig()
    {
        // The dev environment takes its address from baseUrlDev, so these two lines together send
        // the module's calls to the local server.
        ts.settings.baseUrlDev = server.baseUrl();
        ts.config.setConfig({}, {}, {}, {}, {}, {}, {}, QStringLiteral("dev"));
        ts.data.setValue(QStringLiteral("JWT"));
        ts.host.setHandler(QStringLiteral("event"),
                           InProcessHostMessenger::SyncHandler([](const QByteArray &) {
                               return StandardMethodCodec::encodeSuccessEnvelope({}).value;
                           }));
        stepOne.setPhoneNumber(QStringLiteral("0912345678"));
        stepOne.setIdNumber(QStringLiteral("123456789"));
        stepOne.setPartnerCode(QStringLiteral("P7"));
        stepOne.setSessionToConfirmed(QStringLiteral("S-1"));
    }

    /// Serves the answers and runs the event loop until `task` ends (false when it does not).
    bool settle(QCoro::Task<> task, const QList<QByteArray> &answers)
    {
        // The task was started by the caller and may have sent its first request already; the
        // answers are still in time, as the event loop turns only in run. They are taken in the
        // order queued, so the list must follow the order of the calls.
        for (const QByteArray &answer : answers)
            server.enqueue(ScriptedAnswer::json(200, answer));
        return run(std::move(task), [] {});
    }

    /// Runs the loop until `task` ends, calling `poll` on each turn; dialogs are dismissed as the
    /// customer would, so an operation waiting on one goes on.
    bool run(QCoro::Task<> task, const std::function<void()> &poll)
    {
        // Shared, because the watcher may still be suspended when the patience runs out and would
        // then write to the flag after run has returned.
        auto done = std::make_shared<bool>(false);
        // The lambda captures nothing and gets both values as parameters: parameters live in the
        // coroutine's frame, while captures would go with the lambda object at the end of this
        // statement.
        auto watcher = [](QCoro::Task<> inner, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            co_await inner;
            *finished = true;
        }(std::move(task), done);
        // Real time, as a guard against a call that never ends; the module's own deadlines go by
        // the manual clock.
        QDeadlineTimer patience(10000);
        while (!*done && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
            poll();
            dismissDialogs();
        }
        // A few more turns after the end, so that a late toast, dialog or repeated request is
        // there before the caller looks.
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents();
            dismissDialogs();
        }
        return *done;
    }

    void dismissDialogs()
    {
        // Counts the popups opened since the rig was made and closes as many as have not been
        // closed yet: with 3 opened and 2 dismissed, one. Clearing navigator.calls would break
        // this count, so callers remember positions in that list instead.
        const auto popups =
            std::count_if(ts.navigator.calls.begin(), ts.navigator.calls.end(),
                          [](const auto &call) { return call.operation == u"popup"; });
        for (; m_dismissed < popups; ++m_dismissed) {
            ts.navigator.dismissTop();
            QCoreApplication::processEvents();
        }
    }

    /// What the customer was shown since `toastsBefore` toasts and `callsBefore` navigator calls.
    QString shown(qsizetype toastsBefore, qsizetype callsBefore) const
    {
        QStringList messages;
        for (qsizetype i = toastsBefore; i < ts.toasts.shown.size(); ++i)
            messages.append(QStringLiteral("toast «%1»").arg(ts.toasts.shown[i].message));
        for (qsizetype i = callsBefore; i < ts.navigator.calls.size(); ++i) {
            const auto &call = ts.navigator.calls[i];
            if (call.operation == u"popup")
                messages.append(QStringLiteral("dialog %1").arg(call.target.section(u'/', -1)));
        }
        // These two are the present state, not a list with a starting point, so runCell has to
        // clear them before the retry or the old error would be reported again.
        if (stepThree.isCaptureFrontCameraError())
            messages.append(
                QStringLiteral("inline «%1»").arg(stepThree.captureFrontCameraErrorMessage()));
        if (stepThree.isCaptureBackCameraError())
            messages.append(
                QStringLiteral("inline «%1»").arg(stepThree.captureBackCameraErrorMessage()));
        return messages.join(u"; ");
    }

    QTemporaryDir temp;
    LogCapture log;
    TestServices ts;
    RawHttpServer server;
    // Comes after the services it is built from and before the references taken from it; being
    // declared later, it is also destroyed before the server and the services.
    StateRegistry registry{ts.services};
    EKycStepOneNotifier &stepOne = registry.get<EKycStepOneNotifier>();
    EKycOTPNotifier &otp = registry.get<EKycOTPNotifier>();
    EKycStepTwoNotifier &stepTwo = registry.get<EKycStepTwoNotifier>();
    EKycStepThreeNotifier &stepThree = registry.get<EKycStepThreeNotifier>();
    EKycStepFourNotifier &stepFour = registry.get<EKycStepFourNotifier>();

private:
    qsizetype m_dismissed = 0;
};

/// The busy flags the screen shows a spinner for: every "isLoading…" property of the holder.
QStringList busyFlags(const QObject &holder)
{
    QStringList busy;
    const QMetaObject *meta = holder.metaObject();
    // Starts at the holder's own properties, leaving out those of its base classes. A busy flag is
    // found by its name, so one not named isLoading… goes unnoticed.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (name.startsWith(u"isLoading") && property.read(&holder).toBool())
            busy.append(name);
    }
    return busy;
}

// One row of the table: how to bring a rig to the point where a call is made, which call to fail
// and what a good answer to it looks like. The steps are functions taking the rig because runCell
// builds a new rig each time.
struct Operation
{
    const char *name;
    std::function<QObject &(Rig &)> holder;
    /// Brings the holder to where its screen starts the call.
    std::function<void(Rig &)> prepare;
    /// Answers to the calls the operation makes before the one under test.
    QList<QByteArray> before;
    std::function<QCoro::Task<>(Rig &)> start;
    QByteArray healthy;
};

void typeCode(EKycOTPNotifier &otp)
{
    otp.clearOtp();
    for (const QChar digit : QStringLiteral("123456"))
        otp.setOtp(digit);
}

void load41(Rig &rig)
{
    // loadLeadInfo41Task makes three calls in a row: the lead, the provinces and the branch
    // provinces. The assertions only leave this function, so a failed load marks the test as
    // failed but the cell runs on.
    ASSERT_TRUE(rig.settle(rig.stepFour.loadLeadInfo41Task(),
                           {envelopeWith(lead41()), provinces(), provinces()}));
    ASSERT_TRUE(rig.stepFour.isLeadInfo41Loaded());
}

void load42(Rig &rig)
{
    ASSERT_TRUE(rig.settle(rig.stepFour.loadLeadInfo42Task(),
                           {envelopeWith(submittableLead42()), provinces(), provinces()}));
}

const QList<Operation> &operations()
{
    static const QList<Operation> list = [] {
        const auto stepOne = [](Rig &rig) -> QObject & { return rig.stepOne; };
        const auto otp = [](Rig &rig) -> QObject & { return rig.otp; };
        const auto stepTwo = [](Rig &rig) -> QObject & { return rig.stepTwo; };
        const auto stepThree = [](Rig &rig) -> QObject & { return rig.stepThree; };
        const auto stepFour = [](Rig &rig) -> QObject & { return rig.stepFour; };
        const auto none = [](Rig &) {};
        const auto onOtpScreen = [](Rig &rig) {
            rig.ts.navigator.pushScreen(QStringLiteral("EKycOtp"));
            typeCode(rig.otp);
        };
        const auto onCardCamera = [](Rig &rig) {
            rig.ts.navigator.pushScreen(QStringLiteral("EKycStepThreeFrontCamera"));
        };
        const auto tailSearch = [](Rig &rig) {
            rig.stepTwo.initTailNumberTypeDropDownButtonList();
            rig.stepTwo.setSpecialNumberType(QStringLiteral("SPECIAL_NUMBER_TYPE_TAIL_NUMBER"));
            rig.stepTwo.setTailNumber(QStringLiteral("6868"));
            // The type is looked up by length: 6868 has four digits, so length 4.
            rig.stepTwo.setSelectedTailNumberType(rig.stepTwo.tailNumberTypeForLength(4));
        };
        // The number of answers in before decides which call fails. The three 4.1 loading rows
        // start the same task with none, one and two good answers first, so the fault hits the
        // lead, the provinces and the branch provinces in turn.
        return QList<Operation>{
            {"1 register",
             stepOne,
             none,
             {},
             [](Rig &rig) { return rig.stepOne.onSubmitTask(); },
             registered},
            {"1 update phone",
             stepOne,
             none,
             {},
             [](Rig &rig) { return rig.stepOne.callStepOne(true); },
             registered},
            {"1 confirm OTP",
             otp,
             onOtpScreen,
             {},
             [](Rig &rig) { return rig.otp.stepOneConfirmOTPTask(); },
             R"({"status":"SUCCESS","code":"LEAD-00","message":"","path":"/p","data":{"jwt":"J-9","lastStep":"2","type":"1"}})"},
            {"2 search",
             stepTwo,
             tailSearch,
             {},
             [](Rig &rig) { return rig.stepTwo.searchSpecialAccountTask(); },
             R"({"status":"SUCCESS","code":"00","message":"","path":"/p","requestId":"r","data":null})"},
            {"2 select",
             stepTwo,
             none,
             {},
             [](Rig &rig) {
                 return rig.stepTwo.selectSpecialAccountTask(
                     {0, QStringLiteral("686868"), QStringLiteral("0"), QStringLiteral("0"), 6});
             },
             R"({"status":"SUCCESS","data":{"id":1}})"},
            {"2 decline",
             stepTwo,
             none,
             {},
             [](Rig &rig) { return rig.stepTwo.uselectedSpecialAccountTask(); },
             ok},
            {"3 front upload",
             stepThree,
             onCardCamera,
             {},
             [](Rig &rig) { return rig.stepThree.uploadImageFront(card(), camera()); },
             R"({"status":"SUCCESS","code":"PID-00","message":"","data":{"pid":"079090000001","name":"Nguyễn Văn Hùng","dob":"12/03/1990","doe":"12/03/2030","type":"new_front"}})"},
            {"3 back upload",
             stepThree,
             onCardCamera,
             {},
             [](Rig &rig) { return rig.stepThree.uploadImageBack(card(), camera()); },
             R"({"status":"SUCCESS","code":"PID-00","message":"","data":{"issueDate":"20/05/2021","issueLoc":"Cục Cảnh sát","type":"new_back"}})"},
            {"4.1 lead",
             stepFour,
             none,
             {},
             [](Rig &rig) { return rig.stepFour.loadLeadInfo41Task(); },
             envelopeWith(lead41())},
            {"4.1 provinces",
             stepFour,
             none,
             {envelopeWith(lead41())},
             [](Rig &rig) { return rig.stepFour.loadLeadInfo41Task(); },
             provinces()},
            {"4.1 branch provinces",
             stepFour,
             none,
             {envelopeWith(lead41()), provinces()},
             [](Rig &rig) { return rig.stepFour.loadLeadInfo41Task(); },
             provinces()},
            {"4.1 submit",
             stepFour,
             load41,
             {},
             [](Rig &rig) { return rig.stepFour.submitFourPointOneTask(); },
             ok},
            {"4.2 lead",
             stepFour,
             none,
             {},
             [](Rig &rig) { return rig.stepFour.loadLeadInfo42Task(); },
             envelopeWith(submittableLead42())},
            {"4.2 referral",
             stepFour,
             [](Rig &rig) { rig.stepFour.setDaoNumber(QStringLiteral("31208")); },
             {},
             [](Rig &rig) { return rig.stepFour.getDAOTask(); },
             envelopeWith({{"name", "Mai"}})},
            {"4.2 cards",
             stepFour,
             none,
             {},
             [](Rig &rig) { return rig.stepFour.getListCardsTask(); },
             envelopeWith({{"cards", Json::array({{{"cardType", "KLV_DEBIT_YOUNG"},
                                                   {"title", "Thẻ trẻ"}}})}})},
            {"4.2 submit",
             stepFour,
             load42,
             {},
             [](Rig &rig) { return rig.stepFour.submitFourPointTwoTask(); },
             ok},
            {"4 final OTP",
             stepFour,
             none,
             {},
             [](Rig &rig) { return rig.stepFour.registerOTPFinalStepTask(); },
             registered},
            {"4 confirm OTP",
             otp,
             onOtpScreen,
             {},
             [](Rig &rig) { return rig.otp.stepFourConfirmOTPTask(); },
             R"({"status":"SUCCESS","code":"LEAD-00","message":"Thành công","data":{"accountNumber":"0912345678","fullName":"Trần Văn An","accountNumberTransactionId":"FT26001"}})"},
        };
    }();
    return list;
}

// The members from ended to ledOn describe the faulted call, retried and retryShown the second
// attempt. A good retry shows nothing, so any text in retryShown is a failure.
struct CellResult
{
    bool ended = false;
    QStringList stillBusy;
    QString shown;
    /// Copies of the faulted request the server received, and its method.
    qsizetype copies = 0;
    QByteArray method;
    /// Screens the faulted call opened, as if it had succeeded.
    QStringList ledOn;
    bool retried = false;
    QString retryShown;
};

/// One operation against one fault, then once more against a healthy answer.
CellResult runCell(const Operation &op, Fault fault)
{
    Rig rig;
    // On Unix, Qt takes its temporary directory from TMPDIR, so each cell gets its own, removed
    // with the rig; the test puts the old value back at the end.
    qputenv("TMPDIR", rig.temp.path().toLocal8Bit());
    if (fault == Fault::StaleKeepAlive) {
        // An earlier answer leaves the connection open; the call under test goes on it.
        rig.server.enqueue(ScriptedAnswer::keptAlive(ok));
        // The warm-up adds a request of its own and so shifts the position of the faulted one,
        // which is worked out only after this and after prepare.
        EXPECT_TRUE(rig.run(
            [](const Services &services) -> QCoro::Task<> {
                co_await ApiHelper(services).post(QStringLiteral("warm-up"));
            }(rig.ts.services),
            [] {}));
    }
    // prepare may make calls and raise toasts of its own, so it runs before the toasts are cleared
    // and the positions are taken.
    op.prepare(rig);
    QObject &holder = op.holder(rig);
    rig.ts.toasts.shown.clear();
    const qsizetype callsBefore = rig.ts.navigator.calls.size();

    for (qsizetype i = 0; i < op.before.size(); ++i) {
        ScriptedAnswer answer = ScriptedAnswer::json(200, op.before[i]);
        // The call under test can only be refused after the earlier ones were answered, so the
        // last of these answers makes the server refuse from then on. Without earlier calls it
        // stops listening at once.
        answer.thenRefuse = fault == Fault::Refused && i == op.before.size() - 1;
        rig.server.enqueue(std::move(answer));
    }
    if (fault == Fault::Refused && op.before.isEmpty())
        rig.server.setListening(false);
    if (fault != Fault::Refused)
        rig.server.enqueue(faultAnswer(fault));

    // A call that never ends on its own ends at the module's deadline, on its manual clock.
    const qsizetype faulted = rig.server.requests.size() + op.before.size();
    const bool waitsForDeadline = fault == Fault::NeverComes || fault == Fault::DripFed;
    bool deadlinePassed = false;
    const auto poll = [&] {
        // faulted is the position of the failing request in requests. With none sent so far and
        // two answers in before it is 2, so the clock waits for a third request; moved sooner, the
        // deadline would hit an earlier call.
        if (!waitsForDeadline || deadlinePassed || rig.server.requests.size() <= faulted)
            return;
        // Some pieces must have gone out first, so that the deadline is tried on an answer that is
        // already flowing.
        if (fault == Fault::DripFed && rig.server.dripped < 3)
            return;
        deadlinePassed = true;
        // The longer of the two deadlines plus one, so the same step ends ordinary calls and
        // uploads.
        rig.ts.clock.advance(
            std::max(rig.ts.settings.apiDeadlineMs, rig.ts.settings.uploadDeadlineMs) + 1);
    };

    CellResult result;
    result.ended = rig.run(op.start(rig), poll);
    result.stillBusy = busyFlags(holder);
    result.shown = rig.shown(0, callsBefore);
    if (fault != Fault::Refused) {
        const QByteArray target = rig.server.requests.value(faulted).target;
        result.method = rig.server.requests.value(faulted).method;
        // Counted from the faulted request on, itself included, so 1 means it was sent once.
        // Earlier calls to the same address are left out, and the retry has not begun yet.
        result.copies =
            std::count_if(rig.server.requests.begin() + faulted, rig.server.requests.end(),
                          [&](const RecordedRequest &r) { return r.target == target; });
    }
    // A failed call must leave the customer where they were; dialogs are recorded as popups and so
    // not counted here.
    for (qsizetype i = callsBefore; i < rig.ts.navigator.calls.size(); ++i) {
        const auto &call = rig.ts.navigator.calls[i];
        if (call.operation == u"push" || call.operation == u"replace")
            result.ledOn.append(call.target);
    }

    rig.server.setListening(true);
    rig.stepThree.setIsCaptureFrontCameraError(false);
    rig.stepThree.setIsCaptureBackCameraError(false);
    if (&holder == &rig.otp)
        typeCode(rig.otp);
    const qsizetype toastsBefore = rig.ts.toasts.shown.size();
    const qsizetype retryCalls = rig.ts.navigator.calls.size();
    const qsizetype sent = rig.server.requests.size();
    // The retry runs the whole operation again, so the earlier calls need their answers once more.
    QList<QByteArray> answers = op.before;
    answers.append(op.healthy);
    // settle has to come first, since the other two conditions look at what it leaves behind. With
    // two earlier answers, at least three new requests must arrive, which rules out a retry that
    // ends without making the call itself.
    result.retried = rig.settle(op.start(rig), answers) && busyFlags(holder).isEmpty() &&
                     rig.server.requests.size() > sent + op.before.size();
    result.retryShown = rig.shown(toastsBefore, retryCalls);
    // The log is added only when something was shown, to explain the failure in the test's output.
    if (!result.retryShown.isEmpty())
        result.retryShown += u'\n' + rig.log.lines.join(u'\n');
    return result;
}

TEST(NetworkFaults, EveryCallEndsItsSpinnerTellsTheCustomerAndWorksAgain)
{
    const QByteArray previousTmp = qgetenv("TMPDIR");
    std::string table = "\noperation × fault → outcome\n";
    for (const Operation &op : operations()) {
        for (const Fault fault : allFaults) {
            const std::string cell = std::string(op.name) + " × " + faultName(fault);
            SCOPED_TRACE(cell);
            const CellResult result = runCell(op, fault);
            // Expectations rather than assertions, so a bad cell does not keep the rest from
            // running or from the table.
            EXPECT_TRUE(result.ended) << "the call did not end";
            EXPECT_TRUE(result.stillBusy.isEmpty()) << result.stillBusy.join(u", ").toStdString();
            EXPECT_FALSE(result.shown.isEmpty()) << "the customer was told nothing";
            // Qt repeats a GET by itself (it reads only, and its repeated answer is refused);
            // a state-changing call reaches the backend once.
            if (fault != Fault::Refused && result.method != "GET")
                EXPECT_EQ(result.copies, 1) << "sent again without the customer";
            EXPECT_TRUE(result.ledOn.isEmpty()) << result.ledOn.join(u", ").toStdString();
            EXPECT_TRUE(result.retried) << "the next attempt did not go through";
            EXPECT_TRUE(result.retryShown.isEmpty()) << result.retryShown.toStdString();
            // The row repeats the conditions checked above, with capitals for what failed, so a
            // change to a check needs the same change here.
            table += cell + " → " +
                     (result.ended && result.stillBusy.isEmpty() ? "ends" : "STUCK") + ", " +
                     (result.shown.isEmpty() ? std::string("SHOWS NOTHING")
                                             : result.shown.toStdString()) +
                     (fault != Fault::Refused && result.copies != 1 && result.method != "GET"
                          ? ", SENT " + std::to_string(result.copies) + " TIMES"
                          : std::string()) +
                     ", retry " +
                     (result.retried && result.retryShown.isEmpty() ? "works" : "FAILS") + '\n';
        }
    }
    qputenv("TMPDIR", previousTmp);
    std::cout << table << std::flush;
}

} // namespace
} // namespace ekyc::test
