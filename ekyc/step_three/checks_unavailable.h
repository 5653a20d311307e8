#pragma once

#include <QString>

namespace ekyc {

/// What the capture and liveness screens say when the on-device checks cannot run (model files
/// missing or unfit): what happened and what the customer can do.
inline QString checksUnavailableMessage(const QString &hotline)
{
    return QStringLiteral("Chức năng kiểm tra giấy tờ và khuôn mặt trên thiết bị hiện không khả "
                          "dụng. Quý khách vui lòng cập nhật ứng dụng lên phiên bản mới nhất "
                          "hoặc liên hệ tổng đài %1 để được hỗ trợ.")
        .arg(hotline);
}

} // namespace ekyc
