/*
 * Checks what `ApiHelper` sends, returns, toasts and logs by running it against a loopback HTTP
 * server. A test queues scripted answers on `server`, runs its calls through `outcomeOf`, then
 * compares the recorded requests, `ts.toasts.shown` and the captured log. Answers are used up in
 * the order queued, so the order of the calls must match it, and a call with nothing queued gets
 * the server's default success. Toasts and log lines add up over a test unless it clears them.
 */
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/shown_text.h"

#include "http/api_fixture.h"

#include <gmock/gmock.h>

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTemporaryDir>

#include <functional>
#include <string_view>

namespace ekyc::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const QString generic = QStringLiteral("Đã có lỗi xảy ra vui lòng thử lại sau");
const QString genericToast = QStringLiteral("error: ") + generic;
// The header names under test, used as a filter so that headers the HTTP stack adds by itself,
// such as Host, stay out of the comparison. The result keeps the order of the wire, not of this
// list, which is why one list serves two different expected orders.
const QList<QByteArray> headerNames{"Content-Type", "clientId", "partnerCode", "campaignCode",
                                    "deviceType",   "lang",     "channel",     "Authorization"};

// Folds the error flag into the text, so comparing one list checks wording, kind, number and order
// of the toasts together.
QStringList messages(const QList<RecordingToasts::Toast> &toasts)
{
    QStringList list;
    for (const auto &toast : toasts)
        list.append(QString::fromLatin1(toast.error ? "error: " : "plain: ") + toast.message);
    return list;
}

class ApiHelperTest : public ApiFixture
{};

// The match is exact and case-sensitive: "pilot" and "dev" pick their own address, while an
// absent, empty, unknown or differently cased name, such as "PILOT" or "Dev", falls back to
// production.
TEST_F(ApiHelperTest, BaseUrlFollowsTheExactEnvironmentName)
{
    const struct
    {
        std::optional<QString> env;
        QString expected;
    } cases[] = {
        {std::nullopt, QStringLiteral("https://prod.invalid/")},
        {QString(), QStringLiteral("https://prod.invalid/")},
        {QStringLiteral("prod"), QStringLiteral("https://prod.invalid/")},
        {QStringLiteral("PILOT"), QStringLiteral("https://prod.invalid/")},
        {QStringLiteral("Dev"), QStringLiteral("https://prod.invalid/")},
        {QStringLiteral("pilot"), QStringLiteral("https://pilot.invalid/")},
        {QStringLiteral("dev"), server.baseUrl()},
    };
    for (const auto &c : cases) {
        // The first argument is left empty because just the environment matters here; a new
        // `ApiHelper` is made after each change of configuration.
        configure({}, c.env);
        EXPECT_EQ(ApiHelper(services()).getUrl(), c.expected)
            << c.env.value_or("(absent)").toStdString();
    }
}

TEST_F(ApiHelperTest, HeaderSetsGoOnTheWireInOrder)
{
    // Without a token: no Authorization and deviceType last, fallbacks for absent config.
    outcomeOf(ApiHelper(services()).post(QStringLiteral("a/b"), QStringLiteral("{}")));
    // With a token (and on iOS, with host values): deviceType moves before lang.
    ts.platform.setOs(DesktopPlatform::Os::IOS);
    // Host values replace the fallbacks of the first call, and the end of clientId follows the
    // platform, from android to ios.
    configure(QStringLiteral("P1"), QStringLiteral("dev"), QStringLiteral("TABLET"),
              QStringLiteral("C9"));
    ts.data.setValue(QStringLiteral("tok.en"));
    outcomeOf(ApiHelper(services()).get(QStringLiteral("c?d=1")));

    // An assertion rather than an expectation, because the lines below index both requests.
    // Neither call queued an answer; both got the default one.
    ASSERT_EQ(server.requests.size(), 2);
    const RecordedRequest &anonymous = server.requests[0];
    EXPECT_TRUE(anonymous.raw.startsWith("POST /a/b HTTP/1.1\r\n"));
    EXPECT_EQ(anonymous.body, "{}");
    // Codes the host did not give still travel, as headers with an empty value, while deviceType
    // falls back to MOBILE.
    EXPECT_EQ(only(anonymous.headers, headerNames), "Content-Type: application/json\n"
                                                    "clientId: MOBILE_QUENTA/android\n"
                                                    "partnerCode: \n"
                                                    "campaignCode: \n"
                                                    "lang: vi\n"
                                                    "channel: SDK\n"
                                                    "deviceType: MOBILE\n");

    const RecordedRequest &withToken = server.requests[1];
    EXPECT_TRUE(withToken.raw.startsWith("GET /c?d=1 HTTP/1.1\r\n"));
    EXPECT_EQ(only(withToken.headers, headerNames), "Content-Type: application/json\n"
                                                    "clientId: MOBILE_QUENTA/ios\n"
                                                    "partnerCode: P1\n"
                                                    "campaignCode: C9\n"
                                                    "deviceType: TABLET\n"
                                                    "lang: vi\n"
                                                    "channel: SDK\n"
                                                    "Authorization: Bearer tok.en\n");
}

