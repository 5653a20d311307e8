// Identity-card state against a local server: the three capture answers, both uploads on the
// wire, where each answer leads, the camera handed over around the review, the photographs
// removed afterwards, and answers that come too late or while another upload runs.
#include "ekyc/apis/models/response/capture_back_response_model.h"
#include "ekyc/apis/models/response/capture_front_response_model.h"
#include "ekyc/apis/models/response/capture_liveness_response_model.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include "http/api_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <memory>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;

// Runs the identity-card notifier over real HTTP against a scripted local server and checks what
// reaches the wire, the navigator, the camera log and the disk. A test queues the server's answer,
// starts an upload coroutine and usually waits for its end; two tests act while the upload is
// still under way. The notifier is fetched once per test from the registry, so flags and messages
// set by one upload are still there for the next. The camera is replaced by two callbacks that
// write to a shared log, which shows whether and in which order it was given up and taken back.
const QByteArray frontAnswer =
    R"({"status":"SUCCESS","code":"PID-00","message":"Đọc thành công","path":"/front",
        "requestId":"r1","data":{"pid":"079090000001","name":"Nguyễn Văn Hùng",
        "dob":"12/03/1990","doe":"12/03/2030","address":"12 Lê Lợi","message":"","code":0,
        "sex":"Nam","type":"new_front"}})";

// Joins raw pieces around the two parameters, so a case varies just the card type or the status:
// ("new_back", "fail") keeps the code and message and turns the answer into a refusal. Both go in
// unescaped and must not contain quotes or backslashes.
QByteArray backAnswer(const char *type, const char *status = "SUCCESS")
{
    return QByteArray(R"({"status":")") + status +
           R"(","code":"PID-00","message":"Lỗi mặt sau","data":{"issueDate":"20/05/2021",)"
           R"("issueLoc":"Cục Cảnh sát","type":")" +
           type + R"("}})";
}

/// Runs the event loop until `done` holds (false after 10 s).
bool waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so a state that already holds returns true
    // without running a single event.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Handles pending events for about 20 ms at most per pass, so a steady stream of them
        // cannot keep the loop from looking at the condition and the deadline again.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The front upload test expects the decoded JPEG to have exactly this size, so the two must change
// together.
QImage card()
{
    QImage image(358, 228, QImage::Format_RGBA8888);
    image.fill(QColor(0x4C, 0xAF, 0x50));
    return image;
}

class StepThreeNotifierTest : public ApiFixture
{
protected:
    StepThreeNotifierTest()
    {
        ts.data.setValue(QStringLiteral("JWT"));
        // The capture screen the upload starts from.
        ts.navigator.push(QStringLiteral("EKycStepThreeFrontCamera"));
        ts.navigator.calls.clear();
    }

    /// Records what the upload does with the camera.
    CaptureCameraActions camera()
    {
        CaptureCameraActions actions;
        // The log is shared, not captured through the fixture: a review still open when the
        // fixture ends is closed by the navigator's teardown, after the fixture's own members.
        actions.release = [log = m_cameraLog]() -> QCoro::Task<> {
            // Logged at the moment release is called, not when its task is awaited: this lambda is
            // a plain function that returns another coroutine's task, so its capture need not
            // outlive the call.
            log->append(QStringLiteral("release"));
            return done();
        };
        actions.restart = [log = m_cameraLog] { log->append(QStringLiteral("restart")); };
        return actions;
    }
    static QCoro::Task<> done() { co_return; }

