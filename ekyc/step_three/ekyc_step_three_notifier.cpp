#include "ekyc/step_three/ekyc_step_three_notifier.h"

#include "ekyc/apis/api_error.h"
#include "ekyc/apis/api_helper.h"
#include "ekyc/apis/json_reader.h"
#include "ekyc/apis/models/response/capture_back_response_model.h"
#include "ekyc/helpers/log.h"
#include "ekyc/helpers/toast_helper.h"
#include "ekyc/main/state_registry.h"
#include "ekyc/platform/build_settings.h"
#include "ekyc/platform/navigator.h"
#include "ekyc/platform/platform.h"
#include "ekyc/platform/services.h"
#include "ekyc/platform/url_launcher.h"
#include "ekyc/step_three/ekyc_step_three_card_camera.h"

#include <QBuffer>
#include <QFile>
#include <QJSEngine>

#include <exception>

namespace ekyc {
namespace {

// The result of save is not passed on: an image that cannot be encoded, such as a null one, gives
// an empty array, which writeTemporaryFile turns into an ApiError.
QByteArray encodeJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", EKycStepThreeNotifier::jpegQuality);
    return bytes;
}

/// Writes the photograph where the upload reads it, replacing an earlier one.
QString writeCaptureFile(const CaptureFolder &folder, const QString &name, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        throw ApiError(QStringLiteral("the card photograph could not be encoded"));
    std::optional<QString> path = folder.write(name, bytes);
    if (!path)
        throw ApiError(QStringLiteral("the card photograph could not be written"));
    return *path;
}

/// Detached from the upload, which has completed by then: the camera comes back once the
/// customer closes the review screen to retake the photograph.
QCoro::Task<> restartWhenClosed(QCoro::Task<QVariant> review, std::function<void()> restart)
{
    // Both parameters are taken by value, so the review task and the callback live in this
    // coroutine's own frame after the upload has finished.
    co_await std::move(review);
    if (restart)
        restart();
}

} // namespace