// A POST is judged by status code first and by envelope second. With 200, a FAIL envelope shows
// its own message; with 500, the generic text is shown whatever the envelope says, even for
// SUCCESS.
TEST_F(ApiHelperTest, PostJudgesStatusCodeThenEnvelope)
{
    const struct
    {
        ScriptedAnswer answer;
        QStringList toasts;
    } cases[] = {
        {ScriptedAnswer::json(200, R"({"status":"SUCCESS","message":"ok"})"), {}},
        {ScriptedAnswer::json(200, R"({"status":"FAIL","message":"Sai mã"})"), {"error: Sai mã"}},
        {ScriptedAnswer::json(500, R"({"status":"FAIL","message":"Lỗi máy chủ"})"), {genericToast}},
        {ScriptedAnswer::json(500, R"({"status":"SUCCESS","message":"x"})"), {genericToast}},
    };
    for (const auto &c : cases) {
        // Toasts and log lines are cleared per case, since the comparisons below cover the whole
        // lists.
        ts.toasts.shown.clear();
        log.lines.clear();
        server.enqueue(c.answer);
        const auto outcome =
            outcomeOf(ApiHelper(services()).post(QStringLiteral("p"), QStringLiteral("{\"k\":1}")));
        // The streamed error is evaluated only when the assertion fails, which is when `error` is
        // set instead of `value`.
        ASSERT_TRUE(outcome.value) << outcome.error->toStdString();
        // A 500 with a readable envelope is still an answer: the caller gets its status and body,
        // not an exception.
        EXPECT_EQ(outcome.value->statusCode, c.answer.status);
        EXPECT_EQ(outcome.value->body, c.answer.body);
        EXPECT_EQ(messages(ts.toasts.shown), c.toasts) << c.answer.body.toStdString();
        // The log carries the envelope's own message even where the toast shows the generic text,
        // so the expected line is taken from the body and not from `c.toasts`.
        const QString message = QString::fromStdString(
            Json::parse(c.answer.body.toStdString()).value("message", std::string()));
        EXPECT_EQ(logged("API_"),
                  (QStringList{"API_REQUEST: " + server.baseUrl() + "p", "API_REQUEST: {\"k\":1}",
                               "API_RESPONSE: " + QString::fromUtf8(c.answer.body),
                               "API_RESPONSE: " + message}));
    }
}