    void uploadFront(ScriptedAnswer answer)
    {
        server.enqueue(std::move(answer));
        test::waitFor(notifier.uploadImageFront(card(), camera()));
    }
    void uploadBack(ScriptedAnswer answer)
    {
        server.enqueue(std::move(answer));
        test::waitFor(notifier.uploadImageBack(card(), camera()));
    }
    QStringList photographsLeft() const
    {
        QStringList left;
        QDirIterator files(temp.path(), {QStringLiteral("*.jpg")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            left.append(files.next());
        return left;
    }

    QTemporaryDir temp;
    // Each test keeps its photographs in a cache folder of its own, set before the holder that
    // takes its folder there.
    const bool cacheInTemp = [this] {
        ts.platform.setCacheDirectory(temp.path());
        return true;
    }();
    StateRegistry registry{ts.services};
    EKycStepThreeNotifier &notifier = registry.get<EKycStepThreeNotifier>();
    std::shared_ptr<QStringList> m_cameraLog = std::make_shared<QStringList>();
    QStringList &cameraLog = *m_cameraLog;
};

TEST(CaptureResponseModels, ReadDefaultsAndWriteTheirKeysInOrder)
{
    // With data absent altogether its texts read as empty and its code as 0, and writing the model
    // back still gives the complete set of keys.
    const auto front = CaptureFrontResponseModel::fromJson(Json::parse(R"({"status":"SUCCESS"})"));
    EXPECT_EQ(front.status, u"SUCCESS");
    EXPECT_TRUE(front.data.name.isEmpty());
    EXPECT_EQ(front.data.code, 0);
    EXPECT_EQ(front.toJson().dump(),
              R"({"status":"SUCCESS","code":"","message":"","path":"","requestId":"","data":{)"
              R"("pid":"","name":"","dob":"","doe":"","address":"","message":"","code":0,)"
              R"("croppedImage":"","home":"","nationality":"","phone":"","requestId":"",)"
              R"("residentialDistrict":"","residentialDistrictCode":"","residentialProvince":"",)"
              R"("residentialProvinceCode":"","residentialStreet":"","residentialWard":"",)"
              R"("residentialWardCode":"","sessionId":"","sex":"","type":"","typeNew":""}})");

    const auto back = CaptureBackResponseModel::fromJson(Json::parse(backAnswer("old_back")));
    EXPECT_EQ(back.data.type, u"old_back");
    EXPECT_EQ(back.toJson()["data"].dump(),
              R"({"issueDate":"20/05/2021","issueLoc":"Cục Cảnh sát","type":"old_back"})");

    // A null data object reads like an absent one: no error, and both of its texts are written
    // back empty.
    const auto liveness = CaptureLivenessResponseModel::fromJson(
        Json::parse(R"({"status":"SUCCESS","data":null,"path":"/liveness"})"));
    EXPECT_EQ(liveness.toJson().dump(),
              R"({"status":"SUCCESS","code":"","message":"","path":"/liveness","requestId":"",)"
              R"("data":{"issueDate":"","issueLoc":""}})");

    // A value of another kind than the field's fails the reading.
    EXPECT_THROW(CaptureFrontResponseModel::fromJson(Json::parse(R"({"data":{"code":"7"}})")),
                 ApiError);
    // Absent fields take defaults, but a present one must be of the right kind: here a number
    // stands where a text belongs, above it the text "7" where a number belongs.
    EXPECT_THROW(CaptureBackResponseModel::fromJson(Json::parse(R"({"data":{"type":1}})")),
                 ApiError);
}

TEST_F(StepThreeNotifierTest, FrontUploadGoesOutAsAJpegPartAndOpensTheReview)
{
    uploadFront(ScriptedAnswer::json(200, frontAnswer));

    // Stops the test here if nothing was sent, because front() on an empty list is undefined.
    ASSERT_EQ(server.requests.size(), 1);
    const RecordedRequest &request = server.requests.front();
    EXPECT_EQ(request.target, "/user-api/lead-auth/private/api/pid/front");
    EXPECT_EQ(request.header("Authorization"), "Bearer JWT");
    const auto parts = parseMultipart(request.header("Content-Type"), request.body);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_THAT(
        parts[0].headers,
        ElementsAre(std::pair<QByteArray, QByteArray>(
                        "Content-Disposition", R"(form-data; name="file"; filename="front.jpeg")"),
                    std::pair<QByteArray, QByteArray>("Content-Type", "file/jpeg")));
    // A JPEG stream begins with these three bytes, so this checks the real encoding and not just
    // the declared type; decoding then confirms the size.
    EXPECT_TRUE(parts[0].body.startsWith("\xFF\xD8\xFF"));
    const QImage sent = QImage::fromData(parts[0].body, "JPEG");
    EXPECT_EQ(sent.size(), QSize(358, 228));

    ASSERT_EQ(ts.navigator.operations(), QStringList{"push EKycStepThreeFrontCameraReview"});
    const QVariantMap &shown = ts.navigator.calls.back().arguments;
    EXPECT_EQ(shown.value("name").toString(), u"Nguyễn Văn Hùng");
    EXPECT_EQ(shown.value("pid").toString(), u"079090000001");
    EXPECT_EQ(shown.value("dob").toString(), u"12/03/1990");
    // The picture travels inside the arguments as a data URL, which is why the review can be open
    // while no photograph is left on disk.
    EXPECT_TRUE(shown.value("image").toString().startsWith(u"data:image/jpeg;base64,"));
    EXPECT_EQ(cameraLog, QStringList{"release"});
    EXPECT_FALSE(notifier.isLoading());
    // The captured flag is up only while an upload is under way; it falls after a success just as
    // after a refusal.
    EXPECT_FALSE(notifier.isCapturedFrontImage());
    EXPECT_FALSE(notifier.isCaptureFrontCameraError());
    EXPECT_TRUE(photographsLeft().isEmpty());

    // Retaking closes the review; the capture screen's camera comes back.
    ts.navigator.pop();
    test::waitFor(done());
    // The order matters: the camera is released for the review and restarted only after the review
    // has been popped.
    EXPECT_EQ(cameraLog, (QStringList{"release", "restart"}));
}

TEST_F(StepThreeNotifierTest, BackReviewShowsTheFrontExpiryAndTheBackType)
{
    // The back answer carries no "doe", so the expiry date expected below can only come from the
    // front answer kept by this first upload.
    uploadFront(ScriptedAnswer::json(200, frontAnswer));
    uploadBack(ScriptedAnswer::json(200, backAnswer("old_back")));

    EXPECT_EQ(server.requests.back().target, "/user-api/lead-auth/private/api/pid/back");
    const auto parts =
        parseMultipart(server.requests.back().header("Content-Type"), server.requests.back().body);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].headers.front().second, R"(form-data; name="file"; filename="back.jpeg")");
    ASSERT_EQ(ts.navigator.calls.back().target, u"EKycStepThreeBackCameraReview");
    const QVariantMap &shown = ts.navigator.calls.back().arguments;
    EXPECT_EQ(shown.value("issueDate").toString(), u"20/05/2021");
    EXPECT_EQ(shown.value("issueLoc").toString(), u"Cục Cảnh sát");
    EXPECT_EQ(shown.value("doe").toString(), u"12/03/2030");
    EXPECT_EQ(shown.value("type").toString(), u"old_back");
    EXPECT_TRUE(photographsLeft().isEmpty());
}

