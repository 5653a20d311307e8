/*
 * Turns a failed model load into a log line and a null pointer, so callers test for null instead
 * of handling an error value. The asset form resolves the name to a path through the SDK
 * environment and then takes the same route.
 */
#include "ekyc_sdk/src/ai_service/model_loader.h"

#include "ekyc_sdk/src/utils/sdk_environment.h"
#include "ekyc_sdk/src/utils/sdk_log.h"

namespace ekyc_sdk {

std::unique_ptr<TfliteInterpreter> loadInterpreter(const std::filesystem::path &file,
                                                   const TfliteInterpreter::Options &options)
{
    auto created = TfliteInterpreter::fromFile(file, options);
    if (!created) {
        sdkLog(SdkLogLevel::Error, "Error while creating interpreter: " + created.error());
        return nullptr;
    }
    return std::move(created).value();
}

std::unique_ptr<TfliteInterpreter>
loadInterpreterFromAsset(const std::string &asset, const TfliteInterpreter::Options &options)
{
    return loadInterpreter(sdkEnvironment().assetPath(asset), options);
}

} // namespace ekyc_sdk