TEST_F(ApiHelperTest, UnreadableAnswersFailBeforeAnyToastOrResponseLog)
{
    // Four ways to be unreadable: no JSON at all, an envelope with a numeric code and no message,
    // an array where an object is needed, and bytes that are not UTF-8 (0xC3 opens a two-byte
    // sequence that 0x28 cannot continue).
    const ScriptedAnswer cases[] = {
        ScriptedAnswer::html(502, "<html><body>Bad Gateway</body></html>"),
        ScriptedAnswer::json(200, R"({"status":"FAIL","code":500})"),
        ScriptedAnswer::json(200, R"(["status"])"),
        ScriptedAnswer::json(200, "{\"status\":\"\xC3\x28\"}"), // broken UTF-8
    };
    for (const auto &answer : cases) {
        log.lines.clear();
        server.enqueue(answer);
        const auto outcome = outcomeOf(ApiHelper(services()).post(QStringLiteral("p")));
        EXPECT_TRUE(outcome.error) << answer.body.toStdString();
        EXPECT_THAT(logged("API_RESPONSE"), IsEmpty());
        // The address is logged although the call fails. There is one line and not two because
        // this POST has no body to log.
        EXPECT_THAT(logged("API_REQUEST"), ElementsAre("API_REQUEST: " + server.baseUrl() + "p"));
    }
    // Toasts are not cleared in the loop, so this one check covers all four cases.
    EXPECT_THAT(ts.toasts.shown, IsEmpty());
    // Without a body the POST carries nothing.
    EXPECT_EQ(server.requests.first().header("Content-Length"), "0");
}

// Unlike a POST, a GET looks at the envelope alone for its toast: a 500 with SUCCESS stays silent,
// and a 404 with FAIL shows the message it carries instead of the generic text.
TEST_F(ApiHelperTest, GetShowsFailMessagesWhateverTheStatusCode)
{
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"FAIL","message":"Không tìm thấy"})"));
    server.enqueue(ScriptedAnswer::json(500, R"({"status":"SUCCESS"})"));
    server.enqueue(ScriptedAnswer::json(404, R"({"status":"FAIL","message":"Ẩn"})"));
    server.enqueue(ScriptedAnswer::html(200, "<html/>"));

    const auto fail = outcomeOf(ApiHelper(services()).get(QStringLiteral("g")));
    const auto serverError = outcomeOf(ApiHelper(services()).get(QStringLiteral("g")));
    // `getNoLog` still logs its address and still shows the FAIL toast; what it leaves out is the
    // API_RESPONSE line.
    const auto quiet = outcomeOf(ApiHelper(services()).getNoLog(QStringLiteral("n")));
    const auto html = outcomeOf(ApiHelper(services()).get(QStringLiteral("g")));

    ASSERT_TRUE(fail.value && serverError.value && quiet.value);
    EXPECT_EQ(serverError.value->statusCode, 500);
    EXPECT_TRUE(html.error);
    EXPECT_EQ(messages(ts.toasts.shown), (QStringList{"error: Không tìm thấy", "error: Ẩn"}));
    // A GET logs the raw answer before reading it, so the HTML page appears here although that
    // call fails. It also has no separate line for the message, where a POST has one.
    EXPECT_EQ(logged("API_"),
              (QStringList{"API_REQUEST: " + server.baseUrl() + "g",
                           R"(API_RESPONSE: {"status":"FAIL","message":"Không tìm thấy"})",
                           "API_REQUEST: " + server.baseUrl() + "g",
                           R"(API_RESPONSE: {"status":"SUCCESS"})",
                           "API_REQUEST: " + server.baseUrl() + "n",
                           "API_REQUEST: " + server.baseUrl() + "g", "API_RESPONSE: <html/>"}));
}

TEST_F(ApiHelperTest, TransportFailuresRaiseWithoutToasts)
{
    ts.network.setTransferTimeout(300); // stands in for the 30 s default
    // This answer serves the first call; the second goes to another port and takes nothing from
    // the script.
    server.enqueue(ScriptedAnswer::neverAnswer());

    const auto silent = outcomeOf(ApiHelper(services()).post(QStringLiteral("y")));
    // The port is held by a socket that does not listen, so the connection is refused at once and
    // no other process can start answering there.
    ts.settings.baseUrlDev =
        QStringLiteral("http://127.0.0.1:%1/").arg(RawHttpServer::unusedPort());
    const auto refused = outcomeOf(ApiHelper(services()).get(QStringLiteral("z")));

    ASSERT_TRUE(silent.error && refused.error);
    // The two failures have to be told apart by their text: one names the time-out, the other the
    // address that was called.
    EXPECT_TRUE(silent.error->contains(u"timed out")) << silent.error->toStdString();
    EXPECT_TRUE(refused.error->contains(u"/z")) << refused.error->toStdString();
    EXPECT_THAT(ts.toasts.shown, IsEmpty());
    EXPECT_THAT(logged("API_RESPONSE"), IsEmpty());
}