TEST_F(StepThreeNotifierTest, RefusalsStayOnTheCaptureScreen)
{
    // The HTTP status does not decide whether an error is shown: a 401 with FAIL and a message
    // shows it just like a 200. A 500 with status SUCCESS and no message, an HTML page and a JSON
    // array end without one. The status text is matched whatever its case.
    const struct
    {
        const char *name;
        bool back;
        ScriptedAnswer answer;
        bool errorShown;
        const char *message;
    } cases[] = {
        {"front FAIL", false,
         ScriptedAnswer::json(200, R"({"status":"FAIL","message":"Ảnh mờ, vui lòng chụp lại"})"),
         true, "Ảnh mờ, vui lòng chụp lại"},
        {"front lower-case fail", false,
         ScriptedAnswer::json(200, R"({"status":"fail","message":"Không đọc được"})"), true,
         "Không đọc được"},
        {"back lower-case fail", true, ScriptedAnswer::json(200, backAnswer("new_back", "fail")),
         true, "Lỗi mặt sau"},
        {"front 401 with a message", false,
         ScriptedAnswer::json(401, R"({"status":"FAIL","message":"Phiên đã hết hạn"})"), true,
         "Phiên đã hết hạn"},
        {"back 500 without a message", true,
         ScriptedAnswer::json(500, R"({"status":"SUCCESS","data":{}})"), false, ""},
        {"front 502 HTML", false, ScriptedAnswer::html(502, "<html>Bad gateway</html>"), false, ""},
        {"back not an object", true, ScriptedAnswer::json(200, "[1,2]"), false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cameraLog.clear();
        c.back ? uploadBack(c.answer) : uploadFront(c.answer);
        EXPECT_TRUE(ts.navigator.calls.isEmpty());
        // The camera is not released on a refusal, so the capture screen can go on using it
        // without a restart.
        EXPECT_TRUE(cameraLog.isEmpty());
        EXPECT_FALSE(notifier.isLoading());
        EXPECT_FALSE(c.back ? notifier.isCapturedBackImage() : notifier.isCapturedFrontImage());
        EXPECT_EQ(c.back ? notifier.isCaptureBackCameraError()
                         : notifier.isCaptureFrontCameraError(),
                  c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(c.back ? notifier.captureBackCameraErrorMessage()
                             : notifier.captureFrontCameraErrorMessage(),
                      QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(photographsLeft().isEmpty());
        // The rows share one notifier, so an error left up by "front FAIL" would break "front 502
        // HTML", which expects none.
        notifier.setIsCaptureFrontCameraError(false);
        notifier.setIsCaptureBackCameraError(false);
    }
}

TEST_F(StepThreeNotifierTest, AnUploadWithoutAnswerLeavesTheErrorAndRemovesThePhotograph)
{
    // An earlier message is planted so that "left alone" can be told from "cleared" or
    // "overwritten".
    notifier.setCaptureFrontCameraErrorMessage(QStringLiteral("Trước đó"));
    notifier.setIsCaptureFrontCameraError(true);
    ts.settings.baseUrlDev =
        QStringLiteral("http://127.0.0.1:%1/").arg(RawHttpServer::unusedPort());
    test::waitFor(notifier.uploadImageFront(card(), camera()));

    EXPECT_TRUE(ts.navigator.calls.isEmpty());
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_FALSE(notifier.isCapturedFrontImage());
    EXPECT_EQ(notifier.captureFrontCameraErrorMessage(), u"Trước đó");
    EXPECT_TRUE(photographsLeft().isEmpty());
}

TEST_F(StepThreeNotifierTest, ASecondPhotographWhileUploadingIsNotSent)
{
    server.enqueue(ScriptedAnswer::neverAnswer());
    // The task is kept in a variable and not waited for, since its answer never comes; the calls
    // below run while it is suspended.
    auto first = notifier.uploadImageFront(card(), camera());
    // Once the first request has arrived, the count can grow only through the later attempts.
    ASSERT_TRUE(waitUntil([&] { return server.requests.size() == 1; }));
    EXPECT_TRUE(notifier.isLoading());
    EXPECT_TRUE(notifier.isCapturedFrontImage());

    // Both attempts must end at once although the first upload hangs, which shows that one busy
    // flag covers front and back alike.
    test::waitFor(notifier.uploadImageFront(card(), camera()));
    test::waitFor(notifier.uploadImageBack(card(), camera()));
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(notifier.isLoading());
    EXPECT_TRUE(ts.navigator.calls.isEmpty());
}

TEST_F(StepThreeNotifierTest, TheUploadHoldsItsScreenUntilTheReviewOpens)
{
    // The backend keeps what it read of the card: going back during the upload does nothing, so
    // its answer always opens the review.
    server.enqueue(ScriptedAnswer::json(200, frontAnswer));
    auto upload = notifier.uploadImageFront(card(), camera());
    EXPECT_TRUE(notifier.isLoading());
    EXPECT_TRUE(ts.navigator.leavingHeld());
    const int depth = ts.navigator.depth();
    ts.navigator.pop();
    EXPECT_EQ(ts.navigator.depth(), depth);
    ts.navigator.calls.clear();
    test::waitFor(std::move(upload));

    EXPECT_EQ(ts.navigator.operations(),
              QStringList{QStringLiteral("push EKycStepThreeFrontCameraReview")});
    EXPECT_FALSE(cameraLog.isEmpty()) << "the camera is released for the review";
    EXPECT_FALSE(notifier.isLoading());
    EXPECT_FALSE(ts.navigator.leavingHeld());
    EXPECT_TRUE(notifier.captureFrontResponseModel().has_value());
    EXPECT_TRUE(photographsLeft().isEmpty());
}

TEST_F(StepThreeNotifierTest, ConditionsLinkOpensOutsideOrSaysItCannot)
{
    notifier.openUrl();
    ASSERT_EQ(ts.urls.launched.size(), 1);
    EXPECT_EQ(ts.urls.launched.front(), QUrl(ts.settings.docPaymentAccountUrl));
    EXPECT_TRUE(ts.toasts.shown.isEmpty());

    // The same call with a launcher that cannot open links must end in exactly one toast, shown as
    // a plain notice and not as an error.
    ts.urls.launchable = false;
    notifier.openUrl();
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    EXPECT_EQ(ts.toasts.shown.front().message, u"Lỗi không tìm thấy trang web");
    EXPECT_FALSE(ts.toasts.shown.front().error);
}

} // namespace
} // namespace ekyc::test
