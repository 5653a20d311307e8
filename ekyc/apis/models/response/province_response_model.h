#pragma once

#include "ekyc/apis/json_reader.h"

#include <QList>
#include <QString>

namespace ekyc {

// The province lists: every text key holds a text or null, anything else fails the whole answer.

struct WardsInfos
{
    QString wardName;
    QString wardCode;
    QString wardType;
    QString wardId;

    static WardsInfos fromJson(const Json &json);
    Json toJson() const;
};

struct BranchInfos
{
    QString branchName;
    QString branchCode;
    QString branchType;
    QString branchAddress;

    static BranchInfos fromJson(const Json &json);
    Json toJson() const;
};

/// A district with its wards (list without branch filter) or its branches (list with branches).
struct DistrictsInfos
{
    QString districtName;
    QString districtCode;
    QString districtType;
    QList<WardsInfos> wardsInfos;
    QList<BranchInfos> branchInfos;

    static DistrictsInfos fromJson(const Json &json);
    Json toJson() const;
};

/// A province with its districts and all branches in it; matched and stored by its code.
struct ProvinceInfos
{
    QString provinceName;
    QString provinceCode;
    QString provinceType;
    QList<DistrictsInfos> districtsInfos;
    QList<BranchInfos> branchInfos;

    static ProvinceInfos fromJson(const Json &json);
    Json toJson() const;
};

/// Answer of a province list. Not a full envelope: only status, code, message and data are read.
struct ProvinceResponseModel
{
    struct Data
    {
        QList<ProvinceInfos> provinceInfos;

        static Data fromJson(const Json &json);
        Json toJson() const;
    };

    QString status;
    QString code;
    QString message;
    Data data;

    static ProvinceResponseModel fromJson(const Json &json);
    Json toJson() const;
};

} // namespace ekyc