TEST_F(ApiHelperTest, ADrippingAnswerEndsAtTheTotalDeadline)
{
    // One byte every 50 ms never leaves the 300 ms silence time-out a chance; only the total
    // deadline (on the services' clock) ends the call.
    ts.network.setTransferTimeout(300);
    ts.settings.apiDeadlineMs = 60000;
    // 100000 bytes at one per 50 ms would take 5000 seconds, so the answer cannot complete while
    // the test runs.
    server.enqueue(ScriptedAnswer::drip(100000, 50));
    // The call is started and kept, not awaited, because the test has to turn the event loop and
    // move the clock while it is under way.
    auto call = settle(ApiHelper(services()).post(QStringLiteral("slow")));
    // This limit runs on real time and just keeps the loop from hanging; the deadline under test
    // runs on the manual clock, so a slow machine cannot trigger it early.
    QDeadlineTimer patience(10000);
    while (server.dripped < 12 && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Twelve bytes at 50 ms take about 600 ms, twice the silence limit, so the call has outlived
    // that limit before the clock is touched.
    ASSERT_GE(server.dripped, 12);
    // The clock stops one millisecond short of 60000, the loop gets a turn, and the last
    // millisecond then reaches the deadline exactly.
    ts.clock.advance(59999);
    QCoreApplication::processEvents();
    ts.clock.advance(1);
    const auto outcome = ekyc::test::waitFor(std::move(call));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->contains(u"timed out: no whole answer within 60000 ms"))
        << outcome.error->toStdString();
    EXPECT_THAT(ts.toasts.shown, IsEmpty());
}

TEST_F(ApiHelperTest, AnswersLargerThanTheCapAreRefused)
{
    // The cap is 2097152 bytes, the number the error text must name.
    ts.settings.maxAnswerBytes = 2 * 1024 * 1024;
    const QByteArray message(3 * 1024 * 1024, 'x');
    // Announced too large (and never sent), sent too large, and just inside the cap.
    server.enqueue(ScriptedAnswer::drip(100 * 1024 * 1024, 1000));
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"FAIL","message":")" + message + "\"}"));
    // The text around the message takes 30 bytes (28 before, 2 after), so the body is 2097152 - 40
    // + 30 = 2097142 bytes, ten below the cap.
    const QByteArray fits =
        R"({"status":"FAIL","message":")" + QByteArray(2 * 1024 * 1024 - 40, 'y') + "\"}";
    server.enqueue(ScriptedAnswer::json(200, fits));

    const auto announced = outcomeOf(ApiHelper(services()).post(QStringLiteral("a")));
    const auto sent = outcomeOf(ApiHelper(services()).get(QStringLiteral("b")));
    const auto inside = outcomeOf(ApiHelper(services()).post(QStringLiteral("c")));

    // Both refusals give the same error, whether the size was learnt from the announced length or
    // from the bytes that arrived.
    for (const auto *refused : {&announced, &sent}) {
        ASSERT_TRUE(refused->error);
        EXPECT_TRUE(refused->error->contains(u"larger than 2097152 bytes"))
            << refused->error->toStdString();
    }
    ASSERT_TRUE(inside.value) << inside.error->toStdString();
    // The one answer read shows its message cut to a length fit for a toast.
    ASSERT_EQ(ts.toasts.shown.size(), 1);
    // The length is exactly the maximum with the ellipsis included, so the cut has to leave room
    // for that character.
    EXPECT_EQ(ts.toasts.shown[0].message.size(), maxShownTextLength);
    EXPECT_TRUE(ts.toasts.shown[0].message.endsWith(QChar(0x2026)));
}