EKycStepThreeNotifier::EKycStepThreeNotifier(const Services &services, StateRegistry &registry,
                                             QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_registry(registry)
    , m_requests(services.navigator, {Upload})
    , m_captureFolder(services.platform.cacheDirectory())
{
    // Made now, at the module's start: a run that ended during an upload (killed, crashed)
    // could not delete its photographs or its video, and this one starts with none of them left.
    connect(&m_requests, &RequestTracker::changed, this, &EKycStepThreeNotifier::changed);
}

QString EKycStepThreeNotifier::imageUrl(const QImage &image)
{
    if (image.isNull())
        return {};
    return QStringLiteral("data:image/jpeg;base64,") +
           QString::fromLatin1(encodeJpeg(image).toBase64());
}

void EKycStepThreeNotifier::setCapturedFrontImage(QImage image)
{
    m_isCapturedFrontImage = true;
    // The address is encoded before the move below empties the parameter.
    m_capturedFrontImageUrl = imageUrl(image);
    m_capturedFrontImage = std::move(image);
    emit changed();
}

void EKycStepThreeNotifier::clearCapturedFrontImage()
{
    m_isCapturedFrontImage = false;
    m_capturedFrontImage = {};
    m_capturedFrontImageUrl.clear();
    emit changed();
}

void EKycStepThreeNotifier::setIsCapturedFrontImage(bool captured)
{
    m_isCapturedFrontImage = captured;
    emit changed();
}

void EKycStepThreeNotifier::setCapturedBackImage(QImage image)
{
    m_isCapturedBackImage = true;
    m_capturedBackImageUrl = imageUrl(image);
    m_capturedBackImage = std::move(image);
    emit changed();
}

void EKycStepThreeNotifier::clearCapturedBackImage()
{
    m_isCapturedBackImage = false;
    m_capturedBackImage = {};
    m_capturedBackImageUrl.clear();
    emit changed();
}

void EKycStepThreeNotifier::setIsCapturedBackImage(bool captured)
{
    m_isCapturedBackImage = captured;
    emit changed();
}

void EKycStepThreeNotifier::setCaptureFrontCameraErrorMessage(const QString &message)
{
    m_frontErrorMessage = message;
    emit changed();
}

void EKycStepThreeNotifier::setIsCaptureFrontCameraError(bool shown)
{
    m_isFrontError = shown;
    emit changed();
}

void EKycStepThreeNotifier::setCaptureBackCameraErrorMessage(const QString &message)
{
    m_backErrorMessage = message;
    emit changed();
}

void EKycStepThreeNotifier::setIsCaptureBackCameraError(bool shown)
{
    m_isBackError = shown;
    emit changed();
}

void EKycStepThreeNotifier::setVarnelCameraImage(const ekyc_sdk::CameraImage &)
{
    // The frame is not stored; bindings are just told to read the properties again.
    emit changed();
}

void EKycStepThreeNotifier::clearCaptured(Side side)
{
    side == Side::Front ? clearCapturedFrontImage() : clearCapturedBackImage();
}

void EKycStepThreeNotifier::showError(Side side, const QString &message, bool shown)
{
    if (side == Side::Front) {
        // The text goes in before the flag, since each setter notifies separately and a view that
        // reacts to the flag should already find its message.
        setCaptureFrontCameraErrorMessage(message);
        setIsCaptureFrontCameraError(shown);
    } else {
        setCaptureBackCameraErrorMessage(message);
        setIsCaptureBackCameraError(shown);
    }
}

void EKycStepThreeNotifier::openUrl()
{
    const QUrl link(m_services.settings.docPaymentAccountUrl);
    if (m_services.urls.canLaunch(link) && m_services.urls.launch(link))
        return;
    m_services.toasts.show(QStringLiteral("Lỗi không tìm thấy trang web"));
}

EKycStepThreeCardCamera *EKycStepThreeNotifier::createCardCamera(QObject *screen, bool backSide)
{
    // Owned by the screen: it releases the camera when the screen goes, never the script engine.
    auto *camera = new EKycStepThreeCardCamera(
        m_services, *this, m_registry.get<EKycStepOneNotifier>().cameras(),
        backSide ? ekyc_sdk::ValidationStep::CARDBACK : ekyc_sdk::ValidationStep::CARDFRONT,
        screen);
    QJSEngine::setObjectOwnership(camera, QJSEngine::CppOwnership);
    return camera;
}

QCoro::Task<> EKycStepThreeNotifier::uploadImageFront(QImage crop, CaptureCameraActions camera)
{
    return uploadCard(Side::Front, std::move(crop), std::move(camera));
}

QCoro::Task<> EKycStepThreeNotifier::uploadImageBack(QImage crop, CaptureCameraActions camera)
{
    return uploadCard(Side::Back, std::move(crop), std::move(camera));
}

// Turns either side's JSON into the same small answer, so uploadCard needs no knowledge of the two
// models. Errors from parsing pass through to uploadCard, which catches and logs them.
EKycStepThreeNotifier::CardAnswer EKycStepThreeNotifier::readAnswer(Side side,
                                                                    const QByteArray &body)
{
    const Json json = JsonReader::parseObject(body);
    CardAnswer answer;
    if (side == Side::Front) {
        CaptureFrontResponseModel model = CaptureFrontResponseModel::fromJson(json);
        answer.status = model.status;
        answer.message = model.message;
        answer.review = {{QStringLiteral("name"), model.data.name},
                         {QStringLiteral("pid"), model.data.pid},
                         {QStringLiteral("dob"), model.data.dob}};
        // Moved last, after the review values were copied out. The model is kept whatever its
        // status, so a refused front answer replaces an earlier one too.
        _captureFrontResponseModel = std::move(model);
    } else {
        const CaptureBackResponseModel model = CaptureBackResponseModel::fromJson(json);
        answer.status = model.status;
        answer.message = model.message;
        // Stays empty when no front answer has been read yet, so the back review can still open.
        const QString doe =
            _captureFrontResponseModel ? _captureFrontResponseModel->data.doe : QString();
        answer.review = {{QStringLiteral("issueDate"), model.data.issueDate},
                         {QStringLiteral("doe"), doe},
                         {QStringLiteral("issueLoc"), model.data.issueLoc},
                         {QStringLiteral("type"), model.data.type}};
    }
    return answer;
}

QCoro::Task<> EKycStepThreeNotifier::uploadCard(Side side, QImage crop, CaptureCameraActions camera)
{
    // A second upload would open a second review over the first and leave the backend with
    // another photograph than the one shown.
    if (isLoading()) {
        Log(QStringLiteral("step three: an upload is running; the new photograph is not sent"));
        co_return;
    }
    const bool front = side == Side::Front;
    // The backend keeps what it read of the card: the capture screen is held until the review
    // opens (or the customer is told why not), so the answer always reaches it.
    RunningRequest request = m_requests.start(Upload, OnLeaving::HoldScreen);
    const QByteArray jpeg = encodeJpeg(crop);
    front ? setCapturedFrontImage(crop) : setCapturedBackImage(crop);
    const QString name = front ? QStringLiteral("front") : QStringLiteral("back");

    QString file;
    std::optional<ApiResponse> response;
    try {
        file = writeCaptureFile(m_captureFolder, name + QStringLiteral(".jpg"), jpeg);
        response = co_await ApiHelper(m_services)
                       .upload(QString::fromLatin1(front ? frontPath : backPath), file, name);
    } catch (const std::exception &error) {
        Log(QString::fromUtf8(error.what()));
    } catch (...) {
        Log(QStringLiteral("step three: the %1 upload failed").arg(name));
    }
    // The photograph of an identity card is personal data: nothing keeps it once it was sent.
    if (!file.isEmpty())
        QFile::remove(file);
    if (request.orphaned())
        co_return;
    if (!request.current()) {
        Log(QStringLiteral("step three: the %1 answer came after leaving the capture screen; "
                           "ignored")
                .arg(name));
        co_return;
    }

    std::optional<CardAnswer> answer;
    if (response) {
        try {
            answer = readAnswer(side, response->body);
        } catch (const std::exception &error) {
            Log(QString::fromUtf8(error.what()));
        }
    }
    clearCaptured(side);
    if (!answer) {
        // Any other status than 200 was already shown by the transport; no answer at all, or a
        // 200 that cannot be read, was shown to nobody.
        if (!response || response->statusCode == 200)
            m_services.toasts.showError(ApiHelper::genericError.toString());
        co_return;
    }

    // Another status code than 200 is no reading of the card, whatever the body says.
    if (response->statusCode != 200 || answer->status.toUpper() == u"FAIL") {
        if (response->statusCode == 200 || !answer->message.isEmpty())
            showError(side, answer->message, true);
        co_return;
    }
    showError(side, QString(), false);
    if (camera.release)
        co_await camera.release();
    if (request.orphaned())
        co_return;
    if (!request.current()) {
        Log(QStringLiteral("step three: left the capture screen before the %1 review; not "
                           "opened")
                .arg(name));
        co_return;
    }
    request.finish();
    QVariantMap arguments = answer->review;
    arguments.insert(QStringLiteral("image"), imageUrl(crop));
    const QString review = front ? QStringLiteral("EKycStepThreeFrontCameraReview")
                                 : QStringLiteral("EKycStepThreeBackCameraReview");
    restartWhenClosed(m_services.navigator.push(review, arguments), camera.restart);
}

} // namespace ekyc