TEST_F(ApiHelperTest, RedirectsAreFollowedWithinTheOriginOnlyWhateverTheManager)
{
    // The fixture's manager has no redirect policy of its own.
    RawHttpServer elsewhere;
    // With a token set, a redirect followed to another origin could carry the customer's
    // credential there.
    ts.data.setValue(QStringLiteral("tok.en"));
    // The target lies under the server's base path; anywhere else it would be answered 404 as a
    // stray and would not use up the next scripted answer.
    const QByteArray sameOrigin = server.baseUrl().toLatin1() + "moved";
    // Host name and port both differ from `server`, yet the address still leads to a live server.
    // Its base path is included so that a followed redirect would show up in `elsewhere.requests`
    // and not among the strays.
    const QByteArray otherOrigin =
        QStringLiteral("http://localhost:%1").arg(elsewhere.port()).toLatin1() +
        elsewhere.basePath() + "stolen";
    server.enqueue(ScriptedAnswer::redirect(307, sameOrigin));
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS"})"));
    server.enqueue(ScriptedAnswer::redirect(307, otherOrigin));

    const auto followed = outcomeOf(ApiHelper(services()).get(QStringLiteral("r1")));
    const auto refused = outcomeOf(ApiHelper(services()).get(QStringLiteral("r2")));

    ASSERT_TRUE(followed.value) << followed.error->toStdString();
    // Three requests: r1, its redirect to moved, and r2. The second scripted answer goes to the
    // redirected request, not to r2.
    ASSERT_EQ(server.requests.size(), 3);
    EXPECT_TRUE(server.requests[1].raw.startsWith("GET /moved HTTP/1.1\r\n"));
    EXPECT_TRUE(refused.error);
    EXPECT_THAT(elsewhere.requests, IsEmpty());
}

// Adds a temporary folder of its own to each test that uploads files; the folder is removed with
// the fixture.
class ApiHelperUploadTest : public ApiFixture
{
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        // An expectation, because gtest's fatal assertions cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // `file` is closed and flushed on return, so the bytes are on disk before the caller
        // uploads them.
        return file.fileName();
    }

    QTemporaryDir dir;
};

TEST_F(ApiHelperUploadTest, SendsOneFilePartUnderTheEncodersContentType)
{
    // The length is given because the data holds a zero byte, where a plain C string would end.
    // The line break followed by two dashes looks like the start of a multipart boundary and must
    // still arrive as content.
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\0\r\n--x\xFF\xD9", 12);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the f of "ftyp" would become part of \x18.
    const QByteArray mp4("\0\0\0\x18"
                         "ftypmp42",
                         12);
    ts.data.setValue(QStringLiteral("tk"));
    server.enqueue(ScriptedAnswer::json(200, R"({"status":"SUCCESS","data":{"name":"Nguyễn"}})"));
    server.enqueue(ScriptedAnswer::html(500, "<html/>"));

    // The name on disk, crop.bin, must not reach the wire; the part is named front.jpeg after the
    // last argument.
    const auto image =
        outcomeOf(ApiHelper(services())
                      .upload(QStringLiteral("user-api/lead-auth/private/api/pid/front"),
                              writeFile("crop.bin", jpeg), QStringLiteral("front")));
    const auto video = outcomeOf(ApiHelper(services()).uploadVideo(writeFile("rec.mp4", mp4)));

    ASSERT_TRUE(image.value && video.value);
    // Masking applies to the log alone: the caller receives the text with the name intact.
    EXPECT_EQ(image.value->text,
              QStringLiteral(R"({"status":"SUCCESS","data":{"name":"Nguyễn"}})"));
    // An upload hands back an unreadable page with its status and shows the generic toast, where
    // `post` would fail on the same kind of answer.
    EXPECT_EQ(video.value->statusCode, 500);
    EXPECT_EQ(messages(ts.toasts.shown), QStringList{genericToast});
    // The answer is logged with the customer's name masked.
    EXPECT_EQ(
        logged("API_"),
        (QStringList{QStringLiteral(R"(API_RESPONSE: {"status":"SUCCESS","data":{"name":"***"}})"),
                     "API_RESPONSE: <html/>"}));

    // The video call is given just a path, so its target and its file name, liveness.mp4, are
    // fixed by the helper. Neither upload logs an API_REQUEST line.
    const struct
    {
        QByteArray target, fileName, partType, bytes;
    } expected[] = {
        {"/user-api/lead-auth/private/api/pid/front", "front.jpeg", "file/jpeg", jpeg},
        {"/user-api/lead-auth/private/api/pid/liveness", "liveness.mp4", "file/mp4", mp4},
    };
    ASSERT_EQ(server.requests.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const RecordedRequest &request = server.requests[i];
        EXPECT_TRUE(request.raw.startsWith("POST " + expected[i].target + " HTTP/1.1\r\n"));
        const QByteArray contentType = request.header("Content-Type");
        EXPECT_TRUE(contentType.startsWith("multipart/form-data; boundary="))
            << contentType.toStdString();
        // The boundary is not known beforehand, so the expected Content-Type is taken from the
        // request itself. The rest follows the order used with a token: deviceType before lang,
        // Authorization last.
        EXPECT_EQ(only(request.headers, headerNames), "Content-Type: " + contentType.toStdString() +
                                                          "\nclientId: MOBILE_QUENTA/android\n"
                                                          "partnerCode: \n"
                                                          "campaignCode: \n"
                                                          "deviceType: MOBILE\n"
                                                          "lang: vi\n"
                                                          "channel: SDK\n"
                                                          "Authorization: Bearer tk\n");
        const QList<MultipartPart> parts = parseMultipart(contentType, request.body);
        ASSERT_EQ(parts.size(), 1) << request.body.toStdString();
        // The whole header list is compared, so an extra line in the part, or the two in another
        // order, fails the test.
        EXPECT_EQ(parts[0].headers,
                  (RawHeaders{{"Content-Disposition", "form-data; name=\"file\"; filename=\"" +
                                                          expected[i].fileName + '"'},
                              {"Content-Type", expected[i].partType}}));
        EXPECT_EQ(parts[0].body, expected[i].bytes);
    }
}

// A file that cannot be read ends the call before anything is sent, and the error names the file.
TEST_F(ApiHelperUploadTest, UnreadableFileFailsWithoutARequest)
{
    const auto outcome = outcomeOf(ApiHelper(services()).uploadVideo(dir.filePath("none.mp4")));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.error->contains(u"none.mp4"));
    EXPECT_THAT(server.requests, IsEmpty());
    EXPECT_THAT(ts.toasts.shown, IsEmpty());
}

TEST_F(ApiHelperTest, ConfiguredTextsTravelAsGivenInUtf8)
{
    configure(QStringLiteral("KELVORA APP"), QStringLiteral("dev"), QStringLiteral("MÁY TÍNH BẢNG"),
              QStringLiteral("Tết 2027"));
    ASSERT_TRUE(outcomeOf(ApiHelper(services()).post(QStringLiteral("p"), "{}")).value);
    ASSERT_EQ(server.requests.size(), 1);
    const RecordedRequest &request = server.requests.first();
    EXPECT_EQ(request.header("partnerCode"), QByteArray("KELVORA APP"));
    // These texts hold letters outside Latin-1, so the comparison is made on UTF-8 bytes; a
    // conversion to Latin-1 on the way would lose them.
    EXPECT_EQ(request.header("campaignCode"), QStringLiteral("Tết 2027").toUtf8());
    EXPECT_EQ(request.header("deviceType"), QStringLiteral("MÁY TÍNH BẢNG").toUtf8());
}

TEST_F(ApiHelperTest, CookiesAreNeitherKeptNorSentBack)
{
    // A gateway's cookie would be a credential beside the bearer token.
    ScriptedAnswer setsCookie = ScriptedAnswer::json(200, R"({"status":"SUCCESS"})");
    // Path=/ makes the cookie valid for every path on this server, so a client that kept it would
    // send it with the next two calls.
    setsCookie.extraHeaders = "Set-Cookie: session=abc; Path=/\r\n";
    server.enqueue(setsCookie);
    ASSERT_TRUE(outcomeOf(ApiHelper(services()).post(QStringLiteral("one"))).value);
    ASSERT_TRUE(outcomeOf(ApiHelper(services()).get(QStringLiteral("two"))).value);
    ASSERT_TRUE(outcomeOf(ApiHelper(services()).post(QStringLiteral("three"), "{}")).value);
    ASSERT_EQ(server.requests.size(), 3);
    for (const RecordedRequest &request : server.requests)
        EXPECT_EQ(request.header("Cookie"), QByteArray()) << request.target.toStdString();
    // Checked apart from the requests, since a cookie could be stored in the shared manager
    // without being sent.
    EXPECT_TRUE(ts.network.cookieJar()->cookiesForUrl(QUrl(server.baseUrl())).isEmpty());
}

TEST_F(ApiHelperUploadTest, ACallCutBeforeItsAnswerReachesTheBackendOnceAndFails)
{
    // The server reads the request, then the connection ends before any byte of the answer: an
    // HTTP client that sends it again has the backend act twice (an OTP attempt, an upload).
    const QString video = writeFile("rec.mp4", QByteArray("\0\0\0\x18"
                                                          "ftypmp42",
                                                          12));
    const QString photo = writeFile("front.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4));
    const struct
    {
        // Each entry is a function and not a task, because a QCoro task starts running when it is
        // created; this way the request goes out after its answer is queued, and each cut gets a
        // fresh call.
        const char *name;
        std::function<QCoro::Task<ApiResponse>()> call;
    } calls[] = {
        {"post", [&] { return ApiHelper(services()).post(QStringLiteral("confirm"), "{}"); }},
        {"upload",
         [&] {
             return ApiHelper(services())
                 .upload(QStringLiteral("front"), photo, QStringLiteral("front"));
         }},
        {"video", [&] { return ApiHelper(services()).uploadVideo(video); }},
        {"get", [&] { return ApiHelper(services()).get(QStringLiteral("lead")); }},
    };
    const struct
    {
        const char *name;
        ScriptedAnswer::Kind cut;
        // Whether a warm-up request first leaves an open connection behind. HTTP clients commonly
        // take a close on a reused connection for a stale one and send the request again, so this
        // case needs its own check.
        bool onKeptAliveConnection;
    } cuts[] = {
        {"closed", ScriptedAnswer::Kind::CloseBeforeAnswer, false},
        {"reset", ScriptedAnswer::Kind::ResetBeforeAnswer, false},
        {"half a status line", ScriptedAnswer::Kind::HalfStatusLine, false},
        {"kept-alive connection closed", ScriptedAnswer::Kind::CloseBeforeAnswer, true},
    };
    for (const auto &call : calls) {
        for (const auto &cut : cuts) {
            // Names the pair in a failure message; the two loops make 4 x 4 = 16 combinations.
            SCOPED_TRACE(std::string(call.name) + ", " + cut.name);
            if (cut.onKeptAliveConnection) {
                // The warm-up has to use up this answer before the cut is queued, or it would be
                // the one that is cut.
                server.enqueue(ScriptedAnswer::keptAlive(R"({"status":"SUCCESS"})"));
                ASSERT_TRUE(outcomeOf(ApiHelper(services()).post(QStringLiteral("warm-up"))).value);
            }
            // Counted after the warm-up, so exactly one more request is expected from the call
            // itself.
            const qsizetype before = server.requests.size();
            // A second copy would get the server's default answer, a success, so a repeat
            // could not hide behind a failure.
            server.enqueue(ScriptedAnswer::cut(cut.cut));
            const auto outcome = outcomeOf(call.call());
            EXPECT_TRUE(outcome.error) << "a cut call never passes for answered";
            // A GET, which reads only, may be repeated by Qt itself; its answer is refused.
            if (std::string_view(call.name) != "get")
                EXPECT_EQ(server.requests.size(), before + 1) << "sent again";
        }
    }
}

} // namespace
} // namespace ekyc::test
